#include "ioview/panels/IoViewTimeSale.h"

#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/GmtTime.h"
#include "ctrlpack/NewMenu.h"
#include "dialog/export/DialogExportSaleData.h"
#include "dialog/statistics/DlgShowDetailInfo.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/IoViewXmlMerch.h"
#include "ioview/base/MPIChildFrame.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// What the view attends of its merchandise: the general record, deals as they happen, prices
// and level 2.
constexpr int kAttendKinds = EDSTGeneral | EDSTTick | EDSTPrice | EDSTLevel2;

// Deals to ask for when no page size is known yet.
constexpr int kUnknownPageRequest = 500;
// Deals asked for from the first tick of a page on.
constexpr int kPageForwardRequest = 1000;

// The menu images the views' menus share (bitmap 601, 20 x 16 each).
const UINT kMenuIcons[] = {CMainFrame::kMenuImagesBitmap, 20, 16, 34015, 34800, 34800, 34006, 34007, 0};

CMainFrame* MainFrame()
{
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

bool SameMessage(const MSG& a, const MSG& b)
{
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam &&
           a.time == b.time && a.pt.x == b.pt.x && a.pt.y == b.pt.y && a.lPrivate == b.lPrivate;
}

} // namespace

IMPLEMENT_DYNCREATE(CIoViewTimeSale, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewTimeSale, CIoViewBase)
    ON_WM_PAINT()
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_MOUSEWHEEL()
    ON_COMMAND(CIoViewTimeSale::kCmdExportData, &CIoViewTimeSale::OnExportData)
END_MESSAGE_MAP()

CIoViewTimeSale::CIoViewTimeSale()
{
    m_aTicks.SetSize(0, kTicksGrowBy);
    m_dwLastUpdate = ::GetTickCount();
}

CIoViewTimeSale::~CIoViewTimeSale() = default;

// ---- trading day ------------------------------------------------------------------------------------

bool CIoViewTimeSale::LookupTradingDay(CMarketIOCTimeInfo& Info)
{
    if (!m_pMerchXml)
        return false;
    CGmtTime Now;
    if (!GetNowServerTime(Now))
        return false;
    return m_pMerchXml->m_Market.GetRecentTradingDay(Now, Info, m_pMerchXml, 0) != FALSE;
}

void CIoViewTimeSale::SetTradingDay(const CMarketIOCTimeInfo& Info)
{
    m_TrendTradingDayInfo.Set(m_pMerchXml, Info);
    if (m_pMerchXml) {
        m_TrendTradingDayInfo.RecalcPrice(*m_pMerchXml);
        m_TrendTradingDayInfo.RecalcHold(*m_pMerchXml);
    }
}

void CIoViewTimeSale::UpdateTradingDay()
{
    CMarketIOCTimeInfo Info;
    if (m_pMerchXml && LookupTradingDay(Info))
        SetTradingDay(Info);
}

// The day's deals run from its data start, so that the opening auction's deal is among
// them, to its end.
CMsTime CIoViewTimeSale::DayStart() const
{
    return CMsTime(m_TrendTradingDayInfo.GetTimeInfo().m_TimeInit);
}

CMsTime CIoViewTimeSale::DayEnd() const
{
    return CMsTime(m_TrendTradingDayInfo.GetTimeInfo().m_TimeEnd);
}

// ---- merchandise ------------------------------------------------------------------------------------

void CIoViewTimeSale::SetMerchState(CMerch* pMerch)
{
    const bool bKindChanged = GetMerchKind(m_pMerchXml) != GetMerchKind(pMerch);
    m_pMerchXml = pMerch;
    RecalcLayout();
    m_aSmartAttendMerchs.RemoveAll();
    CSmartAttendMerch Attend;
    Attend.m_pMerch = pMerch;
    Attend.m_iDataServiceTypes = kAttendKinds;
    m_aSmartAttendMerchs.Add(Attend);
    ClearTable();
    m_aTicks.RemoveAll();
    m_iDecimals = pMerch->m_MerchInfo.m_iSaveDec;
    const int iStyle = GetMerchKind(pMerch) == ERTFuturesCn ? 1 : 0;
    if (bKindChanged)
        SetShowStyle(iStyle);
    m_iShowStyle = iStyle;
    m_TrendTradingDayInfo = CTrendTradingDayInfo();
    UpdateTradingDay();
    m_bRefreshNow = 1;
}

void CIoViewTimeSale::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    (void)iMarketId, (void)StrMerchCode;  // the merchandise carries its own key
    if (!pMerch || pMerch == m_pMerchXml)
        return;
    SetMerchState(pMerch);
    // Deals the merchandise holds already show at once.
    OnVDataMerchTimeSalesUpdate(pMerch, 0);
    if (m_hWnd)
        Invalidate();
}

void CIoViewTimeSale::SetMerch(CMerch* pMerch)
{
    if (!pMerch)
        return;
    SetMerchState(pMerch);
    m_bFollow = TRUE;
    m_iFirst = m_iLast = -1;
    RequestViewData();
    if (!m_hWnd || !::IsWindow(m_GridPaged.GetSafeHwnd()))
        return;
    CRect rc;
    GetClientRect(&rc);
    m_GridPaged.MoveWindow(rc);
    RecalcLayout();
    m_GridPaged.ExpandColumnsToFit();
    SetPagedMode(m_iGroups > 1);
    m_GridPaged.Refresh();
}

// ---- requests ---------------------------------------------------------------------------------------

void CIoViewTimeSale::SendTimeSales(E_ReqTimeType eType, const CGmtTime& Time, int iCount, const CGmtTime& TimeEnd)
{
    CMmiReqMerchTimeSales Req;
    Req.m_iMarketId = m_pMerchXml->GetMarketId();
    Req.m_StrMerchCode = m_pMerchXml->GetCode();
    Req.m_eReqTimeType = eType;
    if (eType == ERTYSpecifyTime) {
        Req.m_TimeStart = Time;
        Req.m_TimeEnd = TimeEnd;
    } else {
        Req.m_TimeSpecify = Time;
        if (eType == ERTYFrontCount)
            Req.m_iFrontCount = iCount;
        else
            Req.m_iCount = iCount;
    }
    SendViewRequest(Req);
}

void CIoViewTimeSale::RequestViewData()
{
    if (!m_pMerchXml)
        return;
    // Day roll-over: outside the day shown, the view moves to the day of the server time and
    // drops deals that are not of it.
    CGmtTime Now;
    const CMarketIOCTimeInfo& Day = m_TrendTradingDayInfo.GetTimeInfo();
    if (GetNowServerTime(Now) && (Now < Day.m_TimeOpen || Now > Day.m_TimeClose)) {
        m_iDecimals = m_pMerchXml->m_MerchInfo.m_iSaveDec;
        CMarketIOCTimeInfo Info;
        if (LookupTradingDay(Info)) {
            SetTradingDay(Info);
            if (m_aTicks.GetSize() > 0 &&
                (m_aTicks[0].m_TimeCurrent < DayStart() || m_aTicks[0].m_TimeCurrent > DayEnd())) {
                ClearTable();
                m_aTicks.RemoveAll();
            }
        }
    }

    CMmiReqMerchKLine ReqKLine;
    ReqKLine.m_iMarketId = m_pMerchXml->GetMarketId();
    ReqKLine.m_StrMerchCode = m_pMerchXml->GetCode();
    ReqKLine.m_eKLineTypeBase = EKTBDay;
    ReqKLine.m_eReqTimeType = ERTYFrontCount;
    CGmtTime TradingDay = m_TrendTradingDayInfo.GetTimeInfo().m_TimeTradingDay;
    SaveDay(TradingDay);
    ReqKLine.m_TimeSpecify = TradingDay;
    ReqKLine.m_iFrontCount = 2;
    SendViewRequest(ReqKLine);

    CMmiReqRealtimePrice ReqPrice;
    ReqPrice.m_iMarketId = m_pMerchXml->GetMarketId();
    ReqPrice.m_StrMerchCode = m_pMerchXml->GetCode();
    SendViewRequest(ReqPrice);

    if (m_bPaged)
        TurnPage(kInitialLoad);
    else
        SendTimeSales(ERTYFrontCount, DayEnd().GetTime(), kNormalTicks);

    CMmiReqRealtimeTick ReqTick;
    ReqTick.m_iMarketId = m_pMerchXml->GetMarketId();
    ReqTick.m_StrMerchCode = m_pMerchXml->GetCode();
    SendViewRequest(ReqTick);
}

void CIoViewTimeSale::OnVDataForceUpdate()
{
    UpdateTradingDay();
    RequestViewData();
}

// ---- deals ------------------------------------------------------------------------------------------

void CIoViewTimeSale::OnVDataMerchTimeSalesUpdate(CMerch* pMerch, DWORD dwFlag)
{
    (void)dwFlag;  // answers and realtime deals alike
    if (!pMerch || pMerch != m_pMerchXml || !::IsWindow(m_GridNormal.GetSafeHwnd()))
        return;
    const CMerchTimeSales* pSales = pMerch->m_pMerchTimeSales;
    if (!pSales || pSales->m_Ticks.GetSize() <= 0)
        return;
    const CTickArray& aSeries = pSales->m_Ticks;
    const int n = int(aSeries.GetSize());
    const int iFirst = CMerchTimeSales::QuickFindTickWithBigOrEqualReferTime(aSeries, DayStart());
    if (iFirst < 0 || iFirst >= n)
        return;
    const int iLast = CMerchTimeSales::QuickFindTickWithSmallOrEqualReferTime(aSeries, DayEnd());
    if (iLast < 0 || iLast >= n || iLast < iFirst)
        return;
    const int iCount = iLast - iFirst + 1;
    m_aTicks.SetSize(iCount, kTicksGrowBy);
    std::memcpy(static_cast<void*>(m_aTicks.GetData()), aSeries.GetData() + iFirst, size_t(iCount) * sizeof(CTick));

    const DWORD dwNow = ::GetTickCount();
    if (m_bRefreshNow || dwNow - m_dwLastUpdate >= kQuietMs) {
        m_bRefreshNow = 0;
        m_dwLastUpdate = dwNow;
        RefreshTable();
        return;
    }
    m_dwLastUpdate = dwNow;
    if (!m_bRefreshPending) {
        m_bRefreshPending = 1;
        SetTimer(kTimerRefresh, kTimerRefreshMs, nullptr);
    }
}

void CIoViewTimeSale::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kTimerRefresh) {
        CIoViewBase::OnTimer(nIDEvent);
        return;
    }
    KillTimer(kTimerRefresh);
    RefreshTable();
    m_bRefreshPending = 0;
}

// ---- reference prices -------------------------------------------------------------------------------

void CIoViewTimeSale::OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwKLineTypeBase)
{
    (void)dwKLineTypeBase;
    OnVDataRealtimePriceUpdate(pMerch);
}

void CIoViewTimeSale::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    if (!pMerch || pMerch != m_pMerchXml)
        return;
    if (m_TrendTradingDayInfo.GetPrevReferPrice() != 0 || m_TrendTradingDayInfo.GetPrevHold() != 0)
        return;  // known already
    const float fPrice = m_TrendTradingDayInfo.GetPrevReferPrice();
    const float fHold = m_TrendTradingDayInfo.GetPrevHold();
    m_TrendTradingDayInfo.RecalcPrice(*pMerch);
    m_TrendTradingDayInfo.RecalcHold(*pMerch);
    if (m_TrendTradingDayInfo.GetPrevReferPrice() != fPrice || m_TrendTradingDayInfo.GetPrevHold() != fHold)
        RefreshTable();
}

// ---- paging -----------------------------------------------------------------------------------------

void CIoViewTimeSale::TurnPage(int iPage)
{
    if (!m_pMerchXml || !m_bPaged)
        return;
    int P = m_iTicksPerPage;
    if (P <= 0)
        P = EstimatePageSize();
    int R = P;
    if (P <= 0) {
        P = 1;
        R = kUnknownPageRequest;
    }
    const int n = int(m_aTicks.GetSize());

    if (iPage == kInitialLoad) {
        SendTimeSales(ERTYFrontCount, DayEnd().GetTime(), std::max(R, n));
        return;
    }
    if (iPage == kFirstPage) {
        SendTimeSales(ERTYSpecifyTime, DayStart().GetTime(), 0, DayEnd().GetTime());
        m_iFirst = 0;
        m_iLast = P - 1;
        m_bFollow = FALSE;
        RefreshTable();
        return;
    }
    if (iPage == kLastPage || n < R) {
        if (n < R)
            SendTimeSales(ERTYFrontCount, DayEnd().GetTime(), R);
        m_bFollow = TRUE;
        m_iFirst = m_iLast = -1;
        RefreshTable();
        return;
    }

    // A page not known yet is the newest one.
    int iFirst = m_iFirst, iLast = m_iLast;
    if (iFirst < 0 || iLast < 0) {
        iLast = n - 1;
        iFirst = n - P;
    }
    int iNewFirst, iNewLast;
    if (iPage == 0) {
        iNewLast = iLast;
        iNewFirst = iLast - P + 1;
    } else {
        iNewFirst = iFirst + iPage * P;
        iNewLast = iNewFirst + P - 1;
    }
    bool bOlderComing = false;
    if (iNewLast > n - 1) {
        iNewLast = n - 1;
        iNewFirst = n - P;
    } else if (iNewFirst < 0) {
        // Back past the oldest deal held: the page starts at it, and the deals before it are
        // asked for.
        iNewLast -= iNewFirst;
        iNewFirst = 0;
        const CGmtTime Oldest = n > 0 ? m_aTicks[0].m_TimeCurrent.GetTime() : DayEnd().GetTime();
        SendTimeSales(ERTYFrontCount, Oldest, R);
        bOlderComing = true;
    } else {
        SendTimeSales(ERTYBehindCount, m_aTicks[iNewFirst].m_TimeCurrent.GetTime(), kPageForwardRequest);
    }
    iNewLast = std::min(iNewLast, n - 1);
    m_iFirst = iNewFirst;
    m_iLast = iNewLast;
    const int m = bOlderComing ? n + R : n;
    m_bFollow = iNewFirst <= m && iNewLast >= m - 1;
    RefreshTable();
}

// ---- input ------------------------------------------------------------------------------------------

bool CIoViewTimeSale::FirstTimeFor(const MSG* pMsg, MSG& Last)
{
    if (!pMsg)
        return true;
    if (SameMessage(*pMsg, Last))
        return false;
    Last = *pMsg;
    return true;
}

const MSG* CIoViewTimeSale::CurrentKeyMessage(UINT nChar)
{
    // The message the loop is handling, else the one being dispatched, when it is this key.
    for (const MSG* pMsg : {static_cast<const MSG*>(AfxGetCurrentMessage()), GetCurrentMessage()})
        if (pMsg && (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && pMsg->wParam == nChar)
            return pMsg;
    return nullptr;
}

BOOL CIoViewTimeSale::OnZoomKey(const MSG* pMsg)
{
    if (!IsWindowVisible())
        return FALSE;
    // However many of the view's hooks the key passes, it zooms once.
    if (FirstTimeFor(pMsg, m_LastKey))
        ToggleZoom();
    return TRUE;
}

BOOL CIoViewTimeSale::TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    (void)nRepCnt, (void)nFlags;
    if (nChar == VK_F1)
        return OnZoomKey(CurrentKeyMessage(nChar));
    if (m_bPaged && nChar == VK_HOME) {
        TurnPage(kFirstPage);
        return TRUE;
    }
    if (m_bPaged && nChar == VK_END) {
        TurnPage(kLastPage);
        return TRUE;
    }
    return FALSE;
}

void CIoViewTimeSale::ToggleZoom()
{
    if (CMainFrame* pMain = MainFrame())
        pMain->ToggleViewZoom(this);
}

int CIoViewTimeSale::GetMainClientWidth() const
{
    CWnd* pMain = AfxGetMainWnd();
    if (!pMain || !pMain->m_hWnd)
        return 0;
    CRect rc;
    pMain->GetClientRect(&rc);
    return rc.Width();
}

BOOL CIoViewTimeSale::PreTranslateMessage(MSG* pMsg)
{
    switch (pMsg->message) {
    case WM_LBUTTONDBLCLK:
        if (m_iInDialog || DYNAMIC_DOWNCAST(CDlgShowDetailInfo, GetParent()))
            return TRUE;  // the dialog's own page
        if (m_pMerchXml)
            ShowDetailDialog(m_pMerchXml);
        break;
    case WM_RBUTTONDOWN:
        if (m_iInDialog)
            return TRUE;
        break;
    case WM_MOUSEWHEEL:
        if (OnWheel(pMsg, short(HIWORD(pMsg->wParam))))
            return TRUE;
        break;
    case WM_KEYDOWN: {
        const UINT nKey = UINT(pMsg->wParam);
        if (nKey == VK_F1) {
            if (OnZoomKey(pMsg))
                return TRUE;
            break;
        }
        if (nKey == VK_HOME || nKey == VK_END) {
            if (TestKeyDown(nKey, LOWORD(pMsg->lParam), HIWORD(pMsg->lParam)))
                return TRUE;
            break;
        }
        if (m_bPaged) {
            if (nKey == VK_LEFT || nKey == VK_RIGHT) {
                TurnPage(nKey == VK_LEFT ? -1 : 1);
                return TRUE;
            }
            if (nKey == VK_PRIOR || nKey == VK_NEXT)
                return TRUE;
        } else if (::IsWindow(m_GridNormal.GetSafeHwnd())) {
            if (nKey == VK_UP) {
                m_GridNormal.SetFocusCell(m_GridNormal.GetTopleftNonFixedCell());
            } else if (nKey == VK_DOWN) {
                const CCellRange Visible = m_GridNormal.GetVisibleNonFixedCellRange();
                if (Visible.IsValid())
                    m_GridNormal.SetFocusCell(Visible.GetMaxRow(), Visible.GetMinCol());
            }
        }
        break;
    }
    default:
        break;
    }
    return CIoViewBase::PreTranslateMessage(pMsg);
}

bool CIoViewTimeSale::OnWheel(const MSG* pMsg, short zDelta)
{
    // The paged table pages with a known page; following the newest deals, turning towards
    // the user goes nowhere.
    if (!m_bPaged || m_iFirst == -1 || m_iLast == -1)
        return false;
    const int iSteps = zDelta / WHEEL_DELTA;
    if (m_bFollow && iSteps <= 0)
        return false;
    if (FirstTimeFor(pMsg, m_LastWheel))
        TurnPage(-iSteps);
    return true;
}

BOOL CIoViewTimeSale::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    const MSG* pMsg = GetCurrentMessage();
    if (OnWheel(pMsg && pMsg->message == WM_MOUSEWHEEL ? pMsg : nullptr, zDelta))
        return TRUE;
    return CIoViewBase::OnMouseWheel(nFlags, zDelta, pt);
}

void CIoViewTimeSale::ShowDetailDialog(CMerch* pMerch)
{
    if (CMainFrame* pMain = MainFrame())
        pMain->ShowDetailInfoDlgForMerch(0, pMerch);
}

// ---- context menu -----------------------------------------------------------------------------------

CNewMenu* CIoViewTimeSale::BuildContextMenu(CNewMenu& Menu)
{
    if (!Menu.LoadMenu(kMenuId))
        return nullptr;
    Menu.LoadToolBar(kMenuIcons);
    CNewMenu* pPopup = Menu.GetSubMenu(0);
    if (!pPopup)
        return nullptr;
    if (!m_pMerchXml)
        pPopup->EnableMenuItem(kCmdExportData, MF_BYCOMMAND | MF_GRAYED);
    PrepareViewPopupMenu(pPopup);
    return pPopup;
}

void CIoViewTimeSale::DoShowStdPopupMenu()
{
    if (m_iInDialog)
        return;
    CNewMenu Menu;
    if (CNewMenu* pPopup = BuildContextMenu(Menu)) {
        CPoint pt;
        ::GetCursorPos(&pt);
        CWnd* pOwner = MainFrame();
        pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, pOwner ? pOwner : AfxGetMainWnd());
    }
    Menu.DestroyMenu();
}

void CIoViewTimeSale::OnUpdateIoViewMenu(CCmdUI* pCmdUI)
{
    if (pCmdUI && pCmdUI->m_nID == kCmdExportData) {
        pCmdUI->Enable(m_pMerchXml != nullptr);
        return;
    }
    CIoViewBase::OnUpdateIoViewMenu(pCmdUI);
}

void CIoViewTimeSale::OnExportData()
{
    if (!m_pMerchXml)
        return;
    CDialogExportSaleData Dlg;
    Dlg.SetMerch(m_pMerchXml);
    Dlg.DoModal();
}

// ---- XML and titles ---------------------------------------------------------------------------------

bool CIoViewTimeSale::FromXml(TiXmlElement* pElement)
{
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || CString(CA2T(pszType, CP_UTF8)) != GetIoViewXmlName())
        return false;
    CMerch* pBefore = m_pMerchXml;
    FromXmlSimple(pElement);  // tab names, relations, colours and fonts
    m_pMerchXml = pBefore;
    SetRowHeights();
    int iMarketId = -1;
    CString StrCode;
    CMerch* pMerch = MerchOfViewXml(m_pAbsCenterManager, pElement, iMarketId, StrCode);
    OnVDataMerchChanged(iMarketId, StrCode, pMerch);
    return true;
}

CString CIoViewTimeSale::ToXml()
{
    return ToXmlSimple();
}

CString CIoViewTimeSale::GetDefaultXML()
{
    return GetDefaultXmlSimple(GetIoViewXmlName());
}

void CIoViewTimeSale::SetChildFrameTitle()
{
    const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(this);
    if (!pObject)
        return;
    CString StrTitle = pObject->m_StrShowName;
    if (m_pMerchXml)
        StrTitle += L" " + m_pMerchXml->m_MerchInfo.m_StrMerchCnName;
    if (auto* pFrame = m_hWnd ? DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()) : nullptr)
        pFrame->SetChildFrameTitle(StrTitle, FALSE);
}

// ---- activation and redraw --------------------------------------------------------------------------

void CIoViewTimeSale::OnIoViewActive()
{
    m_bActive = IsActiveInFrame() ? TRUE : FALSE;
    RequestLastIgnoredReqData();
    UpdateActiveMark();
    if (::IsWindow(m_GridNormal.GetSafeHwnd()))
        m_GridNormal.SetFocus();
    SetChildFrameTitle();
}

void CIoViewTimeSale::OnIoViewDeactive()
{
    m_bActive = FALSE;
    UpdateActiveMark();
}

void CIoViewTimeSale::LockRedraw()
{
    if (m_bLockRedraw)
        return;
    CIoViewBase::LockRedraw();
}

void CIoViewTimeSale::UnLockRedraw()
{
    if (!m_bLockRedraw)
        return;
    CIoViewBase::UnLockRedraw();
}

bool CIoViewTimeSale::IsRedrawHeld()
{
    return GetBiSplitTrackDelFlag() != 0 || GetParentPlexarViewDragFlag() != 0;
}

// ---- language and skin ------------------------------------------------------------------------------

bool CIoViewTimeSale::UiNotifyUpdate()
{
    ForgetPagedPicture();
    if (::IsWindow(GridInUse().GetSafeHwnd())) {
        SetShowStyle(m_iShowStyle);
        RefreshTable();
        GridInUse().UpdateWindow();
    }
    if (m_hWnd)
        Invalidate();
    return false;
}

void CIoViewTimeSale::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    ForgetPagedPicture();
    const int iKind = int(eUpdate);
    if (iKind != 0 && iKind != 2)
        return;
    SetRowHeights();
    if (!m_bPaged && ::IsWindow(m_GridNormal.GetSafeHwnd())) {
        m_GridNormal.DeleteNonFixedRows();
        RefreshTable();
    }
    if (iKind == 2) {
        if (m_XSBVert.m_hWnd) {
            m_XSBVert.InitResurceId(0);
            m_XSBVert.Invalidate();
        }
        if (m_XSBHorz.m_hWnd) {
            m_XSBHorz.InitResurceId(0);
            m_XSBHorz.Invalidate();
        }
    }
    TurnPage(0);
    if (::IsWindow(m_GridNormal.GetSafeHwnd()))
        m_GridNormal.Refresh();
}
