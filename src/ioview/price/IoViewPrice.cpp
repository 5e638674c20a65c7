// The quote panel's life cycle, requests, listener callbacks and XML.
#include "ioview/price/IoViewPrice.h"
#include "line5/Line5Program.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/PluginDataStore.h"
#include "commonlib/NumberFormat.h"
#include "config/ConfigManager.h"
#include "ctrlpack/FontFactory.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/price/MerchFieldReader.h"
#include "plugquote/PluginComm.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "commonlib/GmtTime.h"

#include <tinyxml.h>

// Lets MFC create the view from its runtime class, which needs the constructor without arguments.
IMPLEMENT_DYNCREATE(CIoViewPrice, CIoViewBase)

namespace {

// Futures tick data (K-line, time and sales, realtime ticks) added to the attended kinds.
constexpr int kAttendFutureTicks = 0x2E;

// Null becomes an empty string, so a missing XML attribute can be passed straight in.
CString Utf8ToWide(const char* psz)
{
    return psz ? CString(CA2W(psz, CP_UTF8)) : CString();
}

} // namespace

CIoViewPrice::CIoViewPrice() : m_PriceTab(this)
{
    m_iScreenHeight = GetSystemMetrics(SM_CYSCREEN);
    ResetTickStats();
}

CIoViewPrice::~CIoViewPrice() = default;

BEGIN_MESSAGE_MAP(CIoViewPrice, CIoViewBase)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_GETMINMAXINFO()
    ON_NOTIFY(NM_RCLICK, CIoViewPrice::kGridId, &CIoViewPrice::OnGridRClick)
    ON_NOTIFY(NM_CLICK, CIoViewPrice::kGridId, &CIoViewPrice::OnGridClick)
    ON_NOTIFY(NM_DBLCLK, CIoViewPrice::kGridId, &CIoViewPrice::OnGridDblClick)
    ON_NOTIFY(LVN_BEGINLABELEDITW, CIoViewPrice::kGridId, &CIoViewPrice::OnGridBeginLabelEdit)
END_MESSAGE_MAP()

// ---- window life ---------------------------------------------------------------------------------

int CIoViewPrice::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The center manager has to be set before the window is created. Returning -1 makes the
    // creation fail.
    if (!m_pAbsCenterManager || CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);

    LOGFONT lf{};
    // A negative height asks GDI for a character height of 20 and not a cell height.
    lf.lfHeight = -20;
    lf.lfOutPrecision = 3;
    lf.lfClipPrecision = 2;
    lf.lfQuality = 1;
    lf.lfPitchAndFamily = 34;
    const CString StrFace =
        gFontFactory.GetExistFontName(CLanguage::GetInistance().TranslateText(L"IoViewPrice_270_0", L"Arial"));
    // Copies at most LF_FACESIZE - 1 characters; the zeroed structure supplies the terminator when
    // the name is cut.
    wcsncpy(lf.lfFaceName, StrFace, LF_FACESIZE - 1);
    m_fontBig.CreateFontIndirect(&lf);

    m_TipWnd.Create(this);

    const int eType = GetMerchKind(m_pMerchXml);
    // m_eReportType changes only when the rebuild succeeds, so it stays with the grid that was
    // last built.
    if (RebuildGrid(eType))
        m_eReportType = eType;
    // Paired with the removal in OnDestroy. From here on a mark change calls OnMerchMarkChanged.
    CMarkManager::Instance().AddMerchMarkChangeListener(this);
    OnVDataRealtimePriceUpdate(m_pMerchXml);
    return 0;
}

void CIoViewPrice::OnDestroy()
{
    // Deregistered before the windows go, so no mark change reaches a view that is being torn
    // down.
    CMarkManager::Instance().RemoveMerchMarkChangeListener(this);
    if (m_TipWnd.GetSafeHwnd())
        m_TipWnd.DestroyWindow();
    CIoViewBase::OnDestroy();
}

void CIoViewPrice::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    // A new width may hold the view's fonts again: the texts start from them once more.
    if (m_iFontCap && !m_bFitting) {
        // A set cap means the fonts were reduced to fit. It is cleared and the cells rewritten,
        // with m_bFitting held meanwhile so that a size message caused by the rewriting does not
        // enter this branch again. The layout below is computed in either case.
        m_iFontCap = 0;
        m_bFitting = true;
        RewriteCells();
        m_bFitting = false;
    }
    RecalcLayout();
}

void CIoViewPrice::OnTimer(UINT_PTR nIDEvent)
{
    // A view that is not shown skips the base class's timer handling as well.
    if (!m_bShowFlag)
        return;
    if (nIDEvent == kTimerSnapshot && IsWindowVisible()) {
        if (!m_pMerchXml)
            return;
        // Notes which market was asked for. OnVDataMarketSnapshotUpdate drops the answers of
        // markets not in this list, and GetRiseFallCount sums over it. The list is filled before
        // the request so that the answer finds its market there.
        m_aSnapshotMarkets.RemoveAll();
        m_aSnapshotMarkets.Add(m_pMerchXml->GetMarketId());
        if (m_eReportType == ERTExp) {
            CMmiReqMarketSnapshot Req;
            Req.m_iMarketId = m_pMerchXml->GetMarketId();
            DoRequestViewData(Req, 0, 1);
        }
    }
    CIoViewBase::OnTimer(nIDEvent);
}

// ---- activation and title --------------------------------------------------------------------------

void CIoViewPrice::SetChildFrameTitle()
{
    CString StrTitle;
    if (const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(this))
        StrTitle = pObject->m_StrShowName;
    if (m_pMerchXml)
        StrTitle += L" " + m_pMerchXml->m_MerchInfo.m_StrMerchCnName;
    // The frame may be several parents up. The search stops at the first CMPIChildFrame, and
    // without one the title is dropped.
    for (CWnd* p = GetParent(); p; p = p->GetParent()) {
        if (auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, p)) {
            pFrame->SetChildFrameTitle(StrTitle, false);
            break;
        }
    }
}

void CIoViewPrice::OnIoViewActive()
{
    m_bActive = IsActiveInFrame();
    RequestLastIgnoredReqData();
    // Moves the keyboard focus to the grid, once its window exists.
    if (m_GridCtrl.GetSafeHwnd())
        m_GridCtrl.SetFocus();
    SetChildFrameTitle();
}

void CIoViewPrice::OnIoViewDeactive()
{
    // Repaints only if the view had been active, since otherwise its look does not change.
    if (m_bActive && GetSafeHwnd())
        Invalidate(TRUE);
    m_bActive = FALSE;
}

// ---- merchandise -----------------------------------------------------------------------------------

bool CIoViewPrice::IsFuturesMerch(const CMerch* pMerch) const
{
    // Deal statistics are kept for this one kind. IsFuturesGroupKind accepts a wider set and must
    // not be used in its place.
    return pMerch && GetMerchKind(pMerch) == ERTFuturesCn;
}

bool CIoViewPrice::IsFuturesGroupKind(int eReportType)
{
    switch (eReportType) {
    case ERTFuturesCn:
    case ERTMony:
    case ERTFuturesForeign:
    case ERTFutureRelaMonth:
    case ERTFutureSpot:
    case ERTFutureGold:
        return true;
    default:
        return false;
    }
}

// Membership in the configured list is what counts here; GetShowBuySellLevels gives the number of
// levels.
bool CIoViewPrice::IsShowBuySellMarket(int iMarketId)
{
    for (const T_BuySellMarket* p : CConfigManager::Instance()->GetBuySellMarkets())
        if (p && p->m_iMarketId == iMarketId)
            return true;
    return false;
}

// The first entry for the market wins, and a market without an entry gets one level.
int CIoViewPrice::GetShowBuySellLevels(int iMarketId)
{
    for (const T_BuySellMarket* p : CConfigManager::Instance()->GetBuySellMarkets())
        if (p && p->m_iMarketId == iMarketId)
            return p->m_iLevels;
    return 1;
}

bool CIoViewPrice::IsSpecialCodeMerch() const
{
    if (!m_pMerchXml)
        return false;
    // Whole codes are compared, not prefixes: "BCK" matches, "BCK1" does not.
    static const wchar_t* const s_aCodes[] = {L"BCK", L"BCO", L"BSC", L"BRBW", L"BRC"};
    for (const wchar_t* psz : s_aCodes)
        if (m_pMerchXml->GetCode() == psz)
            return true;
    return false;
}

bool CIoViewPrice::IsBuySellBoxKind() const
{
    if (!m_pMerchXml)
        return false;
    const int eType = GetMerchKind(m_pMerchXml);
    return eType == ERTMony || eType == ERTFutureSpot;
}

// Switches the view to another merchandise. A null or unchanged one is ignored, so a failed lookup
// in FromXml leaves the present merchandise in place. The steps below depend on their order: the
// member is set first because the later calls read it, and the old statistics go before new ones
// are built.
void CIoViewPrice::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    if (!pMerch || pMerch == m_pMerchXml)
        return;
    CMerch* pOld = m_pMerchXml;
    m_pMerchXml = pMerch;
    (void)StrMerchCode;  // the merchandise carries its own code

    m_bShowBuySellCustom = IsShowBuySellMarket(iMarketId) ? 1 : 0;
    m_iBuySellLevels = GetShowBuySellLevels(iMarketId);

    // Entry 0 is the viewed merchandise itself. RequestViewData relies on this and starts at 1
    // when it adds the others.
    m_aSmartAttendMerchs.RemoveAll();
    CSmartAttendMerch Attend;
    Attend.m_pMerch = pMerch;
    Attend.m_iDataServiceTypes = 1;
    m_aSmartAttendMerchs.Add(Attend);

    InitTradingDayInfo();
    // The totals and the kept deals belong to the previous merchandise.
    if (IsFuturesMerch(pMerch))
        ResetTickStats();
    m_aRelatedMerchs.RemoveAll();
    RefreshTabData();

    const int eType = GetMerchKind(pMerch);
    if (RebuildGrid(eType))
        m_eReportType = eType;
    // Only an index view of this kind polls snapshots. Setting the timer again with the same id
    // replaces the running one, so a change from index to index leaves a single timer.
    if (m_eReportType == ERTExp) {
        if (GetSafeHwnd())
            SetTimer(kTimerSnapshot, kTimerSnapshotMs, nullptr);
        // Emptied so that a late snapshot is not taken until the timer has asked for the new
        // market. The counts show 0 in the meantime.
        m_aSnapshotMarkets.RemoveAll();
        UpdateRiseFallCount(0, 0);
    } else if (GetSafeHwnd()) {
        KillTimer(kTimerSnapshot);
    }

    // The cells are filled from the data already at hand, without waiting for a reply.
    OnVDataRealtimePriceUpdate(pMerch);
    if (IsFuturesMerch(pMerch) && IsShowFutureCnTick())
        BuildTickStats();

    RecalcLayout();
    if (m_TipWnd.GetSafeHwnd())
        m_TipWnd.ShowWindow(SW_HIDE);

    // The frame is told to lay out again only when the kind differs or there was no merchandise
    // before. A change from one contract to another of the same kind leaves the frame alone.
    if (!(pOld && GetMerchKind(pOld) == eType)) {
        for (CWnd* p = GetParent(); p; p = p->GetParent()) {
            if (auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, p)) {
                pFrame->OnChildLayoutChanged();
                break;
            }
        }
    }
}

void CIoViewPrice::InitTradingDayInfo()
{
    if (!m_pMerchXml || !m_pAbsCenterManager)
        return;
    CMarketIOCTimeInfo Info;
    if (!m_pMerchXml->m_Market.GetRecentTradingDay(m_pAbsCenterManager->GetServerTime(), Info, m_pMerchXml, 0))
        return;
    // Set ties the info to the merchandise and its day; the previous price and open interest are
    // worked out after that.
    m_TrendTradingDayInfo.Set(m_pMerchXml, Info);
    m_TrendTradingDayInfo.RecalcPrice(*m_pMerchXml);
    m_TrendTradingDayInfo.RecalcHold(*m_pMerchXml);
}

// ---- requests ----------------------------------------------------------------------------------------

void CIoViewPrice::RequestViewData()
{
    // A hidden view asks for nothing, nor does one without a merchandise.
    if (!GetSafeHwnd() || !IsWindowVisible() || !m_pMerchXml || !m_pAbsCenterManager)
        return;
    const int iMarketId = m_pMerchXml->GetMarketId();

    CMmiReqRealtimePrice ReqPrice;
    ReqPrice.m_iMarketId = iMarketId;
    ReqPrice.m_StrMerchCode = m_pMerchXml->GetCode();
    // Starts at 1 because the request already names the viewed merchandise. The others travel in
    // the same request.
    for (int i = 1; i < m_aSmartAttendMerchs.GetSize(); ++i) {
        if (CMerch* p = m_aSmartAttendMerchs[i].m_pMerch)
            ReqPrice.m_aMerchMore.Add(p->GetKey());
    }
    DoRequestViewData(ReqPrice, 0, 1);

    CMmiReqPublicFile ReqFile;
    ReqFile.m_iMarketId = iMarketId;
    ReqFile.m_StrMerchCode = m_pMerchXml->GetCode();
    ReqFile.m_ePublicFileType = EPFTF10;
    DoRequestViewData(ReqFile, 0, 1);

    if (IsLine5Program() && IsGeneralByIndexMarket(iMarketId)) {
        // krvnmain asks the merchandise's own general figures; the push stays the market's.
        CMmiReqGeneralNormalByIndex ReqGeneral;
        ReqGeneral.m_iMarketId = iMarketId;
        ReqGeneral.m_StrMerchCode = m_pMerchXml->GetCode();
        DoRequestViewData(ReqGeneral, 0, 1);
        CMmiReqAddPushGeneralNormal ReqPush;
        ReqPush.m_iMarketId = iMarketId + 1;
        DoRequestViewData(ReqPush, 0, 1);
    } else if (!IsLine5Program() && (iMarketId == 0 || iMarketId == 1000)) {
        // Both requests use the market number plus one: 0 asks for 1, and 1000 asks for 1001.
        CMmiReqGeneralNormal ReqGeneral;
        ReqGeneral.m_iMarketId = iMarketId + 1;
        DoRequestViewData(ReqGeneral, 0, 1);
        CMmiReqAddPushGeneralNormal ReqPush;
        ReqPush.m_iMarketId = iMarketId + 1;
        DoRequestViewData(ReqPush, 0, 1);
    }

    if (IsFuturesMerch(m_pMerchXml) && IsShowFutureCnTick())
        RequestFutureTickData();
}

// Asks for the day bars, the deals of the session and the realtime ticks. The bars give the
// previous open interest, which classifies the first deal of the day. The replies come back
// through OnVDataMerchKLineUpdate and OnVDataMerchTimeSalesUpdate in no fixed order.
void CIoViewPrice::RequestFutureTickData()
{
    if (!m_pMerchXml || !m_pAbsCenterManager)
        return;
    CMarketIOCTimeInfo Info;
    if (!m_pMerchXml->m_Market.GetRecentTradingDay(m_pAbsCenterManager->GetServerTime(), Info, m_pMerchXml, 0))
        return;

    CMmiReqMerchKLine ReqKLine;
    ReqKLine.m_iMarketId = m_pMerchXml->GetMarketId();
    ReqKLine.m_StrMerchCode = m_pMerchXml->GetCode();
    ReqKLine.m_eKLineTypeBase = EKTBDay;
    ReqKLine.m_eReqTimeType = ERTYFrontCount;
    CGmtTime Day = m_TrendTradingDayInfo.GetTimeInfo().m_TimeTradingDay;
    SaveDay(Day);
    ReqKLine.m_TimeSpecify = Day;
    ReqKLine.m_iFrontCount = 2;
    DoRequestViewData(ReqKLine, 0, 1);

    CMmiReqMerchTimeSales ReqSales;
    ReqSales.m_iMarketId = m_pMerchXml->GetMarketId();
    ReqSales.m_StrMerchCode = m_pMerchXml->GetCode();
    ReqSales.m_eReqTimeType = ERTYSpecifyTime;
    // The session's open and close come from the same lookup that GetTickWindow uses to cut the
    // window.
    ReqSales.m_TimeStart = Info.m_TimeOpen;
    ReqSales.m_TimeEnd = Info.m_TimeClose;
    DoRequestViewData(ReqSales, 0, 1);

    CMmiReqRealtimeTick ReqTick;
    ReqTick.m_iMarketId = m_pMerchXml->GetMarketId();
    ReqTick.m_StrMerchCode = m_pMerchXml->GetCode();
    DoRequestViewData(ReqTick, 0, 1);

    for (int i = 0; i < m_aSmartAttendMerchs.GetSize(); ++i) {
        if (m_aSmartAttendMerchs[i].m_pMerch == m_pMerchXml) {
            // Added with OR, so the service type set in OnVDataMerchChanged is kept, and repeating
            // the request changes nothing.
            m_aSmartAttendMerchs[i].m_iDataServiceTypes |= kAttendFutureTicks;
            break;
        }
    }
}

// ---- listener callbacks --------------------------------------------------------------------------

void CIoViewPrice::OnVDataMarketSnapshotUpdate(int iMarketId)
{
    if (!m_pMerchXml || iMarketId != m_pMerchXml->GetMarketId())
        return;
    bool bAsked = false;
    for (int i = 0; i < m_aSnapshotMarkets.GetSize(); ++i)
        bAsked = bAsked || m_aSnapshotMarkets[i] == iMarketId;
    // An update for a market that the timer has not asked for is ignored, even if it is the viewed
    // one.
    if (bAsked)
        UpdateRiseFallCount(GetRiseFallCount(true), GetRiseFallCount(false));
}

void CIoViewPrice::OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType ePublicFileType)
{
    // Finance data can change figures in the price grid, so its arrival runs the normal price
    // update.
    if (ePublicFileType == EPFTF10 && pMerch && pMerch->m_pFinanceData)
        OnVDataRealtimePriceUpdate(pMerch);
}

void CIoViewPrice::OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD)
{
    // Runs only while the previous open interest is still 0. Once it is known, later bars are
    // ignored and the totals are not rebuilt.
    if (!pMerch || pMerch != m_pMerchXml || !IsFuturesMerch(pMerch) || m_TrendTradingDayInfo.GetPrevHold() != 0)
        return;
    const float fBefore = m_TrendTradingDayInfo.GetPrevHold();
    m_TrendTradingDayInfo.RecalcHold(*pMerch);
    m_TrendTradingDayInfo.RecalcPrice(*pMerch);
    if (m_TrendTradingDayInfo.GetPrevHold() != fBefore) {
        // Deals counted so far took 0 as the open interest before the first one. Without the reset
        // the rebuild would resume after them and keep that first result; the call below counts
        // the window anew.
        ResetTickStats();
        OnVDataMerchTimeSalesUpdate(pMerch, 0);
    }
}

void CIoViewPrice::OnVDataMerchTimeSalesUpdate(CMerch* pMerch, DWORD)
{
    if (!pMerch || pMerch != m_pMerchXml || !IsFuturesMerch(pMerch) || !IsShowFutureCnTick())
        return;
    // The figures are drawn only when the build reports that they changed or were reset.
    if (BuildTickStats())
        ShowTickStats(1);
}

// Empty here: the general figures reach the grid through OnVDataPluginResp.
void CIoViewPrice::OnVDataGeneralNormalUpdate(CMerch*)
{
}

void CIoViewPrice::OnVDataMerchAuctionUpdate(CMerch* pMerch)
{
    if (pMerch && pMerch == m_pMerchXml)
        OnVDataRealtimePriceUpdate(pMerch);
}

void CIoViewPrice::OnVDataForceUpdate()
{
    // The trading day may have been unknown when the merchandise was set. It is tried again before
    // the requests, as RequestFutureTickData takes its day from this info.
    if (!m_TrendTradingDayInfo.m_bInit)
        InitTradingDayInfo();
    RequestViewData();
}

void CIoViewPrice::OnVDataPluginResp(const CMmiQuotePluginBase* pResp)
{
    if (!pResp)
        return;
    const int iType = pResp->GetCommType();
    // The response is only a signal; the counts themselves are read again by GetRiseFallCount.
    if (iType == EPCTRespGeneralNormal || iType == EPCTRespGeneralNormalPush)
        UpdateRiseFallCount(GetRiseFallCount(true), GetRiseFallCount(false));
}

// ---- rising and falling members of an index -------------------------------------------------------

int CIoViewPrice::GetRiseFallCount(bool bRise)
{
    // Markets 0 and 1000 read the newest stored record for the viewed code. Other markets add up
    // the snapshots of the markets asked for.
    if (!m_pMerchXml || !m_pAbsCenterManager)
        return 0;
    const int iMarketId = m_pMerchXml->GetMarketId();
    if (iMarketId == 0 || iMarketId == 1000) {
        // The exchange's general figures are kept under its benchmark index.
        const CPluginDataStore* pStore = m_pAbsCenterManager->GetPluginDataStore();
        const std::vector<T_GeneralNormal>* pRecords =
            pStore ? pStore->GetGeneralNormal(iMarketId, m_pMerchXml->GetCode()) : nullptr;
        if (!pRecords || pRecords->empty())
            return 0;
        return bRise ? pRecords->back().m_iRiseCount : pRecords->back().m_iFallCount;
    }
    int iCount = 0;
    CMerchManager* pManager = m_pAbsCenterManager->GetMerchManager();
    for (int i = 0; pManager && i < m_aSnapshotMarkets.GetSize(); ++i) {
        CMarket* pMarket = pManager->FindMarket(int(m_aSnapshotMarkets[i]));
        if (!pMarket || !pMarket->m_MarketSnapshotInfo.IsValid())
            continue;
        const int n = bRise ? pMarket->m_MarketSnapshotInfo.m_iRiseCount : pMarket->m_MarketSnapshotInfo.m_iFallCount;
        // A count of -1 is left out: 1200 and -1 add up to 1200, not 1199.
        if (n != -1)
            iCount += n;
    }
    return iCount;
}

void CIoViewPrice::UpdateRiseFallCount(int iRise, int iFall)
{
    const int eType = GetMerchKind(m_pMerchXml);
    if (eType != ERTExp && eType != ERTExpForeign)
        return;
    // The related merchandise take rows above the counts. With two of them the counts go to rows
    // 11 and 12, so the grid needs at least 13 rows.
    const int iOffset = int(m_aRelatedMerchs.GetSize());
    if (!m_GridCtrl.GetSafeHwnd() || m_GridCtrl.GetRowCount() <= 10 + iOffset)
        return;
    const struct {
        int row;
        int count;
        // The first reference lies below any count from 0 up, the second above any count under
        // 10000, so the two cells compare in opposite directions.
        double reference;
    } cells[] = {{9 + iOffset, iRise, -1000}, {10 + iOffset, iFall, 10000}};
    for (const auto& c : cells) {
        // The cell is fetched after its type is set, so the pointer is to the cell of the new
        // class.
        m_GridCtrl.SetCellType(c.row, 1, RUNTIME_CLASS(CGridCellSymbol));
        auto* pCell = dynamic_cast<CGridCellSymbol*>(m_GridCtrl.GetCell(c.row, 1));
        if (!pCell)
            continue;
        pCell->SetShowSymbol(0);
        pCell->SetFormat(0x826);
        pCell->SetText(Float2SymbolString(c.count, c.reference, 0, false, true, false, false));
    }
    KeepCellsFitting();
    // While redrawing is locked, the texts are set but not painted here.
    if (!m_bLockRedraw)
        m_GridCtrl.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---- notifications ----------------------------------------------------------------------------------

bool CIoViewPrice::UiNotifyUpdate()
{
    // Both grids must exist. The titles are written again first, then the values.
    if (m_GridCtrl.GetSafeHwnd() && m_GridCtrlExtra.GetSafeHwnd()) {
        InitGridTitles();
        OnVDataRealtimePriceUpdate(m_pMerchXml);
        m_GridCtrl.Refresh();
    }
    RefreshTabView();
    return false;
}

void CIoViewPrice::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    // The grid is built anew with the new skin, after the base class has handled it, and then
    // needs its values again.
    RebuildGrid(GetMerchKind(m_pMerchXml));
    OnVDataRealtimePriceUpdate(m_pMerchXml);
}

void CIoViewPrice::OnMerchMarkChanged(long, const CString&, const T_MarkData&)
{
    RefreshTabData();
}

// ---- the tab strip: every call to it is here --------------------------------------------------------

bool CIoViewPrice::CreateTabStrip()
{
    // On failure the view has no tab window; HasTabStripWindow tells this to the layout code.
    if (!m_PriceTab.Create(L"60000", SS_NOTIFY, CRect(), this, kTabStripId))
        return false;
    m_PriceTab.ShowWindow(SW_SHOW);
    return true;
}

void CIoViewPrice::RefreshTabData()
{
    m_PriceTab.RefreshData();
}

void CIoViewPrice::RefreshTabView()
{
    m_PriceTab.RefreshTab();
}

bool CIoViewPrice::HasTabStripWindow() const
{
    return m_PriceTab.GetSafeHwnd() != nullptr;
}

void CIoViewPrice::MoveTabStrip(const CRect& rc)
{
    // Does nothing until the strip's window exists, so an early layout is harmless.
    if (m_PriceTab.GetSafeHwnd())
        m_PriceTab.MoveWindow(&rc, TRUE);
}

// ---- report fields --------------------------------------------------------------------------------

bool CIoViewPrice::ReadField(CMerch* pMerch, int iFieldId, float& fValue)
{
    if (!pMerch)
        return false;
    T_MerchFieldReader Reader(pMerch);
    const T_MerchFieldValue* pValue = Reader.GetField(iFieldId);
    // Integers and texts count as unread. On false, fValue keeps what the caller put there.
    if (!pValue->IsFloat())
        return false;
    pValue->GetFloat(&fValue);
    return true;
}

// ---- XML ---------------------------------------------------------------------------------------------

CString CIoViewPrice::ToXml()
{
    // The texts go through the XML library so that names holding &, < or " stay readable.
    TiXmlElement Element(GetXmlElementValue());
    auto Utf8 = [](const CString& s) { return std::string(CT2A(s, CP_UTF8)); };
    Element.SetAttribute(GetXmlElementAttrIoViewType(), Utf8(GetIoViewXmlName()).c_str());
    Element.SetAttribute(GetXmlElementAttrShowTabName(), Utf8(m_StrTabName).c_str());
    Element.SetAttribute(GetXmlElementAttrShowTabTradName(), Utf8(m_StrTabTradName).c_str());
    // The temporary UTF-8 string lives until the end of the statement, and TinyXML copies it.
    Element.SetAttribute(GetXmlElementAttrMerchCode(), m_pMerchXml ? Utf8(m_pMerchXml->GetCode()).c_str() : "");
    Element.SetAttribute(GetXmlElementAttrMarketId(), m_pMerchXml ? m_pMerchXml->GetMarketId() : -1);
    // The colour and font overrides come as attribute text; read back into the element.
    const std::string StrOverrides = Utf8(L"<x " + SaveColorsToXml() + L" " + SaveFontsToXml() + L"/>");
    TiXmlDocument Doc;
    Doc.Parse(StrOverrides.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (const TiXmlElement* pOver = Doc.RootElement()) {
        for (const TiXmlAttribute* a = pOver->FirstAttribute(); a; a = a->Next())
            Element.SetAttribute(a->Name(), a->Value());
    }
    TiXmlPrinter Printer;
    Element.Accept(&Printer);
    CString StrXml = Utf8ToWide(Printer.CStr());
    // An element with an explicit closing tag, as the page files hold it.
    if (StrXml.Right(3) == L"/>\n")
        StrXml = StrXml.Left(StrXml.GetLength() - 3) + L">\n";
    else if (StrXml.Right(2) == L"/>")
        StrXml = StrXml.Left(StrXml.GetLength() - 2) + L">\n";
    StrXml += L"</" + CString(GetXmlElementValue()) + L">\n";
    return StrXml;
}

CString CIoViewPrice::GetDefaultXML()
{
    // An empty code and market -1, the same market that ToXml writes without a merchandise. The
    // CString temporaries live until Format returns, so the pointers stay valid for the call.
    CString Str;
    Str.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%s\" >\n", CString(GetXmlElementValue()).GetString(),
               CString(GetXmlElementAttrIoViewType()).GetString(), GetIoViewXmlName().GetString(),
               CString(GetXmlElementAttrMerchCode()).GetString(), L"", CString(GetXmlElementAttrMarketId()).GetString(),
               L"-1");
    Str += L"</" + CString(GetXmlElementValue()) + L">\n";
    return Str;
}

bool CIoViewPrice::FromXml(TiXmlElement* pElement)
{
    // Fonts, colours and row height are handled before the element is checked, so a call that
    // returns false may already have changed them. The row height comes last because it follows
    // the fonts.
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);
    SetGridRowHeight();
    if (!pElement || strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || Utf8ToWide(pszType) != GetIoViewXmlName())
        return false;
    // An absent tab name keeps the present one, while an empty attribute clears it.
    if (const char* p = pElement->Attribute(GetXmlElementAttrShowTabName()))
        m_StrTabName = Utf8ToWide(p);
    if (const char* p = pElement->Attribute(GetXmlElementAttrShowTabTradName()))
        m_StrTabTradName = Utf8ToWide(p);
    const char* pszMarket = pElement->Attribute(GetXmlElementAttrMarketId());
    const int iMarketId = pszMarket ? atoi(pszMarket) : -1;
    const CString StrCode = Utf8ToWide(pElement->Attribute(GetXmlElementAttrMerchCode()));
    CMerch* pMerch = nullptr;
    if (m_pAbsCenterManager && m_pAbsCenterManager->GetMerchManager())
        m_pAbsCenterManager->GetMerchManager()->FindMerch(StrCode, iMarketId, pMerch);
    // An unknown merchandise arrives here as null and is ignored, and the result is still true:
    // the element was understood.
    OnVDataMerchChanged(iMarketId, StrCode, pMerch);
    return true;
}
