/*
 * Back-tests buy and sell signals over a stretch of K-line bars and shows the outcome as texts
 * plus an expandable list. SetQuantData must run before the window opens, because OnInitDialog
 * immediately turns the copied bars into signals, the signals into runs and the runs into figures.
 * Moving a date picker repeats that chain on a newly merged interval and tells the chart about it.
 * The three run vectors are the shared state: Summarise reads them for the figures and
 * OnToggleList for the list. The chart is not owned; it supplies the indicator nodes and shows the
 * interval marks, which are cleared when the dialog is destroyed.
 */
#include "dialog/settings/DlgKLineQuant.h"

#include "ctrlpack/FontFactory.h"
#include "dialog/settings/DlgKLineInteval.h"
#include "indicalc/FormulaLib.h"
#include "ioview/chart/ChartIndexHelpers.h"
#include "ioview/chart/IoViewChart.h"
#include "plotcore/IndexNodeList.h"
#include "plotcore/MerchNodeUserData.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/Language.h"

#include "commctrl.h"

#include <cmath>

BEGIN_MESSAGE_MAP(CDlgKLineQuant, CDialogEx)
ON_WM_DESTROY()
ON_WM_CTLCOLOR()
ON_NOTIFY(DTN_DATETIMECHANGE, CDlgKLineQuant::IDC_DATE_START, &CDlgKLineQuant::OnStartDateChange)
ON_NOTIFY(DTN_DATETIMECHANGE, CDlgKLineQuant::IDC_DATE_END, &CDlgKLineQuant::OnEndDateChange)
ON_BN_CLICKED(CDlgKLineQuant::IDC_SHOW_RISE, &CDlgKLineQuant::OnShowRise)
ON_BN_CLICKED(CDlgKLineQuant::IDC_SHOW_FALL, &CDlgKLineQuant::OnShowFall)
ON_BN_CLICKED(CDlgKLineQuant::IDC_SHOW_OSC, &CDlgKLineQuant::OnShowOsc)
ON_NOTIFY(NM_DBLCLK, CDlgKLineQuant::IDC_LIST, &CDlgKLineQuant::OnListDblClk)
END_MESSAGE_MAP()

namespace {

// Absorbs the rounding of rates held as float. A stored -0.03f reads back as about -0.0299999993,
// so adding 0.03 leaves roughly 7e-10; that is below this margin, and a fall of exactly 3 % still
// counts as reaching the threshold.
constexpr double kQuantEpsilon = 0.0000001;
constexpr double kQuantThreshold = 0.03;

// The runs of signals of kind K: a run starts at a signal of K and is closed by the next signal
// of another kind, or by the last signal when that one is of K too. A run starting at the last
// signal gives nothing.
template <typename F>
void QuantWalkRuns(const std::vector<T_QuantSignal>& a, int iKind, F fnRun)
{
    // With kinds 2, 2, 1, 2, 2 and iKind 2, the run opened at 0 is closed by the other kind at 2,
    // giving (0, 2), and the one opened at 3 is closed by the last signal, giving (3, 4). Further
    // signals of the same kind inside a run do not move its start, so the rate is measured from
    // the first one.
    const int n = int(a.size());
    bool bInRun = false;
    int s = 0;
    for (int i = 0; i < n; ++i) {
        if (a[size_t(i)].m_iKind == iKind) {
            if (!bInRun) {
                bInRun = true;
                s = i;
            } else if (i == n - 1 && s != i) {
                fnRun(s, i);
            }
        } else if (bInRun) {
            fnRun(s, i);
            bInRun = false;
        }
    }
}

// Builds the trade from the two end signals only; prices between them have no influence. A run
// from 10.00 to 10.50 gets the rate 0.05. A start price of 0 yields rate 0 instead of a division
// by zero.
T_QuantTrade QuantMakeTrade(const std::vector<T_QuantSignal>& a, int s, int e)
{
    T_QuantTrade t;
    t.m_iTimeStart = a[size_t(s)].m_iTime;
    t.m_iTimeEnd = a[size_t(e)].m_iTime;
    const float fStart = a[size_t(s)].m_fPrice;
    t.m_fRate = fStart != 0 ? (a[size_t(e)].m_fPrice - fStart) / fStart : 0.f;
    return t;
}

// Expects a value already multiplied by 100: 5.0 becomes "5.00%", whereas a raw rate of 0.05 would
// print as "0.05%".
CString QuantPercent(double f)
{
    CString Str;
    Str.Format(L"%0.2f%%", f);
    return Str;
}

CString QuantDateText(int64_t iTime)
{
    // The market date is one packed decimal number: dividing by 10000 leaves the year, the middle
    // two digits are the month and the last two the day.
    const int d = GetMarketDate(CGmtTime(iTime));
    CString Str;
    Str.Format(L"%4d%02d%02d", d / 10000, d / 100 % 100, d % 100);
    return Str;
}

}  // namespace

CDlgKLineQuant::CDlgKLineQuant(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgKLineQuant::~CDlgKLineQuant() = default;

// Only stores its input and touches no control, so it has to come before the dialog is opened. The
// bars are copied, but the chart and merchandise pointers are kept as given and must stay valid
// while the dialog is in use. A null pKLines leaves the bar array empty, and FillQuantResults then
// writes nothing.
void CDlgKLineQuant::SetQuantData(CIoViewChart* pChart, CMerch* pMerch, int iCycle, int iUserCycle, int iStart,
                                  int iCount, const CKLine* pKLines)
{
    m_pChart = pChart;
    m_pMerch = pMerch;
    m_iCycle = iCycle;
    m_iUserCycle = iUserCycle;
    m_iStart = iStart;
    m_iCount = iCount;
    m_aKLines.RemoveAll();
    for (int i = 0; pKLines && i < iCount; ++i)
        m_aKLines.Add(pKLines[i]);
}

BOOL CDlgKLineQuant::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIsNeedDragScale(FALSE);  // the side list is shown by widening the window, not by scaling
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    if (CWnd* pList = GetDlgItem(IDC_LIST)) {
        m_List.SubclassWindow(pList->GetSafeHwnd());
        m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        m_List.InsertColumn(0, LgConvertTS(L"开始日期"), LVCFMT_LEFT, 72);
        m_List.InsertColumn(1, LgConvertTS(L"结束日期"), LVCFMT_LEFT, 72);
        m_List.InsertColumn(2, LgConvertTS(L"收益"), LVCFMT_LEFT, 70);
    }
    // Starts in the collapsed layout, matching the initial m_bCollapsed of true; OnToggleList uses
    // the same margin of 36 when it closes the list again.
    SetWidthFromButton(IDC_SHOW_RISE, 36);
    // Has to precede FillQuantResults, which reads the run vectors but does not compute them.
    ExtractSignals();
    if (!m_FontBold.GetSafeHandle()) {
        CFontFactory Fonts;
        LOGFONTW lf{};
        lf.lfHeight = -13;
        lf.lfWeight = FW_BOLD;
        lf.lfCharSet = DEFAULT_CHARSET;
        // Copies at most LF_FACESIZE - 1 characters; the zero-initialised structure supplies the
        // terminator that wcsncpy omits for a long name.
        wcsncpy(lf.lfFaceName, Fonts.GetExistFontName(L"Arial").GetString(), LF_FACESIZE - 1);
        m_FontBold.CreateFontIndirect(&lf);
    }
    // WM_SETFONT does not hand over the font, so it lives in a member that lasts as long as the
    // label uses it.
    if (CWnd* pLabel = GetDlgItem(IDC_RELATIVE_LABEL))
        pLabel->SetFont(&m_FontBold);
    FillQuantResults();
    return TRUE;
}

BOOL CDlgKLineQuant::PreTranslateMessage(MSG* pMsg)
{
    // Takes both keys before the dialog's own key handling sees them. Enter therefore closes the
    // dialog just like Esc, with IDCANCEL as the result, instead of pressing a default button.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgKLineQuant::OnDestroy()
{
    // Removes the interval marks from the chart. The window test covers a chart whose window has
    // already gone, but the pointer itself is dereferenced to get the handle, so the chart object
    // must outlive this dialog.
    if (m_pChart && ::IsWindow(m_pChart->GetSafeHwnd()))
        m_pChart->ClearIntervalTime();
    CDialogEx::OnDestroy();
}

HBRUSH CDlgKLineQuant::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // The base class chooses the brush and colours first; only the text colour of the one label is
    // replaced afterwards, so its background stays like that of its neighbours.
    HBRUSH hbr = CDialogEx::OnCtlColor(pDC, pWnd, nCtlColor);
    if (pWnd && pWnd->GetDlgCtrlID() == IDC_RELATIVE_LABEL)
        pDC->SetTextColor(RGB(255, 0, 0));
    return hbr;
}

void CDlgKLineQuant::SetWidthFromButton(int iButton, int iRight)
{
    CWnd* pButton = GetDlgItem(iButton);
    if (!pButton)
        return;
    CRect rcButton, rcWindow;
    pButton->GetWindowRect(&rcButton);
    GetWindowRect(&rcWindow);
    // Both rectangles are in screen coordinates, so their difference is a window width. A button
    // ending at 500 in a window starting at 100 gives 436 with a margin of 36. Height and position
    // are kept.
    SetWindowPos(nullptr, 0, 0, rcButton.right + iRight - rcWindow.left, rcWindow.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Collects signals from the nodes of the two supported indicators. Nodes are indexed in the
// chart's full series and pKLines from the start of the interval, so node k belongs to bar k -
// iStart; a wrong iStart would pair signals with the times and prices of other bars. The output is
// cleared first, also when the input is unusable.
void CDlgKLineQuant::ExtractSignals(const T_MerchNodeUserData* pData, int iStart, const CKLine* pKLines, int n,
                                    std::vector<T_QuantSignal>& aSignals)
{
    aSignals.clear();
    if (!pData || !pKLines || n <= 0)
        return;
    for (int i = 0; i < pData->GetIndexParamNum(); ++i) {
        const T_IndexParam* pParam = pData->GetIndexParam(i);
        if (!pParam)
            continue;
        const CString StrName(pParam->strIndexName);
        if (StrName != kShortIndex && StrName != kMidIndex)
            continue;
        for (INT_PTR l = 0; l < pParam->aIndexLines.GetSize(); ++l) {
            const CIndexNodeList* pLine = pParam->aIndexLines[l];
            if (!pLine)
                continue;
            const int iSize = int(pLine->m_aNodesFull.GetSize());
            const size_t iBefore = aSignals.size();
            // Stops at whichever ends first, the interval or the node list, since a line may hold
            // fewer nodes than there are bars. A negative iStart begins at node 0 and skips the
            // leading bars instead.
            for (int k = std::max(iStart, 0); k < iStart + n && k < iSize; ++k) {
                // A signal point is drawn as an icon: 1 the buy arrow, 2 the sell arrow.
                const CNodeData& Node = pLine->m_aNodesFull[k];
                if (!IsValidNodeValue(Node.m_fClose) || (Node.m_fValue2 != 1.f && Node.m_fValue2 != 2.f))
                    continue;
                T_QuantSignal Signal;
                // Icon numbers and signal kinds run in opposite order: icon 2 (sell) becomes kind
                // 1, and icon 1 (buy) becomes kind 2.
                Signal.m_iKind = Node.m_fValue2 == 2.f ? 1 : 2;
                Signal.m_iTime = pKLines[k - iStart].m_TimeCurrent.GetTime();
                Signal.m_fPrice = pKLines[k - iStart].m_fPriceClose;
                aSignals.push_back(Signal);
            }
            if (aSignals.size() > iBefore)
                break;  // one line carries an indicator's points
        }
    }
}

// Keeps only sell runs that lost at least the threshold. A rate of -0.05 gives -0.02 after adding
// 0.03 and is kept; -0.02 gives 0.01 and is dropped, so it appears in no list and no figure.
void CDlgKLineQuant::AnalyseFallingRuns(const std::vector<T_QuantSignal>& aSignals, std::vector<T_QuantTrade>& aFalling)
{
    aFalling.clear();
    QuantWalkRuns(aSignals, 1, [&](int s, int e) {
        const T_QuantTrade t = QuantMakeTrade(aSignals, s, e);
        if (double(t.m_fRate) + kQuantThreshold < kQuantEpsilon)
            aFalling.push_back(t);
    });
}

// Puts each buy run into exactly one list. With a start price of 10.00, an end at 10.50 (0.05) is
// rising, 10.20 (0.02) is oscillating, and 9.00 (-0.10) is oscillating with its rate replaced by
// -0.03. The replaced rate keeps the true start and end times, so the list shows -3.00% beside the
// real dates.
void CDlgKLineQuant::AnalyseRisingRuns(const std::vector<T_QuantSignal>& aSignals, std::vector<T_QuantTrade>& aRising,
                                       std::vector<T_QuantTrade>& aOscillating)
{
    aRising.clear();
    aOscillating.clear();
    QuantWalkRuns(aSignals, 2, [&](int s, int e) {
        T_QuantTrade t = QuantMakeTrade(aSignals, s, e);
        const double r = t.m_fRate;
        if (r - kQuantThreshold <= kQuantEpsilon && r + kQuantThreshold >= kQuantEpsilon) {
            aOscillating.push_back(t);
        } else if (r - kQuantThreshold > kQuantEpsilon) {
            aRising.push_back(t);
        } else {
            t.m_fRate = -float(kQuantThreshold);  // a loss is cut at 3 %
            aOscillating.push_back(t);
        }
    });
}

T_QuantSummary CDlgKLineQuant::Summarise(const std::vector<T_QuantTrade>& aRising,
                                         const std::vector<T_QuantTrade>& aFalling,
                                         const std::vector<T_QuantTrade>& aOscillating)
{
    T_QuantSummary s;
    double fRiseSum = 0, fFallSum = 0, fOscSum = 0;
    if (!aRising.empty()) {
        float fMax = aRising[0].m_fRate;
        for (const T_QuantTrade& t : aRising) {
            fMax = std::max(fMax, t.m_fRate);
            fRiseSum += t.m_fRate;
        }
        const int m = int(aRising.size());
        s.m_StrMaxRise = QuantPercent(double(fMax) * 100);
        s.m_StrSumRise = QuantPercent(fRiseSum * 100);
        s.m_StrAvgRise = QuantPercent(fRiseSum * 100 / m);
        s.m_iRiseCount = m;
    }
    // Success: the share of buy runs that rose, among all buy runs.
    const size_t iBuyRuns = aRising.size() + aOscillating.size();
    s.m_StrSuccess = iBuyRuns ? QuantPercent(double(aRising.size()) * 100 / double(iBuyRuns)) : CString(L"0.00%");
    if (!aFalling.empty()) {
        // Seeded with a real rate, not 0, so the result is always one of the runs; the largest
        // loss avoided is the smallest rate, shown without its sign.
        float fMin = aFalling[0].m_fRate;
        for (const T_QuantTrade& t : aFalling) {
            fMin = std::min(fMin, t.m_fRate);
            fFallSum += t.m_fRate;
        }
        s.m_StrMaxAvoid = QuantPercent(std::fabs(double(fMin) * 100));
        s.m_StrSumAvoid = QuantPercent(std::fabs(fFallSum * 100));
        s.m_iFallCount = int(aFalling.size());
    }
    if (!aOscillating.empty()) {
        for (const T_QuantTrade& t : aOscillating)
            fOscSum += double(t.m_fRate) * 100;
        s.m_StrSumOsc = QuantPercent(fOscSum);
        s.m_StrAvgOsc = QuantPercent(fOscSum / double(aOscillating.size()));
        s.m_iOscCount = int(aOscillating.size());
    }
    // Losses avoided count as gains.
    s.m_StrRelative = QuantPercent(std::fabs(fFallSum * 100) + fRiseSum * 100 + fOscSum);
    return s;
}

void CDlgKLineQuant::ExtractSignals()
{
    m_aSignals.clear();
    const T_MerchNodeUserData* pData =
        m_pChart && m_pChart->m_MerchParamArray.GetSize() > 0 ? m_pChart->m_MerchParamArray[0] : nullptr;
    if (!pData)
        return;
    ExtractSignals(pData, m_iStart, m_aKLines.GetData(), int(m_aKLines.GetSize()), m_aSignals);
    // Without signals the three lists are emptied as well, so runs of the previous interval do not
    // remain in the figures.
    if (m_aSignals.empty()) {
        m_aRising.clear();
        m_aFalling.clear();
        m_aOscillating.clear();
        return;
    }
    AnalyseFallingRuns(m_aSignals, m_aFalling);
    AnalyseRisingRuns(m_aSignals, m_aRising, m_aOscillating);
}

void CDlgKLineQuant::FillQuantResults()
{
    const int n = int(m_aKLines.GetSize());
    if (n <= 0 || !GetSafeHwnd())
        return;
    // Dates cannot tell minute bars of one day apart, so minute cycles show texts with the time in
    // place of the date pickers. Both pairs are filled below, whichever is visible.
    const bool bMinute = CDlgKLineInteval::IsMinuteCycle(m_iCycle);
    for (int iId : {int(IDC_DATE_START), int(IDC_DATE_END)})
        if (CWnd* p = GetDlgItem(iId))
            p->ShowWindow(bMinute ? SW_HIDE : SW_SHOW);
    for (int iId : {int(IDC_TEXT_START), int(IDC_TEXT_END)})
        if (CWnd* p = GetDlgItem(iId))
            p->ShowWindow(bMinute ? SW_SHOW : SW_HIDE);
    const E_NodeTimeInterval eCycle = E_NodeTimeInterval(m_iCycle);
    CGmtTime First = m_aKLines[0].m_TimeCurrent, Last = m_aKLines[n - 1].m_TimeCurrent;
    SetDlgItemText(IDC_TEXT_START, Time2String(First, eCycle, 1, 1));
    SetDlgItemText(IDC_TEXT_END, Time2String(Last, eCycle, 1, 1));
    // Remembers what the pickers show; ReloadQuant passes these dates to PickInterval as the state
    // before the next change.
    m_DateStart = First;
    m_DateEnd = Last;
    CDlgKLineInteval::SetDatePicker(this, IDC_DATE_START, First);
    CDlgKLineInteval::SetDatePicker(this, IDC_DATE_END, Last);
    CString StrCount;
    StrCount.Format(L"%d", n);
    SetDlgItemText(IDC_COUNT, StrCount);

    const T_QuantSummary s = Summarise(m_aRising, m_aFalling, m_aOscillating);
    SetDlgItemText(IDC_MAX_RISE, s.m_StrMaxRise);
    SetDlgItemText(IDC_SUM_RISE, s.m_StrSumRise);
    SetDlgItemText(IDC_AVG_RISE, s.m_StrAvgRise);
    SetDlgItemInt(IDC_RISE_COUNT, UINT(s.m_iRiseCount));
    SetDlgItemText(IDC_SUCCESS, s.m_StrSuccess);
    SetDlgItemText(IDC_MAX_AVOID, s.m_StrMaxAvoid);
    SetDlgItemText(IDC_SUM_AVOID, s.m_StrSumAvoid);
    SetDlgItemInt(IDC_FALL_COUNT, UINT(s.m_iFallCount));
    SetDlgItemText(IDC_SUM_OSC, s.m_StrSumOsc);
    SetDlgItemText(IDC_AVG_OSC, s.m_StrAvgOsc);
    SetDlgItemInt(IDC_OSC_COUNT, UINT(s.m_iOscCount));
    SetDlgItemText(IDC_RELATIVE, s.m_StrRelative);
}

// Works on local copies until an interval has been found. If nothing can be merged or both dates
// fall in one gap, it returns with bars, figures and chart mark unchanged.
void CDlgKLineQuant::ReloadQuant(bool bStartChanged)
{
    CKLineArray aAll;
    if (!CDlgKLineInteval::LoadCycleKLines(m_pMerch, m_iCycle, m_iUserCycle, aAll))
        return;
    int iFirst = 0, iLast = -1;
    CGmtTime Start = m_DateStart, End = m_DateEnd;
    if (!CDlgKLineInteval::PickInterval(this, aAll, bStartChanged, Start, End, iFirst, iLast))
        return;
    m_aKLines.RemoveAll();
    for (int i = iFirst; i <= iLast; ++i)
        m_aKLines.Add(aAll[i]);
    // The position in the merged series becomes the new node offset and must be set before
    // ExtractSignals runs. The range is inclusive, so bars 10 to 14 give a count of 5.
    m_iStart = iFirst;
    m_iCount = iLast - iFirst + 1;
    if (m_pChart && ::IsWindow(m_pChart->GetSafeHwnd()))
        m_pChart->OnIntervalTimeChange(m_aKLines[0].m_TimeCurrent, m_aKLines[m_aKLines.GetSize() - 1].m_TimeCurrent);
    ExtractSignals();
    FillQuantResults();
}

void CDlgKLineQuant::OnStartDateChange(NMHDR*, LRESULT* pResult)
{
    // The flag names the picker that moved, which decides the side on which a crossed pair of
    // dates is closed.
    ReloadQuant(true);
    if (pResult)
        *pResult = 0;
}

void CDlgKLineQuant::OnEndDateChange(NMHDR*, LRESULT* pResult)
{
    ReloadQuant(false);
    if (pResult)
        *pResult = 0;
}

// One handler opens and closes the list for all three buttons. The state is flipped first, and the
// list is refilled in both directions.
void CDlgKLineQuant::OnToggleList(int iButton)
{
    if (m_bCollapsed) {
        m_bCollapsed = false;
        SetWidthFromButton(iButton, 290);
        SetDlgItemText(iButton, L"<<");
    } else {
        m_bCollapsed = true;
        SetWidthFromButton(iButton, 36);
        SetDlgItemText(iButton, L">>");
    }
    // m_bCollapsed already holds the new state here. While the list is open only the button that
    // opened it stays enabled, so the click that closes it comes from the same button and restores
    // that button's ">>".
    for (int iId : {int(IDC_SHOW_RISE), int(IDC_SHOW_FALL), int(IDC_SHOW_OSC)})
        if (CWnd* p = GetDlgItem(iId))
            p->EnableWindow(m_bCollapsed || iId == iButton);
    if (!m_List.GetSafeHwnd())
        return;
    m_List.DeleteAllItems();
    m_aRowTimes.clear();
    const std::vector<T_QuantTrade>& a =
        iButton == IDC_SHOW_RISE ? m_aRising : iButton == IDC_SHOW_FALL ? m_aFalling : m_aOscillating;
    for (size_t i = 0; i < a.size(); ++i) {
        const int iRow = m_List.InsertItem(int(i), QuantDateText(a[i].m_iTimeStart));
        m_List.SetItemText(iRow, 1, QuantDateText(a[i].m_iTimeEnd));
        m_List.SetItemText(iRow, 2, QuantPercent(double(a[i].m_fRate) * 100));
        m_List.SetItemData(iRow, DWORD_PTR(i));
        // Kept in step with the rows, because OnListDblClk uses the row number directly as an
        // index into this vector.
        m_aRowTimes.emplace_back(a[i].m_iTimeStart, a[i].m_iTimeEnd);
    }
}

void CDlgKLineQuant::OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
    auto* pItem = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR);
    const int iRow = pItem ? pItem->iItem : -1;
    // A double-click on the empty part of the list reports row -1, which is rejected here before
    // it is used as an index.
    if (iRow < 0 || size_t(iRow) >= m_aRowTimes.size() || !m_pChart || !::IsWindow(m_pChart->GetSafeHwnd()))
        return;
    m_pChart->SetIntervalTime(CGmtTime(m_aRowTimes[size_t(iRow)].first), CGmtTime(m_aRowTimes[size_t(iRow)].second));
    m_pChart->ReDrawAysnc();
}
