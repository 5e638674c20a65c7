/*
 * Runs one offline download at a time through the center manager, whose downloading flag tells
 * whether a run is on. OnBtnStart collects the merchandise, checks the dates, sets the flag and
 * sends the first request. The manager's callbacks only post texts to the window, and
 * OnOffLineDataMsg does the display work and starts what comes next. With today's quotes chosen
 * there are two phases: when the quotes are done, RequestKLines asks for the bars. Completion,
 * error, refusal, time-out and cancelling all pass through EndDownload, which readies the dialog
 * for another run.
 */
#include "dialog/login/DlgDownLoad.h"
#include "commonlib/Thread.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "commonlib/PathFactory.h"
#include "dialog/login/DlgLoadRecord.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "mmsystem.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

IMPLEMENT_DYNAMIC(CDlgDownLoad, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgDownLoad, CDialogEx)
    ON_BN_CLICKED(CDlgDownLoad::IDC_DAY, &CDlgDownLoad::OnRadioDay)
    ON_BN_CLICKED(CDlgDownLoad::IDC_MONTH, &CDlgDownLoad::OnRadioMonth)
    ON_BN_CLICKED(CDlgDownLoad::IDC_MIN5, &CDlgDownLoad::OnRadioMin5)
    ON_BN_CLICKED(CDlgDownLoad::IDC_MIN1, &CDlgDownLoad::OnRadioMin1)
    ON_BN_CLICKED(CDlgDownLoad::IDC_F10, &CDlgDownLoad::OnRadioF10)
    ON_BN_CLICKED(CDlgDownLoad::IDC_TODAY, &CDlgDownLoad::OnCheckToday)
    ON_BN_CLICKED(CDlgDownLoad::IDC_STOCKS, &CDlgDownLoad::OnCheckStocks)
    ON_BN_CLICKED(CDlgDownLoad::IDC_ADD, &CDlgDownLoad::OnBtnAdd)
    ON_BN_CLICKED(CDlgDownLoad::IDC_REMOVE, &CDlgDownLoad::OnBtnRemove)
    ON_BN_CLICKED(CDlgDownLoad::IDC_START, &CDlgDownLoad::OnBtnStart)
    ON_BN_CLICKED(CDlgDownLoad::IDC_RECORD, &CDlgDownLoad::OnBtnRecord)
    ON_MESSAGE(CDlgDownLoad::UM_OFFLINE_DATA, &CDlgDownLoad::OnOffLineDataMsg)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr int64_t kDay = 86400;

CAbsCenterManager* AppCenterManager()
{
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    return pDoc ? pDoc->m_pAbsCenterManager : nullptr;
}

// The market's calendar day of a moment, as the day bars and the pickers name a date (its
// midnight in the CGmtTime's fields): the market's clock, not the UTC one, decides the day.
CGmtTime DayOf(CGmtTime t)
{
    const CTime Local(time_t(t.GetTime()));
    return CGmtTime(Local.GetYear(), Local.GetMonth(), Local.GetDay(), 0, 0, 0);
}

// Before 08:30 on the market's clock today's data is not there yet.
bool BeforeMorningCut(CGmtTime t)
{
    const CTime Local(time_t(t.GetTime()));
    // Counted in minutes of the day: 08:29 is 509 and below 510, so it is still early; 08:30 is
    // not.
    return Local.GetHour() * 60 + Local.GetMinute() < 8 * 60 + 30;
}

CString DateText(const CGmtTime& t)
{
    CString s;
    s.Format(L"%04d/%02d/%02d", t.GetYear(), t.GetMonth(), t.GetDay());
    return s;
}

const wchar_t* BarName(int iKLineType)
{
    // The numbers are the bar kinds that the radio handlers pass to ApplyBarKind.
    switch (iKLineType) {
    case 1: return L"日线";
    case 0: return L"1分钟";
    case 2: return L"5分钟";
    case 4: return L"月线";
    default: return L"";
    }
}

} // namespace

CDlgDownLoad::CDlgDownLoad(int bAutoClose, CWnd* pParent)
    : CDialogEx(IDD, pParent), m_pCenter(AppCenterManager()), m_bAutoClose(bAutoClose)
{
    // The dialog registers before it has a window. A notice that comes that early cannot be
    // posted, and PostNotice frees its text.
    if (m_pCenter) {
        m_pCenter->SetOffLineDownloading(false);
        m_pCenter->SetOffLineDataNotify(this);
        m_bRegistered = true;
    }
}

CDlgDownLoad::~CDlgDownLoad()
{
    Unregister();
}

void CDlgDownLoad::Unregister()
{
    // Called from OnDestroy and again from the destructor; the flag turns the second call into
    // nothing.
    if (!m_bRegistered)
        return;
    m_bRegistered = false;
    // The center manager must hold no pointer to a dialog that is gone.
    if (m_pCenter) {
        // A run still going is cancelled before the manager's download state is reset and the
        // pointer to this dialog is taken back.
        if (m_pCenter->IsOffLineDownloading()) {
            m_pCenter->SetOffLineDownloading(false);
            m_pCenter->CancelOffLineDownload();
        }
        m_pCenter->ResetOffLineDownload();
        m_pCenter->SetOffLineDataNotify(nullptr);
    }
}

// The market's clock, as the server tells it; the computer's may stand on another day.
CGmtTime CDlgDownLoad::CurrentTime() const
{
    return m_pCenter ? m_pCenter->GetServerTime() : CGmtTime::GetTickCount();
}

// The number of days by which the proposed start lies before the end of the local data.
int CDlgDownLoad::GetDefaultSpan(int iKLineType)
{
    switch (iKLineType) {
    case 1: return 365;
    case 4: return 30;
    default: return 1;  // one and five minutes, and any other kind
    }
}

bool CDlgDownLoad::IsChecked(UINT nId) const
{
    return ::IsDlgButtonChecked(GetSafeHwnd(), int(nId)) == BST_CHECKED;
}

// ---- opening -----------------------------------------------------------------------------------

BOOL CDlgDownLoad::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // The member controls are attached first, because the rest of the setup works through them.
    m_ListAll.SubclassDlgItem(IDC_ALL_LIST, this);
    m_ListUser.SubclassDlgItem(IDC_USER_LIST, this);
    m_DateStart.SubclassDlgItem(IDC_DATE_START, this);
    m_DateEnd.SubclassDlgItem(IDC_DATE_END, this);
    m_Progress.SubclassDlgItem(IDC_PROGRESS, this);
    m_BtnRecord.SubclassDlgItem(IDC_RECORD, this);

    CheckDlgButton(IDC_TODAY, BST_UNCHECKED);
    m_bTodayQuotes = false;
    CheckRadioButton(IDC_DAY, IDC_DAY, IDC_DAY);

    m_aAllStocks.RemoveAll();
    if (CBlockConfig* pConfig = CBlockConfig::Instance())
        if (CBlockLikeMarket* pBlock = pConfig->GetDefaultMarketClassBlock())
            m_aAllStocks.Append(pBlock->m_blockInfo.m_aSubMerchs);
    // Two further codes are added after the block's members; one that the manager does not find is
    // left out. The array holds plain pointers and the dialog never deletes them.
    if (m_pCenter && m_pCenter->GetMerchManager()) {
        CMerchManager* pManager = m_pCenter->GetMerchManager();
        for (auto [pszCode, iMarket] : {std::pair{L"000001", 0}, std::pair{L"399001", 1000}})
            if (CMerch* pMerch = pManager->FindMerch(pszCode, iMarket))
                m_aAllStocks.Add(pMerch);
    }

    for (CListCtrl* pList : {&m_ListAll, &m_ListUser}) {
        pList->SetExtendedStyle(pList->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        pList->InsertColumn(0, LgConvertTS(L"商品代码"), LVCFMT_CENTER, 66);
        pList->InsertColumn(1, LgConvertTS(L"商品名称"), LVCFMT_CENTER, 66);
    }
    FillList(m_ListAll, m_aAllStocks);
    m_ListUser.DeleteAllItems();

    // Day bars by default, from the local data's end (or a year back), to the market's day.
    ApplyBarKind(1, IDC_DAY);
    // ApplyBarKind sets the start date only, so the end date is set here.
    SetPickerDate(m_DateEnd, DayOf(CurrentTime()));

    m_ListAll.ShowWindow(SW_SHOW);
    m_ListUser.ShowWindow(SW_HIDE);
    // The check box decides which list really shows. The call also sets m_bDownloadStocks, which
    // EnableInputs reads below.
    OnCheckStocks();

    SetDlgItemText(IDC_USAGE_HINT,
                   LgConvertTS(L"提示 \r\n\r\n 1、要用周线请下载日线数据，要用季线、年线请下载月线数据，要用15分钟、"
                               L"30分钟、60分钟数据时下载5分钟数据即可 \r\n 2、要下载当天完整的数据建议收盘后下载"));
    ResetProgress();
    ReadRecordFile();
    EnableInputs(true);
    return TRUE;
}

void CDlgDownLoad::FillList(CListCtrl& List, const CArray<CMerch*, CMerch*>& aMerchs)
{
    List.SetRedraw(FALSE);
    List.DeleteAllItems();
    // Rows are counted apart from the array index, so a skipped null entry leaves no gap in the
    // list.
    int iRow = 0;
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
        CMerch* pMerch = aMerchs[i];
        if (!pMerch)
            continue;
        List.InsertItem(iRow, pMerch->GetCode());
        List.SetItemText(iRow, 1, LgConvertTS(pMerch->m_MerchInfo.m_StrMerchCnName));
        // CollectUserList reads this pointer back, so the merchandise must live as long as its
        // row.
        List.SetItemData(iRow, DWORD_PTR(pMerch));
        ++iRow;
    }
    List.SetRedraw(TRUE);
}

void CDlgDownLoad::SetPickerDate(CDateTimeCtrl& Picker, const CGmtTime& Time)
{
    // The pickers show the calendar date the CGmtTime's day stands for.
    const CTime Local(Time.GetYear(), Time.GetMonth(), Time.GetDay(), 0, 0, 0);
    if (Picker.GetSafeHwnd())
        Picker.SetTime(&Local);
}

CGmtTime CDlgDownLoad::GetPickerDate(const CDateTimeCtrl& Picker) const
{
    CTime Local;
    // A picker without a window or without a valid date yields a default CGmtTime.
    if (!Picker.GetSafeHwnd() || Picker.GetTime(Local) != GDT_VALID)
        return CGmtTime();
    return CGmtTime(Local.GetYear(), Local.GetMonth(), Local.GetDay(), 0, 0, 0);
}

// ---- bar kinds and check boxes --------------------------------------------------------------------

void CDlgDownLoad::ApplyBarKind(int iKLineType, UINT nRadio)
{
    CheckDlgButton(IDC_TODAY, BST_UNCHECKED);
    m_bTodayQuotes = false;
    // The day kind is also applied without a click on its radio, from OnInitDialog and
    // OnCheckToday, so the radio is checked here.
    if (nRadio == IDC_DAY)
        CheckRadioButton(IDC_DAY, IDC_DAY, IDC_DAY);
    // Undoes what the other modes did: OnRadioF10 hides the pickers and OnCheckToday disables
    // them.
    for (CDateTimeCtrl* pPicker : {&m_DateStart, &m_DateEnd}) {
        pPicker->EnableWindow(TRUE);
        pPicker->ShowWindow(SW_SHOW);
    }
    if (CWnd* pToday = GetDlgItem(IDC_TODAY))
        pToday->ShowWindow(SW_SHOW);

    CGmtTime Local;
    if (m_pCenter)
        m_pCenter->GetOffLineDataTime(Local, iKLineType);
    const CGmtTimeSpan Span(GetDefaultSpan(iKLineType), 0, 0, 0);
    CGmtTime Start;
    // A time of 0 means there is no local data of this kind. With local data the start lies before
    // its end, 365 days for day bars, so the proposed range overlaps what is already there.
    // Without it the span is counted back from the server's time.
    if (Local.GetTime() != 0) {
        Start = Local - Span;
    } else {
        Start = (m_pCenter ? m_pCenter->GetServerTime() : CurrentTime()) - Span;
        SaveDay(Start);
    }
    SetPickerDate(m_DateStart, Start);
    if (CWnd* pHint = GetDlgItem(IDC_NO_DATA_HINT))
        pHint->ShowWindow(Local.GetTime() == 0 ? SW_SHOW : SW_HIDE);
}

void CDlgDownLoad::OnRadioDay() { ApplyBarKind(1, IDC_DAY); }
void CDlgDownLoad::OnRadioMonth() { ApplyBarKind(4, IDC_MONTH); }
void CDlgDownLoad::OnRadioMin5() { ApplyBarKind(2, IDC_MIN5); }
void CDlgDownLoad::OnRadioMin1() { ApplyBarKind(0, IDC_MIN1); }

void CDlgDownLoad::OnRadioF10()
{
    // Finance files take no dates. The controls are only hidden, and choosing a bar kind shows
    // them again.
    for (UINT nId : {UINT(IDC_DATE_START), UINT(IDC_DATE_END), UINT(IDC_TODAY)})
        if (CWnd* p = GetDlgItem(nId))
            p->ShowWindow(SW_HIDE);
}

void CDlgDownLoad::OnCheckToday()
{
    // Taking the tick away returns to day bars, which also enables the pickers again.
    if (!IsChecked(IDC_TODAY)) {
        OnRadioDay();
        return;
    }
    m_bTodayQuotes = true;
    // With no bar radio checked, GetDownloadRange falls through to kind 1, so the bars fetched
    // after the quotes are day bars.
    for (UINT nId : {UINT(IDC_DAY), UINT(IDC_MONTH), UINT(IDC_MIN5), UINT(IDC_MIN1)})
        CheckDlgButton(nId, BST_UNCHECKED);
    CGmtTime Start;
    if (m_pCenter)
        m_pCenter->GetOffLineDataTime(Start, 1);
    // The start is the end of the local day bars; without any it is one day before the server's
    // time.
    if (Start.GetTime() == 0) {
        Start = (m_pCenter ? m_pCenter->GetServerTime() : CurrentTime()) - CGmtTimeSpan(1, 0, 0, 0);
        SaveDay(Start);
    }
    SetPickerDate(m_DateStart, Start);
    // In this mode the dates are set by the program; EnableInputs keeps the pickers locked as
    // well.
    m_DateStart.EnableWindow(FALSE);
    m_DateEnd.EnableWindow(FALSE);
}

void CDlgDownLoad::OnCheckStocks()
{
    m_bDownloadStocks = IsChecked(IDC_STOCKS);
    if (m_bDownloadStocks) {
        m_ListAll.ShowWindow(SW_SHOW);
        m_ListUser.ShowWindow(SW_HIDE);
        // The bar has one step for each merchandise.
        m_Progress.SetRange32(0, int(m_aAllStocks.GetSize()));
    } else {
        // The user's list starts empty whenever the dialog switches to it.
        m_ListUser.DeleteAllItems();
        m_ListUser.ShowWindow(SW_SHOW);
        m_ListAll.ShowWindow(SW_HIDE);
        m_Progress.SetRange32(0, 0);
    }
    // Adding needs the chooser callback, removing does not.
    const BOOL bEdit = !m_bDownloadStocks && m_fnChooseStocks;
    if (CWnd* p = GetDlgItem(IDC_ADD))
        p->EnableWindow(bEdit);
    if (CWnd* p = GetDlgItem(IDC_REMOVE))
        p->EnableWindow(!m_bDownloadStocks);
}

// ---- the user's list -------------------------------------------------------------------------

void CDlgDownLoad::CollectUserList(CArray<CMerch*, CMerch*>& aMerchs) const
{
    aMerchs.RemoveAll();
    if (!m_ListUser.GetSafeHwnd())
        return;
    for (int i = 0; i < m_ListUser.GetItemCount(); ++i)
        if (auto* pMerch = reinterpret_cast<CMerch*>(m_ListUser.GetItemData(i)))
            aMerchs.Add(pMerch);
}

void CDlgDownLoad::OnBtnAdd()
{
    if (!m_fnChooseStocks)
        return;
    CArray<CMerch*, CMerch*> aChosen;
    if (!m_fnChooseStocks(aChosen))
        return;
    // The rows already shown come first and the chosen ones after them. A merchandise chosen twice
    // shows twice; CollectDownloadList requests it once.
    CArray<CMerch*, CMerch*> aMerchs;
    CollectUserList(aMerchs);
    aMerchs.Append(aChosen);
    FillList(m_ListUser, aMerchs);
    m_Progress.SetRange32(0, m_ListUser.GetItemCount());
    if (m_ListUser.GetItemCount() > 0)
        m_ListUser.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_ListUser.SetFocus();
}

void CDlgDownLoad::OnBtnRemove()
{
    std::vector<int> aRows;
    POSITION pos = m_ListUser.GetFirstSelectedItemPosition();
    while (pos)
        aRows.push_back(m_ListUser.GetNextSelectedItem(pos));
    if (aRows.empty())
        return;
    // Deleting from the highest index down keeps the remaining indexes valid; going upwards, each
    // deletion would shift the rows after it.
    std::sort(aRows.rbegin(), aRows.rend());
    for (int iRow : aRows)
        m_ListUser.DeleteItem(iRow);
    const int iCount = m_ListUser.GetItemCount();
    if (iCount > 0) {
        // With rows 1 and 3 of 5 deleted, 3 rows remain and row 1 is selected. With the last row,
        // 4, deleted, the minimum of 4 and 3 selects the new last row.
        const int iSel = std::min(aRows.back(), iCount - 1);  // the lowest deleted index
        m_ListUser.SetItemState(iSel, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_ListUser.EnsureVisible(iSel, FALSE);
    }
    m_ListUser.SetFocus();
    m_Progress.SetRange32(0, iCount);
}

// ---- the request ------------------------------------------------------------------------------

bool CDlgDownLoad::CollectDownloadList()
{
    m_bDownloadStocks = IsChecked(IDC_STOCKS);
    m_bTodayQuotes = IsChecked(IDC_TODAY);
    m_aDownloadList.RemoveAll();
    if (m_bDownloadStocks) {
        // The run works on its own copy; EndDownload empties that and leaves m_aAllStocks whole.
        m_aDownloadList.Copy(m_aAllStocks);
        return true;
    }
    CArray<CMerch*, CMerch*> aMerchs;
    CollectUserList(aMerchs);
    // Duplicates are found by pointer, which needs them sorted by pointer first. The request
    // therefore does not follow the order of the rows.
    std::vector<CMerch*> v(aMerchs.GetData(), aMerchs.GetData() + aMerchs.GetSize());
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    for (CMerch* p : v)
        m_aDownloadList.Add(p);
    // An empty selection is not refused here; CheckDownloadRange does that.
    return true;
}

void CDlgDownLoad::GetDownloadRange(CGmtTime& TimeStart, CGmtTime& TimeEnd, int& iKLineType) const
{
    TimeStart = GetPickerDate(m_DateStart);
    TimeEnd = GetPickerDate(m_DateEnd);
    CGmtTime Now = CurrentTime();
    SaveMinute(Now);
    // At 08:00 an end date of today moves back to yesterday; at 09:00 it stays. An end on any
    // other day is not touched.
    if (BeforeMorningCut(Now) && TimeEnd == DayOf(Now))
        TimeEnd -= CGmtTimeSpan(1, 0, 0, 0);
    // No bar radio is checked in the today mode, and that ends in the last branch as day bars.
    if (IsChecked(IDC_DAY))
        iKLineType = 1;
    else if (IsChecked(IDC_MIN1))
        iKLineType = 0;
    else if (IsChecked(IDC_MIN5))
        iKLineType = 2;
    else if (IsChecked(IDC_MONTH))
        iKLineType = 4;
    else
        iKLineType = 1;
}

bool CDlgDownLoad::CheckDownloadRange()
{
    if (m_aDownloadList.GetSize() == 0) {
        ShowToastMessage(LgConvertTS(L"请选择需要下载的商品"), 0, 2000);
        return false;
    }
    if (IsChecked(IDC_F10))
        return true;  // finance files have no range
    CGmtTime Start, End;
    int iKind = 1;
    GetDownloadRange(Start, End, iKind);
    // The start must lie at least one day before the end: the 9th to the 10th passes, the 10th to
    // the 10th does not. The end has already been through the morning cut, so at 08:00 yesterday
    // to today is refused too, because the end has become yesterday.
    const CGmtTime Last = DayOf(End - CGmtTimeSpan(kDay));
    if (DayOf(Start) > Last) {
        ShowToastMessage(LgConvertTS(L"请设置正确的时间段"), 0, 2000);
        return false;
    }
    return true;
}

void CDlgDownLoad::EnableInputs(bool bOn)
{
    // The start button is not in this list, since it cancels the download while the other inputs
    // are locked.
    for (UINT nId : {UINT(IDC_DAY), UINT(IDC_MONTH), UINT(IDC_MIN5), UINT(IDC_MIN1), UINT(IDC_STOCKS),
                     UINT(IDC_TODAY), UINT(IDC_DATE_START), UINT(IDC_DATE_END), UINT(IDC_ALL_LIST),
                     UINT(IDC_USER_LIST)})
        if (CWnd* p = GetDlgItem(nId))
            p->EnableWindow(bOn);
    const bool bEdit = bOn && !m_bDownloadStocks;
    if (CWnd* p = GetDlgItem(IDC_ADD))
        p->EnableWindow(bEdit && m_fnChooseStocks);
    if (CWnd* p = GetDlgItem(IDC_REMOVE))
        p->EnableWindow(bEdit);
    // The loop above may just have enabled the pickers, so they are locked again while the today
    // box is ticked.
    if (IsChecked(IDC_TODAY)) {
        m_DateStart.EnableWindow(FALSE);
        m_DateEnd.EnableWindow(FALSE);
    }
}

void CDlgDownLoad::ResetProgress()
{
    m_Progress.SetForeColour(RGB(0, 255, 0));
    m_Progress.SetPos(0);
    m_Progress.SetText(CString());
    m_Progress.RedrawWindow();
}

void CDlgDownLoad::RequestKLines()
{
    if (IsChecked(IDC_F10)) {
        // The finance files have no range: each merchandise's record as the market has it.
        T_OffLineDataReq Req;
        Req.eReqType = EOLRTFinance;
        Req.aMerchs.Copy(m_aDownloadList);
        // EndDownload clears the bar's text, so the failure text is set after it. It also clears
        // the downloading flag, and that is how the callers learn of the failure, as this method
        // returns nothing.
        if (!m_pCenter || !m_pCenter->ReqOffLineFinanceData(Req)) {
            EndDownload(true);
            m_Progress.SetText(LgConvertTS(L"下载失败"));
        }
        return;
    }
    T_OffLineDataReq Req;
    Req.eReqType = EOLRTKLine;
    Req.aMerchs.Copy(m_aDownloadList);
    // The range is worked out anew, because in a run with quotes the clock may have passed 08:30
    // since the check. The kind, the start and the chosen end are kept for the record line.
    GetDownloadRange(Req.TimeStart, Req.TimeEnd, m_iRunKLineType);
    Req.eKLineType = m_iRunKLineType;
    m_RunStart = Req.TimeStart;
    m_RunEndChosen = GetPickerDate(m_DateEnd);
    if (!m_pCenter || !m_pCenter->ReqOffLineKLineData(Req)) {
        EndDownload(true);
        m_Progress.SetText(LgConvertTS(L"下载失败"));
    }
}

void CDlgDownLoad::OnBtnStart()
{
    // The same button starts and cancels; the manager's flag tells which is meant.
    if (m_pCenter && m_pCenter->IsOffLineDownloading()) {
        if (TipsMessageBox(L"是否取消下载?", NULL, MB_YESNO | MB_ICONQUESTION, true) != IDNO)
            CancelDownload();
        return;
    }
    // The order matters: the range check looks at the list that CollectDownloadList has just
    // filled.
    if (!CollectDownloadList() || !CheckDownloadRange() || !m_pCenter)
        return;
    SetDlgItemText(IDC_START, LgConvertTS(L"取消下载"));
    m_Progress.SetRange32(0, int(m_aDownloadList.GetSize()));
    ResetProgress();
    // The flag must be up before the request goes out, because OnOffLineDataMsg drops notices that
    // arrive without it.
    m_pCenter->SetOffLineDownloading(true);
    // OnOffLineDataFinish reads the phase to tell the end of the quotes from the end of the whole
    // run, so it is set before the request as well.
    m_iQuotePhase = m_bTodayQuotes ? 1 : 0;
    EnableInputs(false);
    if (m_iQuotePhase) {
        T_OffLineDataReq Req;
        Req.eReqType = EOLRTRealtime;
        Req.aMerchs.Copy(m_aDownloadList);
        if (!m_pCenter->ReqOffLineRealtimeData(Req)) {
            EndDownload(true);
            m_Progress.SetText(LgConvertTS(L"下载失败"));
            return;
        }
    } else {
        RequestKLines();
        // A refused request has already gone through EndDownload; starting the watchdog after that
        // would leave a timer running for no download.
        if (!m_pCenter->IsOffLineDownloading())
            return;
    }
    SetTimer(kWatchdogTimer, 1000, nullptr);
}

// ---- notices -------------------------------------------------------------------------------

void CDlgDownLoad::PostNotice(const CString& StrText, int iKind)
{
    HWND hWnd = GetSafeHwnd();
    auto* pText = new CString(StrText);
    // The posted message owns the text from here on and the handler frees it. When nothing could
    // be posted, it is freed at once.
    if (!hWnd || !::PostMessageW(hWnd, UM_OFFLINE_DATA, WPARAM(pText), LPARAM(iKind)))
        delete pText;
}

void CDlgDownLoad::OnOffLineDataStep(const T_OffLineDataItem* pItem, int iReqType)
{
    // A step without an item still counts; its text is then the prefix alone.
    CString StrText = pItem ? pItem->m_StrText : CString();
    if (iReqType == EOLRTRealtime)
        StrText = L"下载行情数据: " + StrText;
    else if (iReqType == EOLRTKLine)
        StrText = L"下载K 线数据: " + StrText;
    else if (iReqType == EOLRTFinance)
        StrText = L"下载财务数据: " + StrText;
    PostNotice(StrText, kNoticeStep);
}

void CDlgDownLoad::OnOffLineDataFinish()
{
    // The phase is read when the manager reports, not when the message is handled, so the notice
    // carries its meaning with it.
    if (m_iQuotePhase.load())
        PostNotice(L"行情数据下载成功", kNoticeQuotesDone);
    else
        PostNotice(L"下载完成", kNoticeAllDone);
}

void CDlgDownLoad::OnOffLineDataError(const CString& StrError)
{
    PostNotice(StrError, kNoticeError);
}

LRESULT CDlgDownLoad::OnOffLineDataMsg(WPARAM wParam, LPARAM lParam)
{
    // Takes the text over before anything else, so each return below frees it.
    std::unique_ptr<CString> pText(reinterpret_cast<CString*>(wParam));
    if (!m_pCenter || !m_pCenter->IsOffLineDownloading())
        return 0;  // a late notice of a download that ended
    const CString StrText = LgConvertTS(pText ? *pText : CString());
    switch (int(lParam)) {
    case kNoticeError:
        EndDownload(true);
        m_Progress.SetText(StrText);
        EnableInputs(true);
        break;
    case kNoticeStep: {
        // The step comes first, so that the position text appended to the message already counts
        // it.
        m_Progress.StepIt();
        CString StrShow;
        StrShow.Format(L"%s [%s]", StrText.GetString(), m_Progress.GetPosText().GetString());
        m_Progress.SetText(StrShow);
        // Restarts the watchdog's time-out. Until the first step the tick is 0 and no time-out
        // applies.
        m_dwLastProgressTick = timeGetTime();
        break;
    }
    case kNoticeQuotesDone:
        // The second phase runs over the same merchandise, so the bar starts again from 0 with the
        // same range.
        m_Progress.SetRange32(0, int(m_aDownloadList.GetSize()));
        ResetProgress();
        m_Progress.SetText(StrText);
        // Must be 0 before the bars are requested, or their finish would be taken for the end of
        // the quotes and the bars requested again.
        m_iQuotePhase = 0;
        RequestKLines();
        if (!m_pCenter->IsOffLineDownloading())
            break;
        // Setting a timer with an id already in use replaces it, so there is still one watchdog.
        SetTimer(kWatchdogTimer, 1000, nullptr);
        m_Progress.RedrawWindow();
        break;
    case kNoticeAllDone:
        m_Progress.SetText(StrText);
        // The record line contains the number of merchandises, so it is written before EndDownload
        // empties the list.
        WriteRecordLine();
        // The bar is not reset, so the completion text stays visible.
        EndDownload(false);
        // The close is handled after this method has returned. The downloading flag is down by
        // then, so OnCancel asks no question.
        if (m_bAutoClose)
            PostMessage(WM_CLOSE);
        else
            EnableInputs(true);
        break;
    default:
        break;
    }
    return 0;
}

// ---- ending --------------------------------------------------------------------------------

void CDlgDownLoad::EndDownload(bool bResetBar)
{
    m_iQuotePhase = 1;
    // 0 means no progress yet, which keeps the watchdog quiet at the start of the next run.
    m_dwLastProgressTick = 0;
    m_aDownloadList.RemoveAll();
    // The document may have had no center manager when the dialog was built, so it is looked up
    // again.
    if (!m_pCenter)
        m_pCenter = AppCenterManager();
    if (m_pCenter) {
        m_pCenter->SetOffLineDownloading(false);
        m_pCenter->ResetOffLineDownload();
        // The dialog stays registered for a further run, and the flag makes sure that Unregister
        // takes the pointer back later.
        m_pCenter->SetOffLineDataNotify(this);
        m_bRegistered = true;
    }
    if (GetSafeHwnd())
        KillTimer(kWatchdogTimer);
    if (bResetBar)
        ResetProgress();
    SetDlgItemText(IDC_START, LgConvertTS(L"开始下载"));
    EnableInputs(true);
}

void CDlgDownLoad::CancelDownload()
{
    if (m_pCenter) {
        // The flag goes down first; step notices already in the queue are then dropped instead of
        // moving the bar.
        m_pCenter->SetOffLineDownloading(false);
        m_pCenter->CancelOffLineDownload();
    }
    SetDlgItemText(IDC_START, LgConvertTS(L"开始下载"));
    EndDownload(true);
}

void CDlgDownLoad::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kWatchdogTimer) {
        CDialogEx::OnTimer(nIDEvent);
        return;
    }
    if (!m_pCenter || !m_pCenter->IsOffLineDownloading() || m_dwLastProgressTick == 0)
        return;  // no time-out before the first progress
    // The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFF00 to
    // 0x00000100 it gives 512.
    if (timeGetTime() - m_dwLastProgressTick > DWORD(kWatchdogMs)) {
        // Cancelling also kills this timer, so the toast appears once for a time-out.
        CancelDownload();
        ShowToastMessage(LgConvertTS(L"网络状况不好, 下载超时, 请检查网络"), 0, 2000);
    }
}

void CDlgDownLoad::OnCancel()
{
    // A WM_CLOSE, such as the one posted for auto-close, arrives here too. Answering no keeps the
    // dialog and its download going.
    if (m_pCenter && m_pCenter->IsOffLineDownloading()) {
        if (TipsMessageBox(L"正在下载, 是否退出?", NULL, MB_YESNO | MB_ICONQUESTION, true) == IDNO)
            return;
        CancelDownload();
    }
    CDialogEx::OnCancel();
}

void CDlgDownLoad::OnDestroy()
{
    // The manager is detached before the queue is emptied, so that it has no dialog left to send
    // further notices to.
    Unregister();
    // Notices still queued for the window go with it; their texts are freed here.
    MSG msg;
    while (::PeekMessageW(&msg, GetSafeHwnd(), UM_OFFLINE_DATA, UM_OFFLINE_DATA, PM_REMOVE)) {
        // PeekMessage also returns WM_QUIT whatever the filter says. Its wParam is an exit code
        // and no text pointer, so it must not reach the delete below.
        if (KeepPendingQuit(msg))
            break;
        delete reinterpret_cast<CString*>(msg.wParam);
    }
    CDialogEx::OnDestroy();
}

// ---- the record ------------------------------------------------------------------------------

CString CDlgDownLoad::RecordFilePath() const
{
    // Without a logged-in user there is no file: nothing is read or written, and the record lives
    // only in memory.
    if (!m_pCenter || m_pCenter->GetUserName().IsEmpty())
        return CString();
    return CPathFactory::GetLoadRecordFileName(m_pCenter->GetUserName());
}

void CDlgDownLoad::ReadRecordFile()
{
    m_StrRecordText.Empty();
    const CString StrPath = RecordFilePath();
    if (StrPath.IsEmpty())
        return;
    const std::string strPath(CW2A(StrPath, CP_UTF8));
    // This mode creates a missing file, so a user's first visit gives an empty record.
    FILE* f = std::fopen(strPath.c_str(), "a+b");
    if (!f)
        return;
    std::fseek(f, 0, SEEK_SET);
    std::string strText;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        strText.append(buf, n);
    std::fclose(f);
    // The bytes are converted in one go after reading, because a UTF-8 character may lie across
    // two 4096-byte blocks.
    m_StrRecordText = CString(CA2W(strText.c_str(), CP_UTF8));
}

CString CDlgDownLoad::BuildRecordLine() const
{
    // The end as the user chose it, not as the morning cut took it back: only a cut end is
    // shown a day later.
    const CGmtTime End = m_RunEndChosen;
    // The line opens with the day on which the download finished, by the server's clock when there
    // is a manager.
    const CTime Server(m_pCenter ? m_pCenter->GetServerTime().GetTime() : CurrentTime().GetTime());
    CString StrServer;
    StrServer.Format(L"%04d/%02d/%02d", Server.GetYear(), Server.GetMonth(), Server.GetDay());
    CString StrLine;
    StrLine.Format(L"%s 下载股票：%d只    下载周期：%s     下载时间：%s--%s \n", StrServer.GetString(),
                   int(m_aDownloadList.GetSize()), BarName(m_iRunKLineType), DateText(m_RunStart).GetString(),
                   DateText(End).GetString());
    return StrLine;
}

void CDlgDownLoad::WriteRecordLine()
{
    m_StrNewRecord = BuildRecordLine();
    // The text in memory grows even when the file cannot be written, so the record window still
    // shows this run.
    m_StrRecordText += m_StrNewRecord;
    const CString StrPath = RecordFilePath();
    if (StrPath.IsEmpty())
        return;
    const std::string strPath(CW2A(StrPath, CP_UTF8));
    // Binary mode keeps the runtime from adding a CR of its own to the ones written below.
    FILE* f = std::fopen(strPath.c_str(), "ab");
    if (!f)
        return;
    // Each line feed is stored as CR LF, the line followed by one more.
    std::string strLine(CW2A(m_StrNewRecord, CP_UTF8));
    std::string strOut;
    // "abc" with its line feed becomes "abc", CR LF, CR LF.
    for (char c : strLine + "\n") {
        if (c == '\n')
            strOut += '\r';
        strOut += c;
    }
    std::fwrite(strOut.data(), 1, strOut.size(), f);
    std::fclose(f);
}

void CDlgDownLoad::OnBtnRecord()
{
    CDlgLoadRecord Dlg(this);
    Dlg.SetRecordText(m_StrRecordText);
    Dlg.DoModal();
}

// ---- the record link -------------------------------------------------------------------------

LRESULT CDlgDownLoad::CLinkButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        // WM_PAINT fills the whole rectangle itself, so there is nothing to erase.
        return 1;
    case WM_PAINT: {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        CWnd* pParent = GetParent();
        // The link takes the background colour of a CDialogEx parent, and the system's button
        // colour under any other.
        auto* pDlg = dynamic_cast<CDialogEx*>(pParent);
        dc.FillSolidRect(&rc, pDlg ? pDlg->GetBkgndColor() : ::GetSysColor(COLOR_BTNFACE));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(m_bHover ? RGB(198, 177, 31) : RGB(62, 69, 81));
        CFont* pOld = dc.SelectObject(GetFont());
        CString StrText;
        GetWindowText(StrText);
        dc.DrawText(StrText, &rc, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (pOld)
            dc.SelectObject(pOld);
        return 0;
    }
    case WM_SETCURSOR:
        ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
        // TRUE ends the cursor handling here, so the default processing does not put the arrow
        // back.
        return TRUE;
    case WM_MOUSEMOVE:
        // A leave notice is delivered once for each request, so it is asked for again at each
        // entry; the flag avoids asking on every move.
        if (!m_bHover) {
            m_bHover = true;
            TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE, GetSafeHwnd(), 0};
            ::TrackMouseEvent(&tme);
            Invalidate();
        }
        break;
    case WM_MOUSELEAVE:
        m_bHover = false;
        Invalidate();
        break;
    default:
        break;
    }
    return CStatic::WindowProc(message, wParam, lParam);
}
