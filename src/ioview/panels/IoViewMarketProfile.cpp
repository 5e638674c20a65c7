/*
 * Shows one stock's deals of a trading day as rows of price, volume and period letters. Choosing a
 * stock clears the old profile and requests price, spread table and deals; the replies are paged
 * back to the open, cut to the day in m_aTicks and submitted to m_Worker. The worker computes on
 * its own thread and posts back to OnCalcUpdate, which swaps the cells into m_mapProfile, lays out
 * the rows and repaints. m_eCalcState, touched on the UI side only, decides what OnPaint shows and
 * whether pushed deals count. A calculation needs both deals and a price interval, which may
 * arrive in either order, so each arrival tries to start it.
 */
#include "ioview/panels/IoViewMarketProfile.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "common/BindKeySpiritEdit.h"
#include "commonlib/HotKey.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/settings/DlgMarketProfile.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/chart/MarketProfileGrid.h"
#include "plotcore/MemDCEx.h"
#include "quotemodel/Language.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/UtilTool.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The worker's side of a calculation: progress for the view's text and the generation's stop.
class CMpObserver : public CTickProfile::IObserver {
public:
    CMpObserver(const mprofile::CCalcStop& stop, std::atomic<int>& mark, std::atomic<int>& total)
        : m_Stop(stop), m_Mark(mark), m_Total(total) {}
    bool IsCancelled() const override { return m_Stop.IsCancelled(); }
    // Both counters are stored before the stop's Progress is called, so whatever that call sets
    // off can already read the new numbers.
    void Progress(int iDone, int iTotal) override
    {
        m_Total.store(iTotal);
        m_Mark.store(iDone);
        m_Stop.Progress();
    }

private:
    // These are references to the caller's stop and the view's counters: an observer must not
    // outlive the worker step it was made for.
    const mprofile::CCalcStop& m_Stop;
    std::atomic<int>& m_Mark;
    std::atomic<int>& m_Total;
};

constexpr DWORD kMpAttendKinds = EDSTPrice | EDSTTick | EDSTTimeSale;
constexpr COLORREF kMpRowsBack = RGB(198, 223, 255);
constexpr COLORREF kMpValueArea = RGB(166, 223, 204);
constexpr COLORREF kMpBar = RGB(148, 207, 255);
constexpr COLORREF kMpGrey = RGB(128, 128, 128);

}  // namespace

IMPLEMENT_DYNCREATE(CIoViewMarketProfile, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewMarketProfile, CIoViewBase)
    ON_WM_PAINT()
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_MESSAGE(mprofile::kMsgCalcUpdate, &CIoViewMarketProfile::OnCalcUpdate)
    ON_MESSAGE(mprofile::kMsgCalcEnableSettings, &CIoViewMarketProfile::OnCalcEnableSettings)
    ON_MESSAGE(CIoViewMarketProfile::UM_SearchButton, &CIoViewMarketProfile::OnSearchButtonClicked)
    ON_MESSAGE(CIoViewMarketProfile::UM_HotKeySelected, &CIoViewMarketProfile::OnKeyboardResult)
    ON_MESSAGE(CIoViewMarketProfile::UM_KeyboardSpiritClosed, &CIoViewMarketProfile::OnKeyboardTargetEnd)
    ON_EN_CHANGE(CIoViewMarketProfile::kSearchId, &CIoViewMarketProfile::OnSearchEditChange)
END_MESSAGE_MAP()

CIoViewMarketProfile::CIoViewMarketProfile()
    : m_Worker("MarketProfile", [this](T_TickProfileJob& job, T_TickProfileResult& out, const mprofile::CCalcStop& stop) {
          // Worker thread: only m_Work, the job and the progress counters are touched here.
          CMpObserver obs(stop, m_iProgressMark, m_iProgressTotal);
          m_iProgressMark.store(0);
          const bool bOk = m_Work.Step(job, out, &obs);
          // A total of zero makes OnPaint fall back to the plain "Calculating..." text, so old
          // numbers do not linger between the end of the step and the arrival of its result.
          m_iProgressMark.store(0);
          m_iProgressTotal.store(0);
          return bOk;
      })
{
    LoadSearchBoxFace();
}

CIoViewMarketProfile::~CIoViewMarketProfile()
{
    // The worker's function captures this view and works on its members, so the worker is stopped
    // first, while they still exist. The notify window goes before that, which keeps a last step
    // from posting to it.
    m_Worker.SetNotifyWindow(nullptr);
    m_Worker.Stop();
    // A dialog still up tells this view of its end now, not from the base's destruction.
    if (m_pDlgSetting && m_pDlgSetting->GetSafeHwnd())
        m_pDlgSetting->DestroyWindow();
    RegisterHotKeyTarget(0, EHKTCount);
}

// ---- window ----------------------------------------------------------------------------------

int CIoViewMarketProfile::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);
    // SubmitFullJob makes its own letters when this list is empty, so a stock set before the
    // window exists can still be calculated.
    mprofile::InitPeriodLetters(m_aPeriodLetters, false);
    CreateSettingDialog();
    // If the box cannot be created the view goes on without it; that is why the other methods test
    // m_Search.m_hWnd first. m_RectSearch gets its real value from LayoutSearchBox on sizing.
    if (m_Search.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_MULTILINE, m_RectSearch, this, kSearchId)) {
        if (m_pSearchImage)
            m_Search.SetImage(m_pSearchImage.get(), FALSE);
        m_Search.SetButtonClickedMessageId(UM_SearchButton);
        m_Search.SetOwnerWnd(this);
        m_Search.SetTipText(CLanguage::GetInistance().TranslateText(L"Search_Edit", L"股票名称/代码/首字母"));
        m_Search.SetTipColor(RGB(137, 142, 148));
        if (CSkinManager::HasInstance())
            m_Search.SetBkColor(CSkinManager::Ins()->GetOneColor(47));
        // The box gets a font of its own, copied from the view's. Windows does not copy a font
        // given to a control, so it has to be a member that lives as long as the box uses it.
        LOGFONT lf{};
        if (CFont* pFont = GetIoViewFontObject(ESFNormal); pFont && pFont->GetLogFont(&lf) && m_FontSearch.CreateFontIndirect(&lf))
            m_Search.SetFont(&m_FontSearch);
    }
    ChangeFontToBold(TRUE);
    // The window is set before the start, so that even the first result has somewhere to go.
    m_Worker.SetNotifyWindow(m_hWnd);
    m_Worker.Start();
    return 0;
}

void CIoViewMarketProfile::OnDestroy()
{
    // The worker posts to this window only: from here on its messages have nowhere to go.
    m_Worker.SetNotifyWindow(nullptr);
    RegisterHotKeyTarget(0, EHKTCount);  // while the window is still there to compare
    CIoViewBase::OnDestroy();
}

void CIoViewMarketProfile::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    LayoutSearchBox();
    LayoutSettingDialog();
    // Unforced, so a size message that changes neither the client area nor the number of rows
    // leaves the layout and the scroll position alone.
    LayoutRows(false);
}

void CIoViewMarketProfile::OnTimer(UINT_PTR nIDEvent)
{
    CIoViewBase::OnTimer(nIDEvent);
}

BOOL CIoViewMarketProfile::OnEraseBkgnd(CDC*)
{
    // OnPaint covers the client area from a memory bitmap, so erasing first would only add
    // flicker.
    return FALSE;
}

void CIoViewMarketProfile::LoadSearchBoxFace()
{
    m_pSearchImage.reset();
    if (!CSkinManager::HasInstance())
        return;
    CString StrPath;
    if (CSkinManager::Ins()->GetImagePath(109, StrPath) && !StrPath.IsEmpty()) {
        m_pSearchImage.reset(Gdiplus::Bitmap::FromFile(StrPath.GetString(), FALSE));
        // GDI+ hands back a bitmap object even for a file it could not read; the status tells. A
        // failed image is dropped, so that a non-null m_pSearchImage means a usable one.
        if (m_pSearchImage && m_pSearchImage->GetLastStatus() != Gdiplus::Ok)
            m_pSearchImage.reset();
    }
    m_clrBk = CSkinManager::Ins()->GetOneColor(9);
}

void CIoViewMarketProfile::LayoutSearchBox()
{
    if (!m_Search.m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    // Centred by halving the width left over: a client 300 wider than the box puts it 150 from the
    // left. In a client narrower than the box the result is negative and the box sticks out on
    // both sides.
    m_RectSearch.left = rc.left + (rc.Width() - kSearchWidth) / 2;
    m_RectSearch.right = m_RectSearch.left + kSearchWidth;
    m_RectSearch.top = rc.top + kSearchTop;
    m_RectSearch.bottom = m_RectSearch.top + kSearchHeight;
    m_Search.SetEditArea(30, 0, 15, 0, m_RectSearch.Width() - 2, m_RectSearch.Height() - 2);
    m_Search.MoveWindow(m_RectSearch);
}

// ---- settings dialog -------------------------------------------------------------------------

void CIoViewMarketProfile::CreateSettingDialog()
{
    const CString StrInfo = m_pMerchXml ? CUtilTool::GetMerchNameUseLanguage(m_pMerchXml, 0) : CString();
    if (CDlgMarketProfile::CreateStrip(m_pDlgSetting, this, this, CDlgMarketProfile::kModeTickProfile,
                                       m_Settings.m_iPeriod, m_Settings.m_fInterval, m_Settings.m_iPercent, StrInfo) &&
        m_hWnd)
        LayoutSettingDialog();
}

void CIoViewMarketProfile::LayoutSettingDialog()
{
    if (!m_pDlgSetting || !m_pDlgSetting->GetSafeHwnd())
        return;
    CRect rc, rcDlg;
    GetClientRect(&rc);
    m_pDlgSetting->GetWindowRect(&rcDlg);
    // The strip takes the full width but keeps its own height. The offset of 30 goes together with
    // the 45 in GetRowsTop: the rows start 15 pixels below the strip, so change both or neither.
    m_pDlgSetting->MoveWindow(rc.left, rc.top + kSearchHeight + 30, rc.Width(), rcDlg.Height());
}

int CIoViewMarketProfile::GetDialogHeight() const
{
    // With no dialog the rows still keep a gap of 20 in its place.
    if (!m_pDlgSetting || !m_pDlgSetting->GetSafeHwnd())
        return 20;
    CRect rc;
    m_pDlgSetting->GetClientRect(&rc);
    return rc.Height();
}

void CIoViewMarketProfile::ShowIntervalInDialog()
{
    if (m_pDlgSetting && m_pDlgSetting->GetSafeHwnd())
        m_pDlgSetting->SetPriceInterval(m_Settings.m_fInterval);
}

LRESULT CIoViewMarketProfile::OnCalcEnableSettings(WPARAM wParam, LPARAM)
{
    if (!m_pDlgSetting || !m_pDlgSetting->GetSafeHwnd())
        return 0;
    m_pDlgSetting->EnableWindow(wParam ? TRUE : FALSE);
    return 1;
}

float CIoViewMarketProfile::GetMinPriceStep()
{
    // The result has three meanings: 0 when there is no stock or no price yet, -0.1 when there is
    // no centre to ask, otherwise the smaller of the step above the buy price and the step below
    // the sell price. With steps of 0.05 and 0.01 it is 0.01. A caller has to test for a positive
    // value before using it as a step.
    CMerch* pMerch = m_pMerchXml;
    if (!pMerch || !pMerch->m_pRealtimePrice)
        return 0;
    if (!m_pAbsCenterManager)
        return -0.1f;
    const CRealtimePrice& rp = *pMerch->m_pRealtimePrice;
    const float fUp = m_pAbsCenterManager->GetSpreadStep(pMerch->GetMarketId(), 0, rp.GetBuyPrice(), TRUE);
    const float fDown = m_pAbsCenterManager->GetSpreadStep(pMerch->GetMarketId(), 0, rp.GetSellPrice(), FALSE);
    return std::min(fUp, fDown);
}

void CIoViewMarketProfile::OnPriceIntervalChange(float fInterval)
{
    // An unchanged or refused interval leaves the running calculation and the rows untouched. An
    // accepted one recalculates from the deals kept in m_aTicks, without a new request.
    // ClearProfile has to come first: it starts a new generation, and called after the submit it
    // would discard the job just given.
    if (fInterval == m_Settings.m_fInterval || !m_Settings.SetInterval(fInterval))
        return;
    ClearProfile();
    SubmitFullJob();
}

void CIoViewMarketProfile::OnCycleChange(int iMinutes)
{
    // The period goes into the job's input, so like the interval it needs a full recalculation of
    // the kept deals.
    if (iMinutes == m_Settings.m_iPeriod || !m_Settings.SetPeriod(iMinutes))
        return;
    ClearProfile();
    SubmitFullJob();
}

void CIoViewMarketProfile::OnVolumeRangeChange(int iPercent)
{
    // The percentage is used only while painting, where the value area is worked out from the
    // finished rows; a repaint is enough and the worker is not involved.
    if (m_Settings.SetPercent(iPercent) && m_hWnd)
        Invalidate();
}

// ---- price interval --------------------------------------------------------------------------

bool CIoViewMarketProfile::EnsurePriceInterval()
{
    // Finds an interval once and then keeps it. The first source is the smaller spread step around
    // the current prices; if either step is 0 the minimum is 0 and the second source, the day's
    // price range, is tried. Price and spread table arrive separately, so this is called on each
    // of them until one succeeds.
    if (m_Settings.HasInterval())
        return true;
    CMerch* pMerch = m_pMerchXml;
    if (!pMerch || !pMerch->m_pRealtimePrice)
        return false;
    if (m_pAbsCenterManager) {
        const CRealtimePrice& rp = *pMerch->m_pRealtimePrice;
        const float fUp = m_pAbsCenterManager->GetSpreadStep(pMerch->GetMarketId(), 0, rp.GetBuyPrice(), TRUE);
        const float fDown = m_pAbsCenterManager->GetSpreadStep(pMerch->GetMarketId(), 0, rp.GetSellPrice(), FALSE);
        const float fStep = std::min(fUp, fDown);
        if (fStep > 0 && m_Settings.SetInterval(fStep)) {
            ShowIntervalInDialog();
            // Deals that came before the interval have been waiting in m_aTicks; this starts the
            // calculation that SubmitFullJob had to put off.
            if (m_eCalcState == ECSWaitingInterval)
                SubmitFullJob();
            return true;
        }
    }
    CalcDefaultPriceInterval();
    if (!m_Settings.HasInterval())
        return false;
    if (m_eCalcState == ECSWaitingInterval)
        SubmitFullJob();
    return m_pDlgSetting != nullptr;
}

void CIoViewMarketProfile::CalcDefaultPriceInterval()
{
    CMerch* pMerch = m_pMerchXml;
    if (!pMerch || m_Settings.HasInterval())
        return;
    const E_ReportType eKind = GetMerchKind(pMerch);
    float fHigh = 0, fLow = 0;
    if (CMerchKLineNode* pDays = pMerch->FindMerchKLineNode(EKTBDay); pDays && pDays->m_KLines.GetSize() > 1) {
        // The bar before the newest is used, so two bars are the minimum: with 250 bars it is
        // index 248, with 2 it is index 0.
        const CKLine& k = pDays->m_KLines[pDays->m_KLines.GetSize() - 2];
        fHigh = k.m_fPriceHigh;
        fLow = k.m_fPriceLow;
    }
    // If either end is missing both are replaced, so the range does not mix the high of one day
    // with the low of another.
    if ((fHigh == 0 || fLow == 0) && pMerch->m_pRealtimePrice) {
        fHigh = pMerch->m_pRealtimePrice->m_fPriceHigh;
        fLow = pMerch->m_pRealtimePrice->m_fPriceLow;
    }
    const float f = mprofile::CalcDefaultPriceInterval(fHigh, fLow, pMerch->m_MerchInfo.m_iSaveDec,
                                                       eKind == ERTExp || eKind == ERTExpForeign);
    if (f > 0 && m_Settings.SetInterval(f))
        ShowIntervalInDialog();
}

// ---- merchandise and requests ----------------------------------------------------------------

void CIoViewMarketProfile::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    (void)iMarketId, (void)StrMerchCode;
    // A stock already shown is ignored, so selecting it again does not throw away a finished
    // profile; null and anything IsStock refuses leave the view as it is.
    if (!pMerch || pMerch == m_pMerchXml || !IsStock(pMerch))
        return;
    m_pMerchXml = pMerch;
    CGmtTime Now;
    // Fills m_TradeTimeInfo, whose initial, opening and closing times later decide which deals
    // belong to the day.
    m_bHasTradeDay = GetNowServerTime(Now) && pMerch->m_Market.GetRecentTradingDay(Now, m_TradeTimeInfo, pMerch, 0);
    if (!m_bHasTradeDay)
        return;
    m_bMerchChanged = 1;
    m_aSmartAttendMerchs.RemoveAll();
    m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, kMpAttendKinds));
    // The old stock's deals must be gone before OnVDataForceUpdate runs. Its call of
    // EnsurePriceInterval may submit what is in m_aTicks when the state is still
    // ECSWaitingInterval; with an empty array that submit does nothing but set the state to idle.
    m_aTicks.RemoveAll();
    if (m_pDlgSetting && m_pDlgSetting->GetSafeHwnd())
        m_pDlgSetting->SetInfoText(CUtilTool::GetMerchNameUseLanguage(pMerch, 0));
    // The interval belongs to the old stock's price step, so it is unset and EnsurePriceInterval
    // finds one for the new stock.
    m_Settings.m_fInterval = mprofile::T_MarketProfileSettings::kIntervalUnset;
    ShowIntervalInDialog();
    // -1 stands for "not set yet"; RequestViewData replaces it with the opening time, the point
    // the paging has to reach. The page count starts over with it.
    m_TimeRequestFrom = CGmtTime(-1);
    m_iReqCount = 0;
    if (m_Search.m_hWnd) {
        m_Search.SetTipText(CUtilTool::GetMerchNameUseLanguage(pMerch, 0));
        m_Search.Invalidate();
    }
    OnVDataForceUpdate();
}

void CIoViewMarketProfile::OnVDataForceUpdate()
{
    // The order matters here: RequestViewData may find the deals at hand and submit a job at once,
    // so state and profile are reset before it. Resetting afterwards would cancel that job and
    // overwrite its state.
    EnsurePriceInterval();
    m_eCalcState = ECSIdle;
    ClearProfile();
    RequestViewData();
    if (m_hWnd)
        RedrawWindow();
    m_bMerchChanged = 0;
}

void CIoViewMarketProfile::ClearProfile()
{
    m_Worker.NewGeneration();  // whatever the worker has on its way belongs to the old profile
    // Until the next full job, PrepareNewTicks has nothing to add to and PrepareFullTicks submits
    // even unchanged deals. m_aTicks itself is kept, which is what lets a new interval or period
    // be calculated without a request.
    m_bFullJobDone = false;
    m_mapProfile.clear();
    m_iFirstVisibleRow = 0;
    // No row count equals -1, so the next LayoutRows does its work even in an unchanged client
    // area.
    m_iLastLayoutRows = -1;
}

void CIoViewMarketProfile::RequestViewData()
{
    CMerch* pMerch = m_pMerchXml;
    if (!pMerch)
        return;
    // Price and spread table are requested even without a trading day, since EnsurePriceInterval
    // takes the interval from them.
    CMmiReqRealtimePrice ReqPrice;
    ReqPrice.m_iMarketId = pMerch->GetMarketId();
    ReqPrice.m_StrMerchCode = pMerch->GetCode();
    SendViewRequest(ReqPrice, TRUE);
    CMmiReqSpreatTable ReqSpread;
    ReqSpread.m_iMarketId = pMerch->GetMarketId();
    SendViewRequest(ReqSpread, TRUE);
    if (!m_bHasTradeDay)
        return;

    CGmtTime Now;
    const bool bNow = GetNowServerTime(Now) != FALSE;
    // The deals already held are used when they span the day up to now, with five minutes of slack
    // at each end. With an open at 9:30, a first deal at 9:33 passes (9:28 is not after the open)
    // and one at 9:40 does not; at 10:00 the last deal must be from 9:55 or later. The date check
    // turns down deals of an earlier day, whose first deal would also lie before the open.
    if (const CMerchTimeSales* pSales = pMerch->m_pMerchTimeSales; pSales && pSales->m_Ticks.GetSize() > 0 && bNow) {
        const CGmtTime First = pSales->m_Ticks[0].m_TimeCurrent.GetTime();
        const CGmtTime Last = pSales->m_Ticks[pSales->m_Ticks.GetSize() - 1].m_TimeCurrent.GetTime();
        const CGmtTime FirstLead = First - CGmtTimeSpan(0, 0, 5, 0);
        if (FirstLead <= m_TradeTimeInfo.m_TimeOpen && Last + CGmtTimeSpan(0, 0, 5, 0) >= Now &&
            GetMarketDate(FirstLead) == GetMarketDate(m_TradeTimeInfo.m_TimeOpen)) {
            PrepareFullTicks();
            return;
        }
    }
    // Another trading day: what the view has belongs to the old one.
    if (bNow && (Now < m_TradeTimeInfo.m_TimeInit || Now > m_TradeTimeInfo.m_TimeInit + CGmtTimeSpan(0, 23, 59, 59)) &&
        pMerch->m_Market.GetRecentTradingDay(Now, m_TradeTimeInfo, pMerch, 0)) {
        ClearProfile();
        m_aTicks.RemoveAll();
    }
    CMmiReqMerchTimeSales Req;
    Req.m_iMarketId = pMerch->GetMarketId();
    Req.m_StrMerchCode = pMerch->GetCode();
    Req.m_eReqTimeType = ERTYFrontCount;
    // Starting from a minute past the close gives the newest page first;
    // OnVDataMerchTimeSalesUpdate then pages backwards from its first deal.
    Req.m_TimeSpecify = m_TradeTimeInfo.m_TimeClose + CGmtTimeSpan(0, 0, 1, 0);
    Req.m_iFrontCount = kTicksPerPage;
    Req.m_iCount = kTicksPerPage;
    if (m_TimeRequestFrom.GetTime() == -1)
        m_TimeRequestFrom = m_TradeTimeInfo.m_TimeOpen;
    SendViewRequest(Req, TRUE);
    // In this state the view shows "Loading..." and pushed deals are passed over, because the full
    // reply decides what the day contains.
    m_eCalcState = ECSRequested;
}

void CIoViewMarketProfile::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    // The interval may still be missing for want of prices; once it is known this returns at once.
    if (pMerch && pMerch == m_pMerchXml && pMerch->m_pRealtimePrice)
        EnsurePriceInterval();
}

void CIoViewMarketProfile::OnVDataSpreatTableUpdate(long lMarketId)
{
    if (m_pMerchXml && m_pMerchXml->GetMarketId() == lMarketId && m_pMerchXml->m_pRealtimePrice)
        EnsurePriceInterval();
}

void CIoViewMarketProfile::OnVDataRealtimeTickUpdate(CMerch* pMerch)
{
    // The centre hands pushed deals over here: the same as a pushed time and sales.
    OnVDataMerchTimeSalesUpdate(pMerch, 1);
}

void CIoViewMarketProfile::OnVDataMerchTimeSalesUpdate(CMerch* pMerch, DWORD dwFlag)
{
    if (!pMerch || pMerch != m_pMerchXml || !pMerch->m_pMerchTimeSales || pMerch->m_pMerchTimeSales->m_Ticks.GetSize() == 0)
        return;
    if (dwFlag) {
        // A push is only an addition to a full job. While the reply is outstanding it is left to
        // that reply, which is taken from the same time and sales.
        if (m_eCalcState != ECSRequested)
            PrepareNewTicks();
        return;
    }
    const CTickArray& aTicks = pMerch->m_pMerchTimeSales->m_Ticks;
    if (aTicks.GetSize() < 2)
        return;
    const CGmtTime First = aTicks[0].m_TimeCurrent.GetTime();
    // With a minute of slack and an open at 9:30, a first deal at 9:45 asks for another page (9:44
    // is later than 9:30), one at 9:31 ends the paging. The request count puts a limit on it when
    // the deals do not reach back that far; the view then calculates what it has. The state stays
    // as it is meanwhile.
    if (First - CGmtTimeSpan(0, 0, 1, 0) > m_TimeRequestFrom && m_iReqCount < kMaxFollowUpRequests) {
        // The deals do not reach back to the open yet: the page before the first one.
        ++m_iReqCount;
        CMmiReqMerchTimeSales Req;
        Req.m_iMarketId = pMerch->GetMarketId();
        Req.m_StrMerchCode = pMerch->GetCode();
        Req.m_eReqTimeType = ERTYFrontCount;
        Req.m_TimeSpecify = First;
        Req.m_iFrontCount = kTicksPerPage;
        Req.m_iCount = kTicksPerPage;
        SendViewRequest(Req, FALSE);
        return;
    }
    PrepareFullTicks();
}

int CIoViewMarketProfile::GetLotSize() const
{
    return m_pMerchXml ? m_pMerchXml->m_MerchInfo.m_iVolScale : 0;
}

int CIoViewMarketProfile::GetDecimals() const
{
    return m_pMerchXml ? m_pMerchXml->m_MerchInfo.m_iSaveDec : 4;
}

T_TickProfileInput CIoViewMarketProfile::MakeInput() const
{
    T_TickProfileInput in;
    in.m_fInterval = m_Settings.m_fInterval;
    in.m_iPeriod = m_Settings.m_iPeriod;
    in.m_iLotSize = GetLotSize();
    in.m_iDecimals = GetDecimals();
    // The first opening time is handed on only when the trading day is known and lists one;
    // otherwise the flag tells the calculation to do without it.
    in.m_bHasOpenTime = m_bHasTradeDay && m_TradeTimeInfo.m_aOCTimes.GetSize() > 0;
    if (in.m_bHasOpenTime)
        in.m_TimeFirstOpen = m_TradeTimeInfo.m_aOCTimes[0];
    return in;
}

void CIoViewMarketProfile::PrepareFullTicks()
{
    CMerch* pMerch = m_pMerchXml;
    if (!pMerch || !pMerch->m_pMerchTimeSales)
        return;
    const CTickArray& aAll = pMerch->m_pMerchTimeSales->m_Ticks;
    const int n = int(aAll.GetSize());
    // The day starts at its opening match: a deal marked so, or one at the opening price.
    int f = -1;
    // An opening price of 0 means it is not known yet; the test below skips it, so that it is not
    // matched against deals. The search begins at the day's initial time, so an opening match at
    // 9:25 is found although the market opens at 9:30.
    const float fOpen = pMerch->m_pRealtimePrice ? pMerch->m_pRealtimePrice->m_fPriceOpen : 0.f;
    for (int i = CMerchTimeSales::QuickFindTickWithBigOrEqualReferTime(aAll, CMsTime(m_TradeTimeInfo.m_TimeInit));
         i >= 0 && i < n; ++i) {
        if (aAll[i].m_eTradeKind == 8 || (fOpen > 0 && aAll[i].m_fPrice == fOpen)) {
            f = i;
            break;
        }
    }
    // Without an opening match the day starts at the first deal from the opening time on.
    if (f < 0)
        f = CMerchTimeSales::QuickFindTickWithBigOrEqualReferTime(aAll, CMsTime(m_TradeTimeInfo.m_TimeOpen));
    const int l = CMerchTimeSales::QuickFindTickWithSmallOrEqualReferTime(
        aAll, CMsTime(m_TradeTimeInfo.m_TimeClose + CGmtTimeSpan(0, 0, 1, 0)));
    // No start, no end, or an end before the start means there is no deal of this day to show, and
    // OnPaint says so when there are no rows.
    if (f < 0 || l < 0 || l < f) {
        m_eCalcState = ECSIdle;
        if (m_hWnd)
            Invalidate();
        return;
    }
    // Both ends are included: from index 3 to index 10 it is 8 deals.
    const int iCount = l - f + 1;
    if (m_bFullJobDone && m_aTicks.GetSize() == iCount &&
        std::equal(aAll.GetData() + f, aAll.GetData() + f + iCount, m_aTicks.GetData()))
        return;  // the worker has these deals already
    m_aTicks.SetSize(iCount, 100);
    std::copy(aAll.GetData() + f, aAll.GetData() + f + iCount, m_aTicks.GetData());
    SubmitFullJob();
}

void CIoViewMarketProfile::SubmitFullJob()
{
    if (!m_pMerchXml || m_aTicks.GetSize() == 0) {
        // While a request is out the state stays ECSRequested, so that a changed setting does not
        // turn "Loading..." into the message that there are no deals.
        if (m_eCalcState != ECSRequested)
            m_eCalcState = ECSIdle;
        return;
    }
    if (!m_Settings.HasInterval()) {
        // EnsurePriceInterval looks for exactly this state and calls back here once it has an
        // interval.
        m_eCalcState = ECSWaitingInterval;
        if (m_hWnd)
            Invalidate();
        return;
    }
    T_TickProfileJob job;
    // A reset job carries the whole day; the jobs of PrepareNewTicks carry only additions. It
    // takes copies of the deals, letters and settings, so the UI thread can go on changing its
    // own.
    job.m_bReset = true;
    job.m_aTicks = m_aTicks;
    job.m_Input = MakeInput();
    job.m_aLetters = m_aPeriodLetters;
    if (job.m_aLetters.empty())
        mprofile::InitPeriodLetters(job.m_aLetters, false);
    // The counters are set before the submit, because from then on the worker writes to them too
    // and a later store could overwrite its progress.
    m_iProgressTotal.store(int(m_aTicks.GetSize()));
    m_iProgressMark.store(0);
    m_Worker.Submit(std::move(job));
    // This says that the worker has been given the full day, not that it has finished; pushed
    // deals may be added from here on.
    m_bFullJobDone = true;
    m_eCalcState = ECSCalculating;
    if (m_hWnd)
        Invalidate();
}

void CIoViewMarketProfile::PrepareNewTicks()
{
    CMerch* pMerch = m_pMerchXml;
    if (!pMerch || !pMerch->m_pMerchTimeSales || !m_bFullJobDone || m_aTicks.GetSize() == 0)
        return;
    const CTickArray& aAll = pMerch->m_pMerchTimeSales->m_Ticks;
    const CTick& Last = m_aTicks[m_aTicks.GetSize() - 1];
    // The deals after the view's last: past as many deals of its time as the view has.
    int iSameTime = 0;
    // Several deals can share one time, so time alone does not tell where the new ones start. If
    // the view ends with two deals of 10:00:03 and the full list has its first of that time at
    // index 7, then i becomes 7 + 2 - 1 = 8, the view's last deal, and copying starts at 9. This
    // relies on both lists having deals of the same time in the same order.
    for (INT_PTR k = m_aTicks.GetSize() - 1; k >= 0 && m_aTicks[k].m_TimeCurrent == Last.m_TimeCurrent; --k)
        ++iSameTime;
    int i = CMerchTimeSales::QuickFindTickWithBigOrEqualReferTime(aAll, Last.m_TimeCurrent);
    // If the view's last deal is no longer in the list there is no place to continue from, and
    // nothing is added.
    if (i < 0 || !(aAll[i].m_TimeCurrent == Last.m_TimeCurrent))
        return;
    i += iSameTime - 1;
    if (i >= aAll.GetSize())
        return;
    // The same end as in PrepareFullTicks, so that a full job and the additions agree on which
    // deals belong to the day.
    const CGmtTime End = m_TradeTimeInfo.m_TimeClose + CGmtTimeSpan(0, 0, 1, 0);
    CTickArray aNew;
    for (INT_PTR k = i + 1; k < aAll.GetSize() && aAll[k].m_TimeCurrent.GetTime() <= End; ++k)
        aNew.Add(aAll[k]);
    if (aNew.GetSize() == 0)
        return;
    m_aTicks.SetSize(m_aTicks.GetSize(), 100);
    // Added before the interval is checked: without an interval they are not sent now, but the
    // full job that follows once it is known includes them.
    m_aTicks.Append(aNew);
    if (!m_Settings.HasInterval())
        return;
    const T_TickProfileInput in = MakeInput();
    // If there was a job to extend, its reset flag is left alone, so a full job stays a full one
    // with the new deals at its end; only a fresh job is marked as an addition. The function
    // captures locals by reference and so has to run before Amend returns. The state is not set to
    // ECSCalculating, which keeps the present rows on screen while the additions are worked in.
    m_Worker.Amend([&](T_TickProfileJob& job, bool bHad) {
        if (!bHad)
            job.m_bReset = false;
        job.m_aTicks.Append(aNew);
        job.m_Input = in;
    });
}

// ---- the worker's messages -------------------------------------------------------------------

LRESULT CIoViewMarketProfile::OnCalcUpdate(WPARAM wParam, LPARAM lParam)
{
    // A wParam of 1 only repaints. Otherwise lParam 1 announces a result, and 0 a step that ended
    // without one. ScrollToRow also posts lParam 1; then there is usually no result to take and
    // the message serves as a repaint.
    if (wParam != 1) {
        T_TickProfileResult res;
        if (lParam == 1 && m_Worker.TakeResult(res)) {
            m_mapProfile.swap(res.m_mapCells);
            m_eCalcState = ECSComputed;
            m_iLastLayoutRows = -1;
            // The position is cut to the new rows: row 30 becomes row 19 when only 20 are left.
            // For an empty profile it comes to -1, which ScrollToRow turns down.
            if (m_iFirstVisibleRow != 0)  // keep the user's scroll position over the new rows
                ScrollToRow(std::min(m_iFirstVisibleRow, int(m_mapProfile.size()) - 1));
        } else if (lParam == 0 && m_eCalcState == ECSCalculating && !m_Worker.IsBusy()) {
            // Only when the worker is idle: with another job on its way the view has to go on
            // showing the calculation.
            m_eCalcState = ECSComputed;  // a step with nothing to show
        }
        // LayoutRows puts the first row back at the top, so it is called only when the view is
        // there already; a scrolled view was placed by ScrollToRow.
        if (m_iFirstVisibleRow == 0)
            LayoutRows(lParam == 1);
    }
    if (m_hWnd)
        RedrawWindow();
    return 1;
}

// ---- rows ------------------------------------------------------------------------------------

int CIoViewMarketProfile::GetRowsTop() const
{
    CRect rc;
    const_cast<CIoViewMarketProfile*>(this)->GetClientRect(&rc);
    return rc.top + kSearchHeight + GetDialogHeight() + 45;
}

void CIoViewMarketProfile::MeasureRows(int& iRowHeight)
{
    // Gives the row height to the caller and keeps the price column's width in m_iPriceColWidth
    // for OnPaint. Only the first cell's price is measured. A text 15 high gives rows of 20, the
    // same as the default without rows or window.
    iRowHeight = 20;
    if (m_mapProfile.empty() || !m_hWnd)
        return;
    CClientDC dc(this);
    CFont* pOld = dc.SelectObject(GetIoViewFontObject(ESFNormal));
    const CSize sz = dc.GetTextExtent(mprofile::PriceToString(m_mapProfile.begin()->second.m_fPrice, GetDecimals()));
    dc.SelectObject(pOld);
    iRowHeight = sz.cy + 5;
    m_iPriceColWidth = sz.cx + 50;
}

void CIoViewMarketProfile::LayoutRows(bool bForce)
{
    if (m_mapProfile.empty() || !m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    const int iRows = int(m_mapProfile.size());
    // Measuring and placing are skipped when nothing that matters has changed. A change of font
    // alters neither of these values, so such callers must pass true.
    if (!bForce && rc == m_RectLastLayout && iRows == m_iLastLayoutRows)
        return;
    m_RectLastLayout = rc;
    m_iLastLayoutRows = iRows;
    int iRowHeight = 0;
    MeasureRows(iRowHeight);
    int iTop = GetRowsTop();
    m_bAllRowsFit = 1;
    m_bCanScrollDown = 0;
    m_bCanScrollUp = 0;
    // Laying out always returns to the top; to keep a scroll position use ScrollToRow.
    m_iFirstVisibleRow = 0;
    // The map is walked backwards, so its last cell becomes the top row. With a top of 150, rows
    // of 20 and a client bottom of 200, the third row ends at 210 and scrolling down is allowed. A
    // row ending exactly on the bottom edge counts as not fitting too.
    for (auto it = m_mapProfile.rbegin(); it != m_mapProfile.rend(); ++it) {
        it->second.m_Rect = RECT{rc.left, iTop, rc.right, iTop + iRowHeight};
        iTop += iRowHeight;
        if (iTop >= rc.bottom) {
            m_bAllRowsFit = 0;
            m_bCanScrollDown = 1;
        }
    }
}

void CIoViewMarketProfile::ScrollRows(bool bDown)
{
    if (m_bAllRowsFit || (bDown && !m_bCanScrollDown) || (!bDown && !m_bCanScrollUp))
        return;
    ScrollToRow(m_iFirstVisibleRow + (bDown ? 1 : -1));
}

void CIoViewMarketProfile::ScrollToRow(int iRow)
{
    const int iRows = int(m_mapProfile.size());
    if (iRow < 0 || iRow >= iRows || !m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    int iRowHeight = 0;
    MeasureRows(iRowHeight);
    m_iFirstVisibleRow = iRow;
    int iTop = GetRowsTop();
    int k = 0;
    for (auto it = m_mapProfile.rbegin(); it != m_mapProfile.rend(); ++it, ++k) {
        if (k < iRow) {
            // Rows scrolled out above get an empty rectangle, by which OnPaint leaves them out;
            // they still count for the bar scale and the value area.
            it->second.m_Rect = RECT{0, 0, 0, 0};
            continue;
        }
        it->second.m_Rect = RECT{rc.left, iTop, rc.right, iTop + iRowHeight};
        iTop += iRowHeight;
        if (iTop >= rc.bottom) {
            m_bAllRowsFit = 0;
            m_bCanScrollDown = 1;
        }
    }
    m_bCanScrollUp = iRow != 0;
    // Scrolling down ends when the last row is the top one, not when it first comes into sight.
    if (iRow >= iRows - 1)
        m_bCanScrollDown = 0;
    // Posted rather than called, because OnCalcUpdate itself calls this method. Back at row 0 the
    // handler runs a forced LayoutRows, which sets the scroll flags afresh.
    PostMessage(mprofile::kMsgCalcUpdate, 0, 1);
}

BOOL CIoViewMarketProfile::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_MOUSEWHEEL) {
        // The wheel delta is signed: the high word 0xFF88 is -120 as a short but 65416 without the
        // cast, which would scroll the wrong way. Each message moves one row, however large the
        // delta. Handling it here catches the wheel over the child windows too.
        const short zDelta = short(HIWORD(pMsg->wParam));
        if (zDelta < 0)
            ScrollRows(true);
        else if (zDelta > 0)
            ScrollRows(false);
        return TRUE;
    }
    if (pMsg->message == WM_RBUTTONDOWN && m_bHostedInDlg)
        return TRUE;
    return CIoViewBase::PreTranslateMessage(pMsg);
}

// ---- painting --------------------------------------------------------------------------------

void CIoViewMarketProfile::OnPaint()
{
    // Created before the first return, since it is what validates the window; without it Windows
    // would keep sending WM_PAINT.
    CPaintDC dcPaint(this);
    CRect rc;
    GetClientRect(&rc);
    if (rc.IsRectEmpty())
        return;
    // The search box is cut out, so copying the finished bitmap does not paint over it.
    if (m_Search.m_hWnd)
        dcPaint.ExcludeClipRect(&m_RectSearch);
    CMemDCEx dc;
    if (!dc.Create(rc.Width(), rc.Height(), &dcPaint))
        return;
    int iStripBottom = m_Search.m_hWnd ? m_RectSearch.bottom : rc.top;
    if (m_pDlgSetting)
        iStripBottom += GetDialogHeight() + 15;
    dc.FillSolidRect(CRect(rc.left, rc.top, rc.right, iStripBottom), m_clrBk);
    const CRect rcLower(rc.left, iStripBottom, rc.right, rc.bottom);
    dc.FillSolidRect(&rcLower, kMpRowsBack);
    if (!m_pMerchXml) {
        dc.CopyTo(&dcPaint, rc);
        return;
    }
    const int iOldMode = dc.SetBkMode(TRANSPARENT);
    CFont* pOldFont = dc.SelectObject(GetIoViewFontObject(ESFNormal));
    const COLORREF clrText = dc.GetTextColor();

    if (m_eCalcState == ECSRequested || m_eCalcState == ECSCalculating) {
        CString Str = L"Loading...";
        if (m_eCalcState == ECSCalculating) {
            // Read once, so that the test and the text use the same total although the worker may
            // set it to zero in between.
            const int iTotal = m_iProgressTotal.load();
            if (iTotal != 0)
                Str.Format(L"Calculating...[%d/%d]", m_iProgressMark.load(), iTotal);
            else
                Str = L"Calculating...";
        }
        CRect r = rcLower;
        dc.DrawText(Str, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    } else if (m_mapProfile.empty()) {
        CRect r = rcLower;
        dc.DrawText(CLanguage::GetInistance().TranslateText(L"IoViewMarketProfile_0_0", L"今天未有交易数据"), &r,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    } else {
        CPen pen(PS_DOT, 1, kMpGrey);
        CPen* pOldPen = dc.SelectObject(&pen);
        // First pass: widths, the largest volume and the rows of the value area.
        std::vector<T_MarketProfileCell*> aRows;
        std::vector<float> aVolumes;
        std::vector<CString> aVolumeTexts;
        int iVolumeWidth = 0, iLettersWidth = 0;
        float fLargest = 0;
        // Goes over the rows from top to bottom, including those outside the window, so that bar
        // lengths and value area do not change with scrolling. The width kept for the letters is
        // that of the row with the largest volume, not of the longest text; among equal volumes
        // the first row counts.
        for (auto it = m_mapProfile.rbegin(); it != m_mapProfile.rend(); ++it) {
            T_MarketProfileCell& cell = it->second;
            cell.m_iFlag = 0;
            aRows.push_back(&cell);
            aVolumes.push_back(cell.m_fVolume);
            aVolumeTexts.push_back(Float2DelvoString(m_bShortShow != FALSE, cell.m_fVolume, 0));
            iVolumeWidth = std::max(iVolumeWidth, int(dc.GetTextExtent(aVolumeTexts.back()).cx));
            if (cell.m_fVolume > fLargest) {
                fLargest = cell.m_fVolume;
                iLettersWidth = int(dc.GetTextExtent(cell.m_StrLetters).cx);
            }
        }
        iVolumeWidth += 5;
        iLettersWidth += 2;
        // The volumes stand in the same order as aRows, so the indices that come back can be used
        // on it directly.
        const T_ValueArea va = CalcValueArea(aVolumes, m_Settings.m_iPercent);
        for (int i : va.m_aFlagged)
            aRows[size_t(i)]->m_iFlag = 1;
        // Second pass: the rows.
        CRect rcUnion(0, 0, 0, 0);
        for (size_t i = 0; i < aRows.size(); ++i) {
            T_MarketProfileCell& cell = *aRows[i];
            const CRect R(cell.m_Rect);
            if (R.IsRectEmpty())
                continue;
            CString StrLabel = mprofile::PriceToString(cell.m_fPrice, GetDecimals());
            // Mark 0 puts a filled star before the price, 1 a hollow one and 2 both; with another
            // value the price stands alone. Marks 1 and 2 are also drawn in red below.
            if (cell.m_iMark == 0)
                StrLabel = L"★" + StrLabel;
            else if (cell.m_iMark == 1)
                StrLabel = L"☆" + StrLabel;
            else if (cell.m_iMark == 2)
                StrLabel = L"★☆" + StrLabel;
            CRect rcPrice(R.left, R.top, R.left + m_iPriceColWidth, R.bottom);
            CRect rcVolume(rcPrice.right + 30, R.top, rcPrice.right + 30 + iVolumeWidth, R.bottom);
            CRect rcLetters(rcVolume.right + 30, R.top, R.right, R.bottom);
            // The largest volume gets a bar as wide as its own letters and the others a share of
            // it: with a width of 82 and a largest volume of 2000, a volume of 500 gives 20.5, cut
            // to 20. The test avoids dividing by zero when there is no volume.
            const int iBar = fLargest > 0 ? int(iLettersWidth * cell.m_fVolume / fLargest) : 0;
            CRect rcBar(rcLetters.left, R.top + 1, rcLetters.left + iBar, R.bottom - 1);
            if (cell.m_iFlag) {
                dc.FillSolidRect(&rcPrice, kMpValueArea);
                if (rcUnion.IsRectEmpty())
                    rcUnion = rcPrice;
                else
                    rcUnion.UnionRect(&rcUnion, &rcPrice);
            }
            if (cell.m_iMark == 1 || cell.m_iMark == 2) {
                const COLORREF clrOld = dc.SetTextColor(RGB(255, 0, 0));
                dc.DrawText(StrLabel, &rcPrice, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
                dc.SetTextColor(clrOld);
            } else {
                dc.DrawText(StrLabel, &rcPrice, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
            }
            // The bar comes before the letters so that they stay readable on top of it.
            if (iBar > 0)
                dc.FillSolidRect(&rcBar, kMpBar);
            dc.DrawText(aVolumeTexts[i], &rcVolume, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
            dc.DrawText(cell.m_StrLetters, &rcLetters, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            dc._DrawDotLine(R.left, R.bottom - 1, R.right, R.bottom - 1, 2, kMpGrey);
        }
        // The share is written once, at the left and centred over the visible rows of the value
        // area; a ratio of 0.7 reads "70%". If those rows are scrolled out it is left away.
        if (va.m_fRatio > 0 && !rcUnion.IsRectEmpty()) {
            CString Str;
            Str.Format(L"%.0f%%", double(va.m_fRatio) * 100);
            CRect r = rcUnion;
            r.left += 2;
            dc.DrawText(Str, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        }
        // The pen is a local object and has to be out of the device context before it is destroyed
        // at the end of this block.
        dc.SelectObject(pOldPen);
    }
    dc.SetTextColor(clrText);
    dc.SelectObject(pOldFont);
    dc.SetBkMode(iOldMode);
    dc.CopyTo(&dcPaint, rc);
}

// ---- search box and keyboard spirit ----------------------------------------------------------

LRESULT CIoViewMarketProfile::OnSearchButtonClicked(WPARAM, LPARAM)
{
    if (m_Search.m_hWnd) {
        // Clearing the text can raise a change notice; the flag makes OnSearchEditChange ignore
        // it, as it would otherwise call this method again.
        m_bSettingSearchText = true;
        m_Search.SetWindowText(L"");
        m_bSettingSearchText = false;
    }
    DisplayKeyboardDlg(m_RectSearch);
    return 0;
}

void CIoViewMarketProfile::OnSearchEditChange()
{
    // The modify flag is set by typing and not by SetWindowText, so only the user's own input
    // opens the keyboard dialog.
    if (m_bSettingSearchText || !m_Search.m_hWnd || !m_Search.GetModify())
        return;
    OnSearchButtonClicked(0, 0);
}

LRESULT CIoViewMarketProfile::OnKeyboardResult(WPARAM wParam, LPARAM)
{
    CMerch* pMerch = TakeSpiritMerch(wParam);
    if (!pMerch)
        return 0;
    // Takes the same path as a stock chosen elsewhere. One that is already shown changes nothing
    // there, but the answer is still 1.
    OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
    return 1;
}

LRESULT CIoViewMarketProfile::OnKeyboardTargetEnd(WPARAM, LPARAM)
{
    RegisterHotKeyTarget(0, EHKTCount);
    return 1;
}

// ---- language and skin -----------------------------------------------------------------------

bool CIoViewMarketProfile::UiNotifyUpdate()
{
    const CString StrName = m_pMerchXml ? CUtilTool::GetMerchNameUseLanguage(m_pMerchXml, 0) : CString();
    if (m_pDlgSetting && m_pDlgSetting->GetSafeHwnd()) {
        m_pDlgSetting->SetInfoText(StrName);
        m_pDlgSetting->ApplyLanguage();
        if (IsWindowVisible())
            m_pDlgSetting->Invalidate();
    }
    if (m_Search.m_hWnd) {
        m_Search.SetTipText(StrName);
        m_Search.Invalidate();
    }
    return true;
}

void CIoViewMarketProfile::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    // A new font changes the row height but neither the client area nor the number of rows, so the
    // layout has to be forced.
    if (eUpdate == ESFUFont) {
        LayoutRows(true);
    } else if (eUpdate == ESFUSkin) {
        if (m_Search.m_hWnd) {
            LoadSearchBoxFace();
            if (m_pSearchImage)
                m_Search.SetImage(m_pSearchImage.get(), TRUE);
            if (CSkinManager::HasInstance())
                m_Search.SetBkColor(CSkinManager::Ins()->GetOneColor(47));
            LayoutSearchBox();
            m_Search.Invalidate();
        }
        if (m_pDlgSetting && m_pDlgSetting->GetSafeHwnd())
            m_pDlgSetting->ApplySkin();
        LayoutRows(true);
        if (m_hWnd)
            RedrawWindow();
    }
}

// ---- layout element --------------------------------------------------------------------------

CString CIoViewMarketProfile::ToXml()
{
    const CString StrName = CString(GetXmlElementValue());
    CString StrCode, StrMarket;
    if (m_pMerchXml) {
        StrCode = m_pMerchXml->GetCode();
        StrMarket.Format(L"%d", m_pMerchXml->GetMarketId());
    }
    CString Str;
    // The start tag is left open here, since colours and fonts are appended as further attributes
    // before it is closed. The attribute names, "sgment" included, are already in saved layouts
    // and must stay as spelt. The interval is written with six decimals, 0.01 as 0.010000.
    Str.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%d\" %s=\"%f\" %s=\"%d\" ", StrName.GetString(),
               CString(GetXmlElementAttrIoViewType()).GetString(), CIoViewManager::GetIoViewString(this).GetString(),
               CString(GetXmlElementAttrMerchCode()).GetString(), StrCode.GetString(),
               CString(GetXmlElementAttrMarketId()).GetString(), StrMarket.GetString(), L"sgment", m_Settings.m_iPeriod,
               L"skip", double(m_Settings.m_fInterval), L"range", m_Settings.m_iPercent);
    Str += SaveColorsToXml();
    Str += SaveFontsToXml();
    Str += L">\n</" + StrName + L">\n";
    return Str;
}

bool CIoViewMarketProfile::FromXml(TiXmlElement* pElement)
{
    // Element name and view type are both checked before anything is changed, so a refused element
    // leaves the view as it was.
    if (!pElement || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || CString(CA2W(pszType, CP_UTF8)) != CIoViewManager::GetIoViewString(this))
        return false;
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);
    const char* pszMarket = pElement->Attribute(GetXmlElementAttrMarketId());
    const int iMarketId = pszMarket ? std::atoi(pszMarket) : -1;
    const char* pszCode = pElement->Attribute(GetXmlElementAttrMerchCode());
    const CString StrCode = pszCode ? CString(CA2W(pszCode, CP_UTF8)) : CString();
    // A saved value out of range is refused and the default kept.
    m_Settings.ReadXml(*pElement);
    CMerch* pMerch = nullptr;
    if (m_pAbsCenterManager && m_pAbsCenterManager->GetMerchManager())
        pMerch = m_pAbsCenterManager->GetMerchManager()->FindMerch(StrCode, iMarketId);
    if (m_pDlgSetting && m_pDlgSetting->GetSafeHwnd()) {
        if (m_Settings.HasInterval())
            m_pDlgSetting->SetPriceInterval(m_Settings.m_fInterval);
        m_pDlgSetting->SelectCycle(m_Settings.m_iPeriod);
        m_pDlgSetting->SetVolumeRange(m_Settings.m_iPercent);
    }
    // An unknown stock arrives here as null and is ignored, so the fonts, colours and settings
    // read above still apply and the element counts as read.
    OnVDataMerchChanged(iMarketId, StrCode, pMerch);
    return true;
}
