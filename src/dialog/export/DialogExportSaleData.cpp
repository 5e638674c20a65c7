/*
 * Exports one merchandise's ticks of a chosen day to a CSV file. A click sends requests that page
 * backwards from the day's end; when the paging ends, the ticks are copied from the merchandise's
 * store and a posted message opens the file dialog. A worker thread then formats and writes its
 * own copy of the data and reports by posted messages, so every control is touched on the UI
 * thread only. The two threads share just m_bCancel, and the worker is joined before the window or
 * the object goes. SetMerch has to come before the first click.
 */
#include "dialog/export/DialogExportSaleData.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/ReportScheme.h"
#include "commonlib/FileUtil.h"
#include "commonlib/Thread.h"
#include "export/ExportHelpers.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/MerchManager.h"
#include "afxdlgs.h"
#include "winfile.h"

#include <ctime>

namespace {

constexpr UINT kMsgProgress = WM_APP + 0x42;  // wParam: ticks written, lParam: ticks in all
constexpr UINT kMsgDone = WM_APP + 0x43;      // wParam: the outcome
constexpr UINT kMsgBegin = WM_APP + 0x44;     // the day's ticks are collected
constexpr UINT_PTR kTimerAnswer = 1;

CString TimeOfDayText(const CGmtTime& Time)
{
    return FormatMarketTime(Time, L"%H:%M:%S");
}

// The fields of one tick's row: kind, time, price and volume.
std::vector<CString> TickRow(const CTick& Tick, bool bHKMerch)
{
    CString StrKind = Tick.GetTickString();
    // A blank kind is written as X, except for Hong Kong merchandise, where the blank stays.
    if (!bHKMerch && StrKind == L" ")
        StrKind = L"X";
    tm Tm{};
    GetMarketTm(Tick.m_TimeCurrent.GetTime(), &Tm);
    CString StrTime;
    StrTime.Format(L"%d/%02d/%02d-%02d:%02d:%02d", Tm.tm_year + 1900, Tm.tm_mon + 1, Tm.tm_mday, Tm.tm_hour, Tm.tm_min,
                   Tm.tm_sec);
    CString StrPrice;
    // %g drops trailing zeros and keeps six significant digits: 12.50 is written as 12.5.
    StrPrice.Format(L"%g", double(Tick.m_fPrice));
    CString StrVolume;
    // Rounded to the nearest whole number: 12.5 gives 13, while 0.4 gives 0 and is then shown as
    // "-".
    StrVolume.Format(L"%d", int(double(Tick.m_fVolume) + 0.5));
    if (StrVolume == L"0")
        StrVolume = L"-";
    std::vector<CString> aFields{StrKind, StrTime, StrPrice, StrVolume};
    for (CString& Str : aFields)
        ConvertCSVFormat(Str, 0);
    return aFields;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDialogExportSaleData, CDialogEx)
    ON_BN_CLICKED(IDC_EXPORT, &CDialogExportSaleData::OnExportClicked)
    ON_NOTIFY(DTN_DATETIMECHANGE, IDC_DATE, &CDialogExportSaleData::OnDateTimeChange)
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_TIMER()
    ON_MESSAGE(kMsgProgress, &CDialogExportSaleData::OnExportProgress)
    ON_MESSAGE(kMsgDone, &CDialogExportSaleData::OnExportDone)
    ON_MESSAGE(kMsgBegin, &CDialogExportSaleData::OnBeginExport)
END_MESSAGE_MAP()

CDialogExportSaleData::CDialogExportSaleData(CWnd* pParent) : CDialogEx(IDD, pParent)
{
    m_iDataListnerType = 26;
}

CDialogExportSaleData::~CDialogExportSaleData()
{
    // The flag comes first so that the join need not wait for the whole file. A std::thread
    // destroyed while joinable ends the program, and the worker still reads m_bCancel. OnDestroy
    // normally did all this already; then nothing is left to do here.
    m_bCancel = true;
    JoinWorker();
    if (m_bRegistered && m_pAbsCenterManager)
        m_pAbsCenterManager->DelDataListner(this);
}

// The pointer is kept, so the merchandise must outlive its use here; the copied fields serve the
// requests and the texts. With null the export button does nothing.
void CDialogExportSaleData::SetMerch(CMerch* pMerch)
{
    m_pMerch = pMerch;
    if (!pMerch)
        return;
    m_MerchInfo.m_iMarketId = pMerch->m_MerchInfo.m_iMarketId;
    m_MerchInfo.m_StrMerchCode = pMerch->m_MerchInfo.m_StrMerchCode;
    m_MerchInfo.m_StrMerchCnName = pMerch->m_MerchInfo.m_StrMerchCnName;
    m_MerchInfo.m_StrMerchEnName = pMerch->m_MerchInfo.m_StrMerchEnName;
}

CAbsCenterManager* CDialogExportSaleData::FindCenterManager()
{
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    return pDoc ? pDoc->m_pAbsCenterManager : nullptr;
}

int CDialogExportSaleData::SendTicksRequest(const CMmiReqMerchTimeSales& Req)
{
    // The returned id is what the answer is matched against. With -1 there is no id to compare,
    // and the answer is matched by merchandise alone.
    return m_pAbsCenterManager ? m_pAbsCenterManager->RequestData(Req, -1, 0) : -1;
}

BOOL CDialogExportSaleData::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    m_pAbsCenterManager = FindCenterManager();
    if (m_pAbsCenterManager) {
        m_pAbsCenterManager->AddDataListner(this);
        m_bRegistered = true;
    }
    SetWindowText(LgConvertTS(L"分笔数据导出"));
    if (CWnd* p = GetDlgItem(IDC_DATE))
        m_DatePicker.SubclassWindow(p->GetSafeHwnd());
    // Today is the market's day: the center manager's clock, else the machine's.
    const CTime Now(m_pAbsCenterManager ? CTime(m_pAbsCenterManager->GetServerTime().GetTime()) : CTime::GetCurrentTime());
    if (m_DatePicker.GetSafeHwnd()) {
        // The upper limit keeps later days from being chosen; there is no lower one.
        m_DatePicker.SetRange(nullptr, &Now);
        m_DatePicker.SetTime(&Now);
    }
    if (CWnd* pStatus = GetDlgItem(IDC_STATUS)) {
        CRect rcClient, rcStatus;
        GetClientRect(&rcClient);
        pStatus->GetWindowRect(&rcStatus);
        // The rectangle is in screen coordinates, so only its height is used. In a client area of
        // 300 by 200, a status 20 high goes to (3, 177) with a width of 294.
        const int iHeight = rcStatus.Height();
        pStatus->MoveWindow(rcClient.left + 3, rcClient.bottom - 3 - iHeight, rcClient.Width() - 6, iHeight);
    }
    return 0;
}

BOOL CDialogExportSaleData::PreTranslateMessage(MSG* pMsg)
{
    // Enter neither presses the button nor ends the dialog.
    if (pMsg && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && pMsg->wParam == VK_RETURN)
        return TRUE;
    return CDialogEx::PreTranslateMessage(pMsg);
}

// The day is read from the picker when the export is clicked, so a change needs nothing here.
void CDialogExportSaleData::OnDateTimeChange(NMHDR*, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
}

// ---- the states -------------------------------------------------------------------------------

bool CDialogExportSaleData::IsBusy() const
{
    // One term per stage. m_bBeginPending bridges the time between the last answer and its posted
    // message, and the worker counts as busy even after it has finished, until OnExportDone joins
    // it.
    return m_iRequesting != 0 || m_bBeginPending || m_Worker.joinable();
}

void CDialogExportSaleData::SetStatus(const CString& StrText)
{
    SetDlgItemText(IDC_STATUS, StrText);
}

void CDialogExportSaleData::EnableExport(BOOL bEnable)
{
    if (CWnd* p = GetDlgItem(IDC_EXPORT))
        p->EnableWindow(bEnable);
}

void CDialogExportSaleData::OnExportClicked()
{
    if (!m_pMerch || !m_pAbsCenterManager || IsBusy())
        return;
    CTime Day = CTime::GetCurrentTime();
    if (m_DatePicker.GetSafeHwnd())
        m_DatePicker.GetTime(Day);
    // Only the date of the picker counts; the trading day is looked up for 06:00 market time on
    // it.
    const CGmtTime Time = GmtTimeFromMarketTime(Day.GetYear(), Day.GetMonth(), Day.GetDay(), 6, 0, 0);
    CMarketIOCTimeInfo Info;
    // Nothing has been changed yet at this point, so a failed lookup leaves the dialog ready for
    // another day.
    if (!m_pMerch->m_Market.GetSpecialTradingDayTime(Time, Info, m_MerchInfo))
        return;
    m_TimeDayStart = Info.m_TimeInit;
    m_TimeDayEnd = Info.m_TimeEnd;
    m_iRequesting = 1;
    m_iFollowUps = 0;
    m_bIncomplete = false;
    m_bCancel = false;
    m_aCollected.clear();
    EnableExport(FALSE);
    SetStatus(LgConvertTS(L"正在请求数据,请稍等."));
    // The first request starts from the end of the day; the answers then move the time back
    // towards its start.
    SendRequest(m_TimeDayEnd);
}

void CDialogExportSaleData::SendRequest(const CGmtTime& Time)
{
    CMmiReqMerchTimeSales Req;
    Req.m_iMarketId = m_MerchInfo.m_iMarketId;
    Req.m_StrMerchCode = m_MerchInfo.m_StrMerchCode;
    Req.m_eReqTimeType = ERTYFrontCount;
    Req.m_TimeSpecify = Time;
    Req.m_iFrontCount = kTicksPerRequest;
    // OnDataRespMerchTimeSales compares an answer's first tick with this to see whether the paging
    // still moves back.
    m_TimeLastRequest = Time;
    // Every request has its own 30 seconds to be answered.
    SetTimer(kTimerAnswer, kAnswerTimeoutMs, nullptr);
    m_iRequestId = SendTicksRequest(Req);
}

// With m_iRequesting at 0, answers and timer messages that arrive late are ignored. It may be
// called with nothing in flight.
void CDialogExportSaleData::EndRequesting()
{
    m_iRequesting = 0;
    m_iFollowUps = 0;
    m_iRequestId = -1;
    if (GetSafeHwnd())
        KillTimer(kTimerAnswer);
}

void CDialogExportSaleData::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kTimerAnswer) {
        CDialogEx::OnTimer(nIDEvent);
        return;
    }
    KillTimer(kTimerAnswer);
    // KillTimer does not take back a timer message already queued, so one can arrive after the
    // request has ended.
    if (!m_iRequesting)
        return;
    EndRequesting();
    EnableExport(TRUE);
    SetStatus(LgConvertTS(L"请求数据超时,请重试."));
}

void CDialogExportSaleData::OnDataRespMerchTimeSales(int iCommunicationId, const CMmiRespMerchTimeSales* pResp)
{
    if (!pResp || !m_pAbsCenterManager || !m_iRequesting)
        return;
    // Only the answer to the request in flight: a view's answer for the same merchandise
    // would page from its own time.
    if (m_iRequestId >= 0 && iCommunicationId != m_iRequestId)
        return;
    CMerchManager* pMerchs = m_pAbsCenterManager->GetMerchManager();
    CMerch* pMerch = pMerchs ? pMerchs->FindMerch(pResp->m_StrMerchCode, pResp->m_iMarketId) : nullptr;
    // The answer must lead to the very merchandise being exported; this is the only match left
    // when the request has no id.
    if (!pMerch || pMerch != m_pMerch)
        return;
    if (pResp->m_aTicks.GetSize() > 0) {
        // The first tick is taken as the oldest of the answer. With a day from 09:30 and a request
        // at 15:00, a first tick at 13:10 asks again from 13:10; one at 09:30 or earlier ends the
        // paging, as does an answer without ticks.
        const CGmtTime First = pResp->m_aTicks[0].m_TimeCurrent.GetTime();
        // An answer that reaches no further back than the request ends the paging: there is
        // nothing earlier to be had.
        if (First > m_TimeDayStart && First < m_TimeLastRequest) {
            if (m_iFollowUps < kMaxFollowUps) {
                ++m_iFollowUps;
                SendRequest(First);
                return;
            }
            // The limit of follow-ups is reached with the day's start still missing. What is there
            // is exported all the same, and OnExportDone tells from which time on.
            m_bIncomplete = true;
        }
    }
    // Takes the ticks of all the answers from the merchandise's store; pResp holds only the last
    // page.
    CollectTicks();
    EndRequesting();
    // The file dialog runs from the dialog's own message, not inside the center manager's call.
    m_bBeginPending = true;
    PostMessage(kMsgBegin, 0, 0);
}

LRESULT CDialogExportSaleData::OnBeginExport(WPARAM, LPARAM)
{
    // The flag decides, not the message: AskToCancel clears it, and the message still in the queue
    // then does nothing.
    if (m_bBeginPending) {
        m_bBeginPending = false;
        BeginExport();
    }
    return 0;
}

void CDialogExportSaleData::CollectTicks()
{
    m_aCollected.clear();
    const CMerchTimeSales* pSales = m_pMerch ? m_pMerch->m_pMerchTimeSales : nullptr;
    if (!pSales)
        return;
    const int iCount = int(pSales->m_Ticks.GetSize());
    const int iFrom = pSales->QuickFindTickWithBigOrEqualReferTime(CMsTime(m_TimeDayStart));
    // No tick at or after the day's start: the list stays empty, and BeginExport reports a day
    // without data.
    if (iFrom < 0 || iFrom >= iCount)
        return;
    // Both ends of the day belong to it.
    for (int i = iFrom; i < iCount; ++i) {
        const CTick& Tick = pSales->m_Ticks[i];
        const CGmtTime& t = Tick.m_TimeCurrent.GetTime();
        if (t < m_TimeDayStart)
            continue;
        // The ticks are in order of time, so the first one past the end finishes the search.
        if (t > m_TimeDayEnd)
            break;
        m_aCollected.push_back(Tick);
    }
}

// OnExportClicked disabled the button, so each way out of here without a worker has to enable it
// again; otherwise OnExportDone does.
void CDialogExportSaleData::BeginExport()
{
    m_bCancel = false;
    SetStatus(L"");
    if (m_aCollected.empty()) {
        EnableExport(TRUE);
        ShowToastMessage(LgConvertTS(L"当天没有数据！"), 0, 2000);
        return;
    }
    // The file name: name(code) and the time of the day's first tick.
    tm Tm{};
    GetMarketTm(m_aCollected.front().m_TimeCurrent.GetTime(), &Tm);
    CString StrDate;
    StrDate.Format(L"%02d年%d月%d日%d时%d分%d秒", Tm.tm_year + 1900, Tm.tm_mon + 1, Tm.tm_mday, Tm.tm_hour, Tm.tm_min,
                   Tm.tm_sec);
    const CString StrMerchName = ExportMerchName(m_pMerch);
    CString StrName = StrMerchName + L"(" + m_MerchInfo.m_StrMerchCode + L")" + LgConvertTS(StrDate) + L".csv";
    // A merchandise name can hold characters that a file name may not.
    RemoveFileNameSpecSym(StrName);
    // OFN_NOCHANGEDIR keeps the program's working folder. The dialog is not told to ask before
    // overwriting; the question follows below.
    CFileDialog Dlg(FALSE, L"csv", StrName, OFN_NOCHANGEDIR, L"CSV文件(*.csv)|*.csv||", this);
    // Messages are handled while the file dialog is open, so this window may be gone when it
    // returns.
    if (Dlg.DoModal() != IDOK || !::IsWindow(GetSafeHwnd())) {
        EnableExport(TRUE);
        return;
    }
    const CString StrPath = Dlg.GetPathName();
    if (::GetFileAttributesW(StrPath.GetString()) != INVALID_FILE_ATTRIBUTES) {
        const CString StrAsk = StrPath + LgConvertTS(L" 已存在。\n要替换它吗?");
        if (TipsMessageBoxEx(GetSafeHwnd(), StrAsk, nullptr, MB_YESNO | MB_ICONQUESTION, false, nullptr) != IDYES) {
            EnableExport(TRUE);
            SetStatus(LgConvertTS(L"已取消"));
            return;
        }
    }
    // The job carries copies of all the worker needs, so that the thread reads no member of the
    // dialog but the cancel flag.
    T_ExportJob Job;
    Job.StrPath = StrPath.GetString();
    CString StrTitle = LgConvertTS(L"分笔数据") + L"(" + LgConvertTS(StrMerchName) + L" " + m_MerchInfo.m_StrMerchCode + L")";
    ConvertCSVFormat(StrTitle, 0);
    Job.aTitle = {StrTitle};
    const bool bHK = CReportScheme::IsHKMerch(int(m_pMerch->GetReportType()));
    for (const wchar_t* psz : {L"类型", L"时间", L"价格", bHK ? L"单量" : L"现手"}) {
        CString Str = LgConvertTS(psz);
        ConvertCSVFormat(Str, 0);
        Job.aHeader.push_back(Str);
    }
    // Copied, not moved: OnExportDone still needs the first tick for its message about incomplete
    // data.
    Job.aTicks = m_aCollected;
    Job.bHKMerch = bHK;
    Job.iDayStart = m_TimeDayStart.GetTime();
    Job.iDayEnd = m_TimeDayEnd.GetTime();
    m_StrPath = StrPath;
    // The thread gets a bare pointer to m_bCancel, which stays valid because OnDestroy and the
    // destructor join before the member goes.
    m_Worker = std::thread(&CDialogExportSaleData::RunJob, std::move(Job), GetSafeHwnd(), &m_bCancel);
}

// The path reaches the writer only in Save, so cancelling earlier leaves a file already there as
// it was. fnProgress may be empty.
CDialogExportSaleData::E_Outcome CDialogExportSaleData::WriteExportFile(const T_ExportJob& Job,
                                                                        const std::atomic<bool>& bCancel,
                                                                        const std::function<void(int, int)>& fnProgress)
{
    CCsvTextWriter Writer;
    Writer.AddLine(Job.aTitle);
    Writer.AddLine(Job.aHeader);
    const int iCount = int(Job.aTicks.size());
    for (int j = 0; j < iCount; ++j) {
        if (bCancel.load())
            return EOCancelled;
        const CTick& Tick = Job.aTicks[size_t(j)];
        const int64_t t = Tick.m_TimeCurrent.GetTime().GetTime();
        // Both ends belong to the day, as in CollectTicks. The jobs of BeginExport hold no tick
        // outside it.
        if (t < Job.iDayStart || t > Job.iDayEnd)
            continue;
        Writer.AddLine(TickRow(Tick, Job.bHKMerch));
        if ((j + 1) % kProgressStep == 0 && fnProgress)
            fnProgress(j + 1, iCount);
    }
    // The last point where cancelling counts; from here on the result is written or failed.
    if (bCancel.load())
        return EOCancelled;
    return Writer.Save(CString(Job.StrPath.c_str())) ? EOWritten : EOFailed;
}

// Posts instead of sending: the UI thread may be waiting in JoinWorker, and a sent message would
// then leave both waiting for each other.
void CDialogExportSaleData::RunJob(T_ExportJob Job, HWND hNotify, std::atomic<bool>* pCancel)
{
    SetThreadName("ThreadProc");
    const E_Outcome eOutcome = WriteExportFile(Job, *pCancel, [hNotify](int iDone, int iAll) {
        ::PostMessageW(hNotify, kMsgProgress, WPARAM(iDone), LPARAM(iAll));
    });
    ::PostMessageW(hNotify, kMsgDone, WPARAM(eOutcome), 0);
}

LRESULT CDialogExportSaleData::OnExportProgress(WPARAM wParam, LPARAM lParam)
{
    if (!m_Worker.joinable())
        return 0;
    CString Str;
    // A translation has to keep both %d in this order: the ticks done, then all of them.
    Str.Format(LgConvertTS(L"正在导出数据(%d/%d)").GetString(), int(wParam), int(lParam));
    SetStatus(Str);
    return 0;
}

LRESULT CDialogExportSaleData::OnExportDone(WPARAM wParam, LPARAM)
{
    if (!m_Worker.joinable())
        return 0;
    // The message is the last thing the worker does, so the wait is short. After the join the
    // dialog is no longer busy.
    JoinWorker();
    EnableExport(TRUE);
    if (wParam == EOCancelled) {
        SetStatus(LgConvertTS(L"已取消"));
    } else if (wParam == EOFailed) {
        SetStatus(LgConvertTS(L"导出失败 ") + m_StrPath);
    } else if (m_bIncomplete && !m_aCollected.empty()) {
        // Said only of a file that was written: if the earliest tick to be had was at 10:15:00,
        // the status names 10:15:00 as the start of the data.
        SetStatus(LgConvertTS(L"数据不完整 (自 ") + TimeOfDayText(m_aCollected.front().m_TimeCurrent.GetTime()) + L")");
    } else {
        SetStatus(LgConvertTS(L"导出成功."));
    }
    return 0;
}

void CDialogExportSaleData::JoinWorker()
{
    if (m_Worker.joinable())
        m_Worker.join();
}

// ---- cancelling and closing --------------------------------------------------------------------

void CDialogExportSaleData::AskToCancel()
{
    // The stage is looked at only after the answer, because the export goes on while the question
    // is open. If it has finished by then, a yes changes nothing.
    if (TipsMessageBox(L"是否取消导出?", nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (m_Worker.joinable()) {
        m_bCancel = true;  // the worker stops before its next tick and reports it
        return;
    }
    if (m_iRequesting || m_bBeginPending) {
        // Disarms a kMsgBegin still in the queue, so no file dialog opens after the cancelling.
        m_bBeginPending = false;
        EndRequesting();
        EnableExport(TRUE);
        SetStatus(LgConvertTS(L"已取消"));
    }
}

// While busy, a yes only cancels the export; closing the dialog takes another click once it is
// idle.
void CDialogExportSaleData::OnClose()
{
    if (!IsBusy()) {
        CDialogEx::OnCancel();
        return;
    }
    AskToCancel();
}

void CDialogExportSaleData::OnCancel()
{
    // Escape while an export runs asks as the close box does; the dialog stays.
    if (IsBusy()) {
        AskToCancel();
        return;
    }
    CDialogEx::OnCancel();
}

void CDialogExportSaleData::OnDestroy()
{
    // The same order as in the destructor, but with the window still there, so EndRequesting can
    // stop the timer. Clearing m_bRegistered keeps the destructor from unregistering a second
    // time.
    m_bCancel = true;
    JoinWorker();
    EndRequesting();
    if (m_bRegistered && m_pAbsCenterManager)
        m_pAbsCenterManager->DelDataListner(this);
    m_bRegistered = false;
    CDialogEx::OnDestroy();
}
