// The phase ranking's calculation: parameters, the quote refresh in batches, the worker's
// start and messages, the inputs it asks for and the ordering of the rows.
#include "ioview/panels/IoViewPhaseSort.h"
#include "commonlib/Thread.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockManager.h"
#include "centerhub/ReportScheme.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/RealtimePrice.h"
#include "quotemodel/UtilTool.h"
#include "stores/KLineDataSource.h"
#include "winfile.h"

#include <cstdio>
#include <cstring>
#include <memory>

// Ranks the merchandise of a block over a date range and shows the result in a grid. A start
// stores the parameters and fills two records: m_CalcLive, which the worker works on, and
// m_CalcShown, the copy that grid rows and sorting read. Stale quotes are first fetched in batches
// behind a wait box; when the last one arrives, m_iCalcState goes from refresh to calculation and
// the start message is sent. The worker reports by window messages, and its end message joins it,
// copies the live record into the shown one and sorts. m_CalcLive may be rewritten only after
// StopCalc has joined the worker.
IMPLEMENT_DYNCREATE(CIoViewPhaseSort, CIoViewBase)

namespace {

// The view whose rows the grid is sorting (set just before each sort).
CIoViewPhaseSort* g_pPhaseSortCompareView = nullptr;

CString PhaseSortText(const wchar_t* pszKey, const wchar_t* pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

// The part of a finance record the ranking reads: 48 bytes, the circulating capital at 4.
constexpr size_t kPhaseFinanceRecordBytes = 48;
constexpr size_t kPhaseFinanceCircOffset = 4;

}  // namespace

// One map for the whole process, so a quote fetched for one ranking view also counts as fresh in
// another. The times are server times, as CollectStaleMerchs compares them with the server's
// clock.
std::map<CMerch*, CGmtTime>& PhaseSortQuoteTimeMap()
{
    static std::map<CMerch*, CGmtTime> s_map;
    return s_map;
}

// ---- parameters -----------------------------------------------------------------------------------

namespace {

// Now on the clock of the market the program follows (the simulated market may run at another
// time than this computer), else this computer's.
CGmtTime PhaseSortNow()
{
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        if (CAbsCenterManager* pCenter = pMain->GetCenterManager())
            return pCenter->GetServerTime();
    return CGmtTime::GetCurrentTime();
}

}  // namespace

T_PhaseSortParam::T_PhaseSortParam()
    : m_iBlockId(CBlockConfig::GetDefaultMarketlClassBlockPseudoId()), m_TimeEnd(PhaseSortNow())
{
    // The default range is the last 30 days: an end on 31 March gives a start on 1 March.
    m_TimeStart = m_TimeEnd - CGmtTimeSpan(30, 0, 0, 0);
    SaveDay(m_TimeStart);
}

// Equal start and end are valid. The block is looked up on each call, so a record that was valid
// stops being so once its block is gone.
bool T_PhaseSortParam::IsValid() const
{
    return CBlockConfig::Instance()->FindBlock(m_iBlockId) != nullptr && m_TimeStart <= m_TimeEnd && m_iSortType >= 0 &&
           m_iSortType <= 3;
}

// Tells whether a new calculation would be over the same input. The sort type is left out because
// it changes columns and order but no figures, and the weight flag counts as yes or no: 1 and 2
// are the same here, though IsDifferent tells them apart.
bool T_PhaseSortParam::IsSameRange(const T_PhaseSortParam& Other) const
{
    return m_iBlockId == Other.m_iBlockId && m_TimeStart == Other.m_TimeStart && m_TimeEnd == Other.m_TimeEnd &&
           (m_bPreWeight != 0) == (Other.m_bPreWeight != 0);
}

bool T_PhaseSortParam::IsDifferent(const T_PhaseSortParam& Other) const
{
    return m_iBlockId != Other.m_iBlockId || m_TimeStart != Other.m_TimeStart || m_TimeEnd != Other.m_TimeEnd ||
           m_bPreWeight != Other.m_bPreWeight || m_iSortType != Other.m_iSortType;
}

// ---- life ------------------------------------------------------------------------------------------

CIoViewPhaseSort::CIoViewPhaseSort()
{
    // Nothing is ranked before parameters are given: both records start invalid.
    m_Param.m_TimeStart = m_Param.m_TimeEnd + CGmtTimeSpan(1, 0, 0, 0);
    // A start one day after the end fails IsValid, so StartRestoredPhaseSort refuses until a
    // ranking has been started or a record restored. It also keeps the first real start from
    // matching m_Param in IsSameRange, since an accepted range has its start at or before its end.
    m_ParamRestored.m_TimeStart = m_ParamRestored.m_TimeEnd + CGmtTimeSpan(1, 0, 0, 0);
    // The view keeps the worker's handle and always joins it.
    m_CalcLive.m_bCloseWhenDone = 0;
    m_CalcLive.m_iMsgBase = int(kMsgCalcBase);
}

CIoViewPhaseSort::~CIoViewPhaseSort()
{
    // The worker holds the address of m_CalcLive, a member of this view, so it has to be joined
    // before the members go.
    StopCalc();
    ReleaseHotKey();
}

void CIoViewPhaseSort::StopCalc()
{
    StopPhaseSortCalc(&m_CalcLive);
}

// The override wins over the document's source. The result is null when the application document
// is not a CPlexarDoc; RequestWeightFiles and PrepareRequestData test for that.
IKLineDataSource* CIoViewPhaseSort::GetDataSource()
{
    if (m_pDataSourceOverride)
        return m_pDataSourceOverride;
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    return pDoc ? pDoc->GetKLineDataSource() : nullptr;
}

// Stores the parameters without ranking anything. An unforced StartPhaseSort with the same range
// afterwards finds it equal to m_Param and returns at once, so that start needs bForce.
bool CIoViewPhaseSort::ApplyPhaseSortParam(const T_PhaseSortParam& Param)
{
    if (!Param.IsValid())
        return false;
    m_Param = Param;
    return true;
}

bool CIoViewPhaseSort::StartRestoredPhaseSort()
{
    if (!m_ParamRestored.IsValid())
        return false;
    // A copy, because StartPhaseSort takes its parameters by reference and assigns m_ParamRestored
    // itself while it runs.
    const T_PhaseSortParam Param = m_ParamRestored;
    const bool bStarted = StartPhaseSort(Param, true);
    SelectBlockTab();
    return bStarted;
}

// ---- starting a ranking ---------------------------------------------------------------------------------

bool CIoViewPhaseSort::StartPhaseSort(const T_PhaseSortParam& Param, bool bForce)
{
    // Success without any work: the rows for this range are already there. A sort type that
    // differs is not taken over here; SetSortType changes that without a new calculation.
    if (!bForce && Param.IsSameRange(m_Param))
        return true;
    CBlockLikeMarket* pBlock = CBlockConfig::Instance()->FindBlock(Param.m_iBlockId);
    if (!pBlock || Param.m_TimeStart > Param.m_TimeEnd || Param.m_iSortType < 0 || Param.m_iSortType > 3)
        return false;
    StopCalc();
    m_Param = Param;
    // The id the found block carries is kept, which may differ from the one asked for, as the
    // default parameters ask by a pseudo id.
    m_Param.m_iBlockId = pBlock->m_blockInfo.m_iBlockId;
    m_iUserBlockId = -1;
    m_ParamRestored = m_Param;
    CArray<CMerch*, CMerch*> aMerchs;
    // The list is copied so that rows and results keep matching by index even if the block's
    // membership changes during the ranking.
    aMerchs.Copy(pBlock->m_blockInfo.m_aSubMerchs);
    return RunPhaseSort(aMerchs);
}

// Ranks a user's own list, which has no entry in the block configuration. m_Param gets the invalid
// block id for each such list, so IsSameRange cannot tell two of them apart and a switch between
// them needs bForce. m_iUserBlockId, other than -1, marks this mode for OnGridHeaderClick.
bool CIoViewPhaseSort::StartPhaseSortByUserBlock(const T_PhaseSortParam& Param, bool bForce, const T_Block& Block)
{
    if (!bForce && Param.IsSameRange(m_Param))
        return true;
    if (Param.m_TimeStart > Param.m_TimeEnd || Param.m_iSortType < 0 || Param.m_iSortType > 3)
        return false;
    StopCalc();
    m_Param = Param;
    m_Param.m_iBlockId = CBlockInfo::GetInvalidId();
    m_iUserBlockId = Block.m_iServerId;
    m_ParamRestored = m_Param;
    CArray<CMerch*, CMerch*> aMerchs;
    aMerchs.Copy(Block.m_aMerchs);
    return RunPhaseSort(aMerchs);
}

// Runs one ranking from the prepared m_Param; the worker must be joined already. True means the
// request was accepted, not that results are there: without a wait box the worker is still at work
// on return, and a cancelled run returns true as well.
bool CIoViewPhaseSort::RunPhaseSort(const CArray<CMerch*, CMerch*>& aMerchs)
{
    m_CalcLive.m_TimeBegin = m_Param.m_TimeStart;
    m_CalcLive.m_TimeEnd = m_Param.m_TimeEnd;
    m_CalcLive.m_iWeight = m_Param.m_bPreWeight;
    m_CalcLive.m_aMerchs.Copy(aMerchs);
    m_CalcLive.m_aRequestData.RemoveAll();
    m_CalcLive.m_aResults.RemoveAll();
    m_CalcLive.m_hWnd = m_hWnd;
    m_CalcLive.m_iMsgBase = int(kMsgCalcBase);
    m_CalcLive.m_pDataSource = GetDataSource();
    m_CalcShown.CopyFrom(m_CalcLive);
    // Emptying before SetSize gives every row a fresh result, so the grid shows the new list
    // without figures of the ranking before.
    m_CalcShown.m_aResults.RemoveAll();
    m_CalcShown.m_aResults.SetSize(aMerchs.GetSize());

    BuildTitleStrings();
    ResetColumns();
    ResetGridColumns();
    ResetGridRows();
    if (m_Grid.GetSafeHwnd())
        m_Grid.SetSortColumn(3);
    // These sums belong to one date range and would be wrong for the next. m_mapCircStock does not
    // depend on the range and is kept.
    m_mapIndexAmount.clear();
    if (m_hWnd) {
        Invalidate();
        UpdateWindow();
    }
    if (aMerchs.IsEmpty())
        return true;

    // Asked for before the worker starts, since PrepareRequestData sums the index amounts from the
    // day bars held in memory.
    RequestIndexKLines();
    if (m_Param.m_bPreWeight)
        RequestWeightFiles();
    const int iStale = CollectStaleMerchs();
    int iCode = IDOK;
    if (iStale == 0) {
        // Every quote is fresh: the worker runs without a dialog and reports by 0x50B.
        m_iCalcState = kStateCalc;
        // SendMessage returns after OnMsgStartCalc has run. The state then drops to idle below, so
        // progress messages of this run are ignored, while OnMsgCalcEnd does not look at the state
        // and still delivers the rows.
        if (m_hWnd)
            SendMessage(kMsgStartCalc, 0, 0);
    } else {
        m_iCalcState = kStateRefresh;
        iCode = RunWaitDialog(PhaseSortText(L"IoViewPhaseSort_1986_0", L"刷新行情数据..."),
                              PhaseSortText(L"IoViewPhaseSort_1986_1", L"刷新行情数据"));
    }
    // Drops the quotes still awaited. Left in place, a late answer would empty the batch and make
    // OnVDataRealtimePriceUpdate request the next one.
    m_aPending.RemoveAll();
    m_aSmartAttendMerchs.RemoveAll();
    // The state tells the two cancels apart: still in refresh, the user gave up waiting for quotes
    // and the calculation goes on with those at hand; already in calculation, the ranking itself
    // was cancelled.
    if (iCode == IDCANCEL && m_iCalcState == kStateRefresh) {
        // The quotes at hand will do.
        m_iCalcState = kStateCalc;
        if (m_hWnd)
            SendMessage(kMsgStartCalc, 0, 0);
        iCode = RunWaitDialog(PhaseSortText(L"IoViewPhaseSort_2269_0", L"开始计算..."), CString());
    }
    // Kept before the reset to idle, because the check below needs to know whether the calculation
    // phase was ever reached.
    const int iStateBefore = m_iCalcState;
    m_iCalcState = kStateIdle;
    if (m_bNoBarsNotePending) {
        m_bNoBarsNotePending = false;
        ShowNoBarsNote();
    }
    if (iCode == -1) {
        // The wait box was in use: nothing was started, nothing may keep running.
        StopCalc();
        return true;
    }
    if (iCode == IDCANCEL)
        StopCalc();  // the rows done so far arrive with 0x50B
    if (iStateBefore == kStateRefresh)
        return true;
    if (m_pAbsCenterManager)
        m_TimeLastCalc = m_pAbsCenterManager->GetServerTime();
    // After a run without a wait box the worker is normally still running, so neither toast fits.
    // After a cancel, StopCalc above has joined it and the status is final.
    const int iStatus = m_CalcLive.m_iStatus;
    if (iStatus == T_PhaseSortCalcParam::kStatusStopped)
        ShowPhaseToast(PhaseSortText(L"IoViewPhaseSort_2014_0", L"用户取消计算，部分数据没有计算！"));
    else if (iStatus == T_PhaseSortCalcParam::kStatusFailed)
        ShowPhaseToast(PhaseSortText(L"IoViewPhaseSort_2018_0", L"计算出错！！"));
    return true;
}

int CIoViewPhaseSort::RunWaitDialog(const CString& StrCaption, const CString& StrPrompt)
{
    return m_DlgWait.RunModal(FALSE, 0, TRUE, StrCaption, StrPrompt);
}

bool CIoViewPhaseSort::EditPhaseParam(T_PhaseSortParam& Out)
{
    CMainFrame* pMain = CMainFrame::GetGlobal();
    return pMain && pMain->RunPhaseSortDialog(Out, &m_Param);
}

void CIoViewPhaseSort::ShowNoBarsNote()
{
    ShowPhaseToast(LgConvertTS(L"本地没有该区间的日线数据, 请先下载日线(设置→数据下载)后重新计算"));
}

void CIoViewPhaseSort::ShowPhaseToast(const CString& StrText)
{
    ShowToastMessage(StrText, 0, 2000);
}

// ---- quotes, index bars and rights files --------------------------------------------------------------

void CIoViewPhaseSort::RequestIndexKLines()
{
    if (!m_pAbsCenterManager)
        return;
    CArray<CMerch*, CMerch*> aIndexes;
    GetSpecialAccordExpMerch(aIndexes);
    CGmtTime Start = m_Param.m_TimeStart;
    SaveDay(Start);
    for (INT_PTR i = 0; i < aIndexes.GetSize(); ++i) {
        CMerch* pIndex = aIndexes[i];
        if (!pIndex)
            continue;
        CMmiReqMerchKLine Req;
        Req.m_iMarketId = pIndex->GetMarketId();
        Req.m_StrMerchCode = pIndex->GetCode();
        Req.m_eKLineTypeBase = EKTBDay;
        Req.m_eReqTimeType = ERTYSpecifyTime;
        Req.m_TimeStart = Start;
        // The bars are requested up to now even when the range ends earlier; PrepareRequestData
        // cuts the sum at the range's end itself.
        Req.m_TimeEnd = m_pAbsCenterManager->GetServerTime();
        Req.m_byteKeepUpdate = 0;
        DoRequestViewData(Req, 0, 1);
    }
}

// Asks for the rights files used when the weight flag is set. Futures and merchandise whose local
// file has already been read are passed over.
void CIoViewPhaseSort::RequestWeightFiles()
{
    IKLineDataSource* pSource = GetDataSource();
    for (INT_PTR i = 0; i < m_CalcShown.m_aMerchs.GetSize(); ++i) {
        CMerch* pMerch = m_CalcShown.m_aMerchs[i];
        if (!pMerch || CReportScheme::IsFuture(pMerch->GetReportType()) || pMerch->m_bHaveReadLocalWeightFile)
            continue;
        // For merchandise without an update time, a known path with no file behind it means no
        // request. _waccess with mode 0 tests existence alone and gives a nonzero value when it
        // fails.
        if (pMerch->m_TimeLastUpdateWeightDatas.GetTime() == 0 && pSource) {
            CString StrPath;
            if (pSource->GetDataFilePath(0, pMerch->GetMarketId(), pMerch->GetCode(), StrPath) &&
                _waccess(StrPath, 0) != 0)
                continue;
        }
        CMmiReqPublicFile Req;
        Req.m_iMarketId = pMerch->GetMarketId();
        Req.m_StrMerchCode = pMerch->GetCode();
        Req.m_ePublicFileType = EPFTWeight;
        Req.m_uiCRC32 = pMerch->m_uiWeightDataCRC;
        DoRequestViewData(Req, 1, 1);
    }
}

// Puts the merchandise whose quote must be fetched into m_aPending, sends the first batch and
// returns how many there were. Without a center manager it returns 0, which RunPhaseSort treats as
// everything being fresh.
int CIoViewPhaseSort::CollectStaleMerchs()
{
    if (!m_pAbsCenterManager)
        return 0;
    const CGmtTime Now = m_pAbsCenterManager->GetServerTime();
    const CGmtTimeSpan Fresh(0, 0, kFreshMinutes, 0);
    m_aSmartAttendMerchs.RemoveAll();
    m_aPending.RemoveAll();
    std::map<CMerch*, CGmtTime>& mapTimes = PhaseSortQuoteTimeMap();
    for (INT_PTR i = 0; i < m_CalcShown.m_aMerchs.GetSize(); ++i) {
        CMerch* pMerch = m_CalcShown.m_aMerchs[i];
        if (!pMerch)
            continue;
        const auto it = mapTimes.find(pMerch);
        if (it != mapTimes.end() && Now - it->second < Fresh)
            continue;
        // An old quote is fetched again only if there is a reason: none was ever recorded, the
        // circulating capital is not cached, or the market is trading. After hours, an old quote
        // with cached capital is good enough.
        if (it == mapTimes.end() || m_mapCircStock.find(pMerch) == m_mapCircStock.end() ||
            IsNowInTradeTimes(pMerch, 1))
            m_aPending.Add(pMerch);
    }
    // Counted before the batch goes out, as RequestNextRealtimeBatch moves entries out of
    // m_aPending. Counted afterwards, a list that fits into one batch would give 0 and skip the
    // wait.
    const int iCount = int(m_aPending.GetSize());
    RequestNextRealtimeBatch();
    return iCount;
}

// Fills the awaited list up to kQuoteBatch and sends one request for the added ones. With 3 still
// awaited, at most kQuoteBatch - 3 are taken. m_aPending holds no null entries, as
// CollectStaleMerchs leaves them out.
void CIoViewPhaseSort::RequestNextRealtimeBatch()
{
    if (m_aSmartAttendMerchs.GetSize() >= kQuoteBatch || m_aPending.IsEmpty())
        return;
    const int iTake = std::min<int>(kQuoteBatch - int(m_aSmartAttendMerchs.GetSize()), int(m_aPending.GetSize()));
    CMmiReqRealtimePrice Req;
    for (int i = 0; i < iTake; ++i) {
        // Taken from the end, so removing an entry moves no others.
        CMerch* pMerch = m_aPending[m_aPending.GetSize() - 1];
        m_aPending.RemoveAt(m_aPending.GetSize() - 1);
        m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, 8));
        // The request has room for one merchandise in its own fields; the rest go into
        // m_aMerchMore.
        if (i == 0) {
            Req.m_iMarketId = pMerch->GetMarketId();
            Req.m_StrMerchCode = pMerch->GetCode();
        } else {
            Req.m_aMerchMore.Add(CMerchKey(pMerch->GetMarketId(), pMerch->GetCode()));
        }
    }
    DoRequestViewData(Req, 1, 1);
}

void CIoViewPhaseSort::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    for (INT_PTR i = 0; i < m_aSmartAttendMerchs.GetSize(); ++i) {
        if (m_aSmartAttendMerchs[i].m_pMerch != pMerch)
            continue;
        if (m_pAbsCenterManager)
            PhaseSortQuoteTimeMap()[pMerch] = m_pAbsCenterManager->GetServerTime();
        m_aSmartAttendMerchs.RemoveAt(i);
        // The next batch goes out once the current one is fully answered, not after each quote.
        if (m_aSmartAttendMerchs.IsEmpty())
            RequestNextRealtimeBatch();
        break;
    }
    if (m_iCalcState != kStateRefresh)
        return;
    // The count starts from the fresh ones: with 100 rows of which 40 were stale, the first answer
    // leaves 39 and shows 61 of 100.
    const int iTotal = int(m_CalcShown.m_aMerchs.GetSize());
    const int iLeft = int(m_aSmartAttendMerchs.GetSize() + m_aPending.GetSize());
    m_DlgWait.SetProgress(iTotal - iLeft, iTotal);
    if (iLeft == 0) {
        // Set before the message, because OnMsgStartCalc refuses to run in another state. The wait
        // box stays open and goes on to show the calculation.
        m_iCalcState = kStateCalc;
        if (m_hWnd)
            SendMessage(kMsgStartCalc, 0, 0);
    }
}

void CIoViewPhaseSort::OnVDataForceUpdate()
{
    if (!m_aSmartAttendMerchs.IsEmpty()) {
        CMmiReqRealtimePrice Req;
        for (INT_PTR i = 0; i < m_aSmartAttendMerchs.GetSize(); ++i) {
            CMerch* pMerch = m_aSmartAttendMerchs[i].m_pMerch;
            if (!pMerch)
                continue;
            // An empty code means the request's own fields are still free; the first merchandise
            // still awaited takes them.
            if (Req.m_StrMerchCode.IsEmpty()) {
                Req.m_iMarketId = pMerch->GetMarketId();
                Req.m_StrMerchCode = pMerch->GetCode();
            } else {
                Req.m_aMerchMore.Add(CMerchKey(pMerch->GetMarketId(), pMerch->GetCode()));
            }
        }
        DoRequestViewData(Req, 1, 1);
    }
    // Tops up a partly answered batch, or starts the next one if nothing was awaited.
    RequestNextRealtimeBatch();
}

// ---- the worker ------------------------------------------------------------------------------------------

LRESULT CIoViewPhaseSort::OnMsgStartCalc(WPARAM, LPARAM)
{
    if (m_iCalcState != kStateCalc)
        return 0;
    // A worker of an earlier start is joined before the record is rewritten.
    StopCalc();
    const INT_PTR n = m_CalcLive.m_aMerchs.GetSize();
    // The inputs are gathered here, on the window's thread, so the worker starts with copies of
    // the quotes and finished sums.
    m_CalcLive.m_aRequestData.SetSize(n);
    for (INT_PTR i = 0; i < n; ++i) {
        T_PhaseSortCalcRequestData& Entry = m_CalcLive.m_aRequestData[i];
        Entry = T_PhaseSortCalcRequestData();
        Entry.m_pMerch = m_CalcLive.m_aMerchs[i];
        PrepareRequestData(Entry);
    }
    m_CalcLive.m_hWnd = m_hWnd;
    m_CalcLive.m_pDataSource = GetDataSource();
    if (!StartPhaseSortCalc(&m_CalcLive)) {
        // Ends the wait box if one is open. The state is already calculation, so RunPhaseSort does
        // not take this cancel for one of the quote refresh and start again.
        m_DlgWait.CloseWait(IDCANCEL);
        return 0;
    }
    m_DlgWait.SetTitle(PhaseSortText(L"IoViewPhaseSort_2269_0", L"开始计算..."));
    m_DlgWait.SetProgress(0, int(m_CalcShown.m_aMerchs.GetSize()) + 1);
    return 0;
}

// Fills the quote, circulating capital and index amount of one entry; used for every row at the
// start and for a single row when the worker asks. A value that cannot be found stays 0, and the
// result is true when both figures are there.
bool CIoViewPhaseSort::PrepareRequestData(T_PhaseSortCalcRequestData& Entry)
{
    Entry.m_fCircStock = 0;
    Entry.m_fMarketAmount = 0;
    CMerch* pMerch = Entry.m_pMerch;
    if (!pMerch)
        return false;
    if (pMerch->m_pRealtimePrice)
        Entry.m_RealtimePrice = *pMerch->m_pRealtimePrice;

    // Circulating capital: the finance summary, the quote's turnover, the cache, the local file.
    const CFinanceDataNew* pFinance = pMerch->m_pFinanceData;
    const CRealtimePrice* pPrice = pMerch->m_pRealtimePrice;
    // A nonzero total share count shows that the finance summary is filled in.
    if (pFinance && pFinance->GetWord(CFinanceDataNew::EFWTotalShares) != 0) {
        Entry.m_fCircStock = pFinance->GetWord(CFinanceDataNew::EFWCircShares);
        m_mapCircStock[pMerch] = Entry.m_fCircStock;
    } else if (pPrice && pPrice->m_fTradeRate != 0) {
        // The turnover rate counts in ten-thousandths: a volume of 5,000,000 at a rate of 250
        // (2.5%) gives 5,000,000 / 250 * 10000 = 200,000,000.
        Entry.m_fCircStock = pPrice->m_fVolumeTotal / pPrice->m_fTradeRate * 10000;
        m_mapCircStock[pMerch] = Entry.m_fCircStock;
    } else if (const auto it = m_mapCircStock.find(pMerch); it != m_mapCircStock.end()) {
        Entry.m_fCircStock = it->second;
    } else {
        IKLineDataSource* pSource = GetDataSource();
        if (!pSource)
            return false;
        CString StrPath;
        if (pSource->GetDataFilePath(1, pMerch->GetMarketId(), pMerch->GetCode(), StrPath)) {
            // A capital read from the file serves this entry but is not put into m_mapCircStock,
            // so CollectStaleMerchs goes on treating it as missing once the quote is no longer
            // fresh. The unique_ptr closes the file on each path and skips fclose when opening
            // failed.
            std::unique_ptr<FILE, int (*)(FILE*)> pFile(_wfopen(StrPath, L"rb"), &fclose);
            unsigned char aRecord[kPhaseFinanceRecordBytes] = {};
            // A shorter file holds no record: the capital stays missing.
            if (pFile && fread(aRecord, 1, sizeof aRecord, pFile.get()) == sizeof aRecord)
                std::memcpy(&Entry.m_fCircStock, aRecord + kPhaseFinanceCircOffset, sizeof(float));
        }
    }

    // The amount of the reference index over the range.
    if (CMerch* pIndex = GetMerchAccordExpMerch(pMerch)) {
        // Merchandise with the same reference index shares one sum. Only sums above zero are
        // stored, so an index whose bars were missing is tried again on the next call.
        if (const auto it = m_mapIndexAmount.find(pIndex); it != m_mapIndexAmount.end()) {
            Entry.m_fMarketAmount = it->second;
        } else if (CMerchKLineNode* pNode = pIndex->FindMerchKLineNode(EKTBDay)) {
            CGmtTime Start = m_CalcLive.m_TimeBegin;
            SaveDay(Start);
            const CKLineArray& a = pNode->m_KLines;
            const int iFirst = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(a, Start);
            const int iLast = CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(a.GetData(), int(a.GetSize()),
                                                                                        m_CalcLive.m_TimeEnd);
            // Also rejects a range that falls between two bars: with bars on the 3rd, 4th and 7th
            // and a range from the 5th to the 6th, the first index is 2 and the last is 1.
            if (iFirst >= 0 && iLast >= iFirst && iLast < int(a.GetSize())) {
                // Summed in double, as a float keeps about seven digits and would lose small
                // amounts added to a large total.
                double fSum = 0;
                for (int i = iFirst; i <= iLast; ++i)
                    fSum += a[i].m_fAmount;
                if (fSum > 0) {
                    m_mapIndexAmount[pIndex] = float(fSum);
                    Entry.m_fMarketAmount = float(fSum);
                }
            }
        }
    }
    return Entry.m_fCircStock != 0 && Entry.m_fMarketAmount != 0;
}

LRESULT CIoViewPhaseSort::OnMsgCalcBegin(WPARAM, LPARAM)
{
    if (m_iCalcState == kStateCalc)
        m_DlgWait.SetTitle(PhaseSortText(L"IoViewPhaseSort_2280_0", L"正在计算..."));
    return 0;
}

LRESULT CIoViewPhaseSort::OnMsgCalcProgress(WPARAM, LPARAM lParam)
{
    if (m_iCalcState != kStateCalc)
        return 0;
    // Only the newest of the queued progress messages is shown.
    MSG msg;
    // PeekMessage hands out WM_QUIT whatever the message filter says, so KeepPendingQuit checks
    // each message taken and ends the loop on that one, leaving lParam as it was.
    while (::PeekMessageW(&msg, m_hWnd, kMsgCalcBase + 1, kMsgCalcBase + 1, PM_REMOVE) && !KeepPendingQuit(msg))
        lParam = msg.lParam;
    const int i = int(lParam);
    const int iCount = int(m_CalcShown.m_aMerchs.GetSize());
    // The name is shown only if the index fits both lists and they hold the same merchandise
    // there.
    if (i >= 0 && i < iCount && i < m_CalcLive.m_aMerchs.GetSize() && m_CalcShown.m_aMerchs[i] == m_CalcLive.m_aMerchs[i])
        m_DlgWait.SetPrompt(CUtilTool::GetMerchNameUseLanguage(m_CalcShown.m_aMerchs[i]));
    if (iCount > 0) {
        // Row 30 of 120 gives 25 percent.
        const int iPercent = i * 100 / iCount;
        CString StrDetail;
        StrDetail.Format(L"%d%%", iPercent);
        m_DlgWait.SetTitleDetail(StrDetail);
        m_DlgWait.SetProgress(iPercent, 100);
    }
    return 0;
}

// Takes the result of a finished or stopped worker. Successive workers share the record
// m_CalcLive, so its address alone cannot tell them apart; a status of running means a newer
// worker has taken it over and the message is out of date.
LRESULT CIoViewPhaseSort::OnMsgCalcEnd(WPARAM wParam, LPARAM)
{
    // An end of an earlier, already replaced worker carries nothing for this list.
    if (reinterpret_cast<T_PhaseSortCalcParam*>(wParam) != &m_CalcLive ||
        m_CalcLive.m_iStatus == T_PhaseSortCalcParam::kStatusRunning)
        return 0;
    m_DlgWait.CloseWait(IDOK);
    StopCalc();  // joins the worker, which has posted its last message
    OnCalcFinished();
    return 0;
}

void CIoViewPhaseSort::OnCalcFinished()
{
    // Copied after the join, so the worker can no longer be writing to the record.
    m_CalcShown.CopyFrom(m_CalcLive);
    // A stopped run may bring fewer results than rows; the missing ones are added empty so that
    // each row keeps a result at its index.
    if (m_CalcShown.m_aResults.GetSize() < m_CalcShown.m_aMerchs.GetSize())
        m_CalcShown.m_aResults.SetSize(m_CalcShown.m_aMerchs.GetSize());
    ResetGridRows();
    if (m_CalcShown.m_iStatus == T_PhaseSortCalcParam::kStatusDone && !m_CalcShown.m_aMerchs.IsEmpty()) {
        // Only the downloaded day bars are ranked: with none in the range every row would
        // stand at zero without a word, so the user is told why and where to get them.
        bool bAnyBar = false;
        for (INT_PTR i = 0; i < m_CalcShown.m_aResults.GetSize() && !bAnyBar; ++i)
            bAnyBar = m_CalcShown.m_aResults[i].m_fClose != 0 || m_CalcShown.m_aResults[i].m_fPreClose != 0;
        // Shown over the wait box, the note would go with it: it waits until the box is gone.
        if (!bAnyBar && m_iCalcState == kStateIdle)
            ShowNoBarsNote();
        else if (!bAnyBar)
            m_bNoBarsNotePending = true;
    }
    if (!m_Grid.GetSafeHwnd())
        return;
    m_Grid.SetSortAscending(TRUE);
    CCellID Cell(0, 3);
    OnGridHeaderClick(Cell);
}

// Answers the worker's request for missing inputs by filling its entry in place on the window's
// thread. Bars or quotes that arrived since the start are picked up this way.
LRESULT CIoViewPhaseSort::OnMsgCalcAsk(WPARAM wParam, LPARAM lParam)
{
    auto* pEntry = reinterpret_cast<T_PhaseSortCalcRequestData*>(lParam);
    if (m_iCalcState != kStateCalc || reinterpret_cast<T_PhaseSortCalcParam*>(wParam) != &m_CalcLive || !pEntry ||
        !pEntry->m_pMerch)
        return 0;
    PrepareRequestData(*pEntry);
    return 0;
}

// ---- ordering ------------------------------------------------------------------------------------------

bool CIoViewPhaseSort::ComparePhaseSortRows(int iRowA, int iRowB)
{
    // The grid calls a plain function without a view pointer, so the view comes from the global
    // that OnGridHeaderClick sets.
    CIoViewPhaseSort* pView = g_pPhaseSortCompareView;
    if (!pView)
        return false;
    const T_PhaseSortCalcParam& Shown = pView->m_CalcShown;
    // Grid row 0 is the header, so row 1 is index 0 in the lists.
    const int a = iRowA - 1;
    const int b = iRowB - 1;
    const int n = int(std::min(Shown.m_aMerchs.GetSize(), Shown.m_aResults.GetSize()));
    if (a < 0 || b < 0 || a >= n || b >= n || !Shown.m_aMerchs[a] || !Shown.m_aMerchs[b])
        return false;
    const int iCol = pView->m_Grid.GetSafeHwnd() ? pView->m_Grid.GetSortColumn() : -1;
    if (iCol < 0 || iCol >= pView->m_aColumns.GetSize())
        return false;
    const int iType = pView->m_aColumns[iCol].m_eType;
    if (iType == EPHTCode)
        return ::CompareStringW(LOCALE_SYSTEM_DEFAULT, 0, Shown.m_aMerchs[a]->GetCode(), -1,
                                Shown.m_aMerchs[b]->GetCode(), -1) == CSTR_LESS_THAN;
    if (iType == EPHTName)
        return ::CompareStringW(LOCALE_SYSTEM_DEFAULT, 0, CUtilTool::GetMerchNameUseLanguage(Shown.m_aMerchs[a]), -1,
                                CUtilTool::GetMerchNameUseLanguage(Shown.m_aMerchs[b]), -1) == CSTR_LESS_THAN;
    // The sort value of a row. A zero divisor gives 0, so rows without bars sort as unchanged.
    // Rise is a fraction and amplitude a percentage, which does no harm because values are
    // compared within one column: 10 to 11 is 0.1 against other fractions.
    auto value = [iType](const T_PhaseSortCalcReslt& r) -> float {
        switch (iType) {
        case EPHTRise: return r.m_fPreClose != 0 ? (r.m_fClose - r.m_fPreClose) / r.m_fPreClose : 0.f;
        case EPHTAmplitude: return r.m_fLow != 0 ? (r.m_fHigh - r.m_fLow) / r.m_fLow * 100 : 0.f;
        case EPHTTurnover: return r.m_fTradeRate;
        case EPHTVolumeChange: return r.m_fVolumeChange5;
        case EPHTPreClose: return r.m_fPreClose;
        case EPHTHigh: return r.m_fHigh;
        case EPHTLow: return r.m_fLow;
        case EPHTClose: return r.m_fClose;
        case EPHTVolume: return r.m_fVolume;
        case EPHTAmount: return r.m_fAmount;
        case EPHTMarketRate: return r.m_fMarketRate;
        default: return 0.f;
        }
    };
    // Strictly less, so equal rows give false both ways, as a sort needs from its comparison.
    return value(Shown.m_aResults[b]) > value(Shown.m_aResults[a]);
}

void CIoViewPhaseSort::OnGridHeaderClick(CCellID& cell)
{
    if (!m_Grid.GetSafeHwnd() || !m_Grid.IsValid(cell) || cell.col < 0 || cell.col >= m_aColumns.GetSize())
        return;
    // A ranking by block needs its block to exist still; a user's own list is not in the
    // configuration and skips the test.
    if (m_iUserBlockId == -1 && !CBlockConfig::Instance()->FindBlock(m_Param.m_iBlockId))
        return;
    if (m_aColumns[cell.col].m_eType != EPHTRow) {
        g_pPhaseSortCompareView = this;
        m_Grid.SetVirtualCompare(&CIoViewPhaseSort::ComparePhaseSortRows);
        // Header sorting is switched on for this one call, so the grid does not sort by itself
        // without the comparing view being set.
        m_Grid.SetHeaderSort(TRUE);
        m_Grid.OnFixedRowClick(cell, CPoint(0, 0));
        m_Grid.SetHeaderSort(FALSE);
    } else if (m_Grid.GetSortColumn() >= 0) {
        // A click on the row number column takes the sorting off and brings back the order of the
        // list.
        m_Grid.SetSortColumn(-1);
        m_Grid.ResetVirtualOrder();
    }
    m_Grid.Refresh();
}

// Changes the main column and the order of the rows already calculated; no worker is started. A
// type outside 0 to 3 is ignored.
void CIoViewPhaseSort::SetSortType(int iType)
{
    if (iType < 0 || iType > 3)
        return;
    m_Param.m_iSortType = iType;
    BuildTitleStrings();
    ResetColumns();
    ResetGridColumns();
    if (m_Grid.GetSafeHwnd()) {
        // Relies on the main column types following EPHTRise in the enum in the order of the sort
        // types: type 0 is the rise column, type 2 the second one after it.
        const int iMain = EPHTRise + iType;
        for (int i = 0; i < int(m_aColumns.GetSize()); ++i) {
            if (m_aColumns[i].m_eType != iMain)
                continue;
            m_Grid.SetSortAscending(TRUE);
            CCellID Cell(0, i);
            OnGridHeaderClick(Cell);
            break;
        }
        m_Grid.Refresh();
    }
    if (m_hWnd)
        Invalidate();
}
