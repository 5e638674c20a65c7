/*
 * Builds and lays out the view's panels, saves and restores its settings as XML, and passes cloud
 * data, prices, timer ticks and grid clicks on to the panels. Creation fills the request records
 * with defaults, FromXml overwrites them from a saved page, and StartWarZone then connects to the
 * cloud client, so the three must run in that order. The configuration reply sets off the first
 * sectors request. Each reply is copied into the view before the panels see it, so a panel can
 * also read the last data from the view at any later time.
 */
#include "ioview/warzone/IoViewWarZone.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "ioview/base/MPIChildFrame.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/EmbeddedMarket.h"
#include "commonlib/CodeConvert.h"
#include "ctrlpack/GridCtrl.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/kline/KLineStrategy.h"
#include "cloudsvc/CloudClient.h"
#include "ioview/warzone/WarZoneCloudClient.h"
#include "ioview/warzone/WarZoneDialogs.h"
#include "ioview/warzone/WarZonePanels.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"

#include <tinyxml.h>

#include <cstdlib>
#include <iterator>
#include <string>

using namespace zvq_cloudengine;

IMPLEMENT_DYNCREATE(CIoViewWarZone, CIoViewBase)

const wchar_t* const CIoViewWarZone::kComLeft = L"左侧标签";
const wchar_t* const CIoViewWarZone::kComCondition = L"条件标签";
const wchar_t* const CIoViewWarZone::kComLine = L"线性标签";
const wchar_t* const CIoViewWarZone::kComZoneStatus = L"战区状态";
const wchar_t* const CIoViewWarZone::kComSectorStatus = L"板块状态";
const wchar_t* const CIoViewWarZone::kComResult = L"板块结果集";
const wchar_t* const CIoViewWarZone::kComStrategy = L"策略结果集";

namespace {

// Written by ToXml and demanded by FromXml as the view type; changing it makes pages saved earlier
// fail to load.
const char kXmlName[] = "IoViewWarZone";

// A null, as TinyXML returns for a missing attribute, becomes an empty text.
CString Wide(const char* psz)
{
    return psz ? CString(Utf8ToUnicode(psz).c_str()) : CString();
}

std::string Utf8(const CString& s)
{
    return UnicodeToUtf8(s.GetString());
}

// The modes and periods the view knows; anything else read from a page falls back.
bool IsKnownMode(const CString& s)
{
    return s == L"rotate" || s == L"indicator";
}

// The comparison is case-sensitive, so "day1" is not known and FromXml falls back to Min60.
bool IsKnownPeriod(const CString& s)
{
    return s == L"Min60" || s == L"Day1";
}


}  // namespace

// The three grid notifications are mapped as one range, so kGridStatus, kGridResult and
// kGridStrategy must stay consecutive, with kGridStatus lowest and kGridStrategy highest.
BEGIN_MESSAGE_MAP(CIoViewWarZone, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_NOTIFY_RANGE(NM_CLICK, kGridStatus, kGridStrategy, &CIoViewWarZone::OnGridNotify)
    ON_NOTIFY_RANGE(NM_DBLCLK, kGridStatus, kGridStrategy, &CIoViewWarZone::OnGridNotify)
    ON_NOTIFY_RANGE(NM_RCLICK, kGridStatus, kGridStrategy, &CIoViewWarZone::OnGridNotify)
    ON_COMMAND(kCmdMoreSelect, &CIoViewWarZone::OnMoreSelect)
    ON_MESSAGE(kMsgRunClosure, &CIoViewWarZone::OnRunClosure)
END_MESSAGE_MAP()

LRESULT CIoViewWarZone::OnRunClosure(WPARAM wParam, LPARAM lParam)
{
    return RunClosure(wParam, lParam);
}

CIoViewWarZone::CIoViewWarZone() = default;

// m_pFocusCom is a bare pointer to a panel the map owns, so it is cleared before the map lets the
// panels go. The shade is hidden here as well as in OnDestroy, which covers a view whose window
// was never made.
CIoViewWarZone::~CIoViewWarZone()
{
    HideLoadingShade();
    ClearSignalQueues();
    m_pFocusCom = nullptr;
    m_mapComs.clear();
}

// ---- panels ------------------------------------------------------------------------------------

std::shared_ptr<CWarZoneCom> CIoViewWarZone::GetCom(const CString& StrName)
{
    // A find rather than operator[], which would add an empty pointer under the unknown name and
    // make ForEachCom dereference it.
    auto it = m_mapComs.find(StrName);
    if (it != m_mapComs.end())
        return it->second;
    if (!m_pNullCom)
        m_pNullCom = std::make_shared<CWarZoneCom>(this);
    return m_pNullCom;
}

// Makes the panel class that belongs to the name. A name already created or not known is ignored,
// so a second call cannot replace a panel others point to.
void CIoViewWarZone::CreateCom(const CString& StrName)
{
    if (m_mapComs.count(StrName))
        return;
    std::shared_ptr<CWarZoneCom> pCom;
    if (StrName == kComLeft)
        pCom = std::make_shared<CWarZoneStrategyMechod>(this);
    else if (StrName == kComCondition)
        pCom = std::make_shared<CWarZoneConditonTab>(this);
    else if (StrName == kComLine)
        pCom = std::make_shared<CWarZoneLineTab>(this);
    else if (StrName == kComZoneStatus || StrName == kComSectorStatus)
        pCom = std::make_shared<CWarZoneStatus>(this);
    else if (StrName == kComResult)
        pCom = std::make_shared<CWarZoneResult>(this);
    else if (StrName == kComStrategy)
        pCom = std::make_shared<CWarZoneStrategy>(this);
    else
        return;
    m_mapComs[StrName] = pCom;
    pCom->Create();
}

// Cuts the client area from the top down, with L and T moving to the corner of what is left. A
// client area of 1030 x 651 gives a 30 high condition bar, a 30 wide left strip and a 21 high line
// strip; the remaining 1000 x 600 gives H = 200 and W = 500.
void CIoViewWarZone::LayoutComs(const CRect& rcClient)
{
    // An empty client area, as when minimized, keeps the last layout and with it the rectangles
    // OnGridNotify tests.
    if (rcClient.IsRectEmpty())
        return;
    int L = rcClient.left, T = rcClient.top;
    const int R = rcClient.right, B = rcClient.bottom;
    GetCom(kComCondition)->SetRect(CRect(L, T, R, T + 30));
    T += 30;
    GetCom(kComLeft)->SetRect(CRect(L, T, L + 30, B));
    L += 30;
    GetCom(kComLine)->SetRect(CRect(L, T, R, T + 21));
    T += 21;
    const int H = (B - T) / 3;
    const int W = (R - L) / 2;
    m_rcWarZoneStatus = CRect(L, T, L + W, T + H);
    m_rcSectorStatus = CRect(L + W, T, R, T + H);
    GetCom(kComZoneStatus)->SetRect(m_rcWarZoneStatus);
    GetCom(kComSectorStatus)->SetRect(m_rcSectorStatus);
    T += H;
    GetCom(kComResult)->SetRect(CRect(L, T, R, T + H));
    T += H;
    // This panel runs to B instead of T + H, so it takes the one or two pixels the division by
    // three leaves over; the sector status table does the same on the right with R.
    GetCom(kComStrategy)->SetRect(CRect(L, T, R, B));
}

// ---- window ------------------------------------------------------------------------------------

int CIoViewWarZone::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CIoViewBase::OnCreate(lpcs) == -1)
        return -1;
    InitialIoViewFace(this);
    // Set before anything is requested, and taken back in OnDestroy, so the port holds the window
    // only while it exists.
    SetPortWindow(m_hWnd);
    CWarZoneCloudClient* pClient = CWarZoneCloudClient::GetInstance();
    // Replaces the whole record, so values read from a page must come after this. The client's own
    // defaults stay for the fields not set below.
    m_SectorsParam = pClient->GetSectorsParam();
    m_SectorsParam.mode = L"rotate";
    m_SectorsParam.period = L"Min60";
    // The date comes from the market clock, not from the local one when a center manager is there:
    // on a machine set to another day the request still names the server's date, such as
    // "2024-03-05".
    const CTime Now(GetNowTime().GetTime());
    m_SectorsParam.date.Format(L"%04d-%02d-%02d", Now.GetYear(), Now.GetMonth(), Now.GetDay());
    m_PositionParam = pClient->GetPositionParam();
    for (const wchar_t* p : {L"Day1", L"Min60"}) {
        m_PositionParam.period.insert(p);
        m_PositionParam.periodAlert.insert(p);
    }
    for (const wchar_t* pszName : {kComLeft, kComCondition, kComLine, kComZoneStatus})
        CreateCom(pszName);
    // Both status tables are the same class; the kind, 0 for war zones and 1 for sectors, is what
    // sets them apart.
    GetCom(kComZoneStatus)->SetStatusKind(0);
    CreateCom(kComSectorStatus);
    GetCom(kComSectorStatus)->SetStatusKind(1);
    CreateCom(kComResult);
    CreateCom(kComStrategy);
    RegisterEvents();
    return 0;
}

void CIoViewWarZone::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    CRect rc;
    GetClientRect(&rc);
    LayoutComs(rc);
}

// Reports the background as erased, because OnPaint fills the whole client area itself; erasing
// first would only add flicker.
BOOL CIoViewWarZone::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CIoViewWarZone::OnPaint()
{
    // Constructed before the early returns, since it is what validates the update region; without
    // it Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!IsWindowVisible())
        return;
    if (GetParentPlexarViewDragFlag() || IsLockRedraw()) {
        LockRedraw();
        return;
    }
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(rc, GetIoViewColor(E_SysColor(0)));
    UnLockRedraw();
}

// More than a query: with no service address and no embedded service it first tries to attach the
// embedded market, looking for a center manager in the view and then in the main frame. The answer
// can therefore turn from false to true between two calls, which the one-second timer relies on.
bool CIoViewWarZone::CanReachService()
{
    CWarZoneCloudClient* pClient = CWarZoneCloudClient::GetInstance();
    // The frame attaches the embedded market at login, which may come before the market has
    // walked to its start time: a view that finds it ready attaches it then.
    if (CCloudClient::GetServiceAddress().IsEmpty() && !zvq_cloudengine::CWarZoneClient::HasEmbeddedService()) {
        CAbsCenterManager* pCenter = m_pAbsCenterManager;
        if (!pCenter)
            if (CMainFrame* pMain = CMainFrame::GetGlobal())
                pCenter = pMain->GetCenterManager();
        if (auto pEngine = pCenter ? ::GetEmbeddedMarket(pCenter) : nullptr)
            zvq_cloudengine::CWarZoneClient::SetEmbeddedMarket(pEngine);
    }
    return pClient->IsAttached() &&
           (!CCloudClient::GetServiceAddress().IsEmpty() || zvq_cloudengine::CWarZoneClient::HasEmbeddedService());
}

// Connects first, so the view is registered before the configuration is asked for. The request is
// made whether or not the service can be reached; m_bConfigSent only records which it was, so that
// the timers know whether to ask again.
void CIoViewWarZone::StartWarZone()
{
    CWarZoneCloudClient* pClient = CWarZoneCloudClient::GetInstance();
    pClient->ConnectWarZoneView(this);
    // Evaluated before the request, because the call may attach the embedded market the request
    // then uses.
    m_bConfigSent = CanReachService();
    pClient->RequestSectorsConfig();
    if (!m_hWnd)
        return;
    SetTimer(kTimerDrain, kTimerDrainMs, nullptr);
    SetTimer(kTimerAutoCheck, kTimerAutoCheckMs, nullptr);
    GetCom(kComCondition)->ShowUpdateTips(false, false);
    SetTimer(kTimerIdle, kTimerIdleMs, nullptr);
    SetTimer(kTimerSecond, kTimerSecondMs, nullptr);
}

// Restarts the drain timer that OnTimer stops once the queues are empty. Setting a timer under an
// id already running replaces it, so many pushes still leave one timer.
void CIoViewWarZone::OnSignalsQueued()
{
    if (m_hWnd)
        SetTimer(kTimerDrain, kTimerDrainMs, nullptr);
}

// Timers, shade and cloud connection go while the window still exists; the port's window is taken
// back last, before the base class handles the destruction.
void CIoViewWarZone::OnDestroy()
{
    for (UINT_PTR id : {UINT_PTR(kTimerDrain), UINT_PTR(kTimerSecond), UINT_PTR(kTimerAutoCheck),
                        UINT_PTR(kTimerIdle), UINT_PTR(kTimerCountdown), UINT_PTR(kTimerShade)})
        KillTimer(id);
    HideLoadingShade();
    CWarZoneCloudClient::GetInstance()->DisconnectWarZoneView(this);
    SetPortWindow(nullptr);
    CIoViewBase::OnDestroy();
}

// Most ticks end in the base class too; the automatic check returns early because
// OnAutoRefreshCheck decides that itself.
void CIoViewWarZone::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    case kTimerDrain:
        DrainSignalQueues();
        if (RestIfDrained())
            KillTimer(kTimerDrain);  // the next push wakes it (OnSignalsQueued)
        break;
    case kTimerSecond:
        // A view opened before the service could take requests (no address, the embedded
        // market not attached yet) asks for its configuration once it can.
        if (!m_bConfigSent && CanReachService()) {
            // Set before the request, so this branch runs once; if no reply comes, the automatic
            // check below repeats the request every five seconds until m_bConfigReceived is set.
            m_bConfigSent = true;
            CWarZoneCloudClient::GetInstance()->RequestSectorsConfig();
        }
        GetCom(kComCondition)->OnTimer(nIDEvent);
        GetCom(kComStrategy)->OnTimer(nIDEvent);
        break;
    case kTimerShade:
        HideLoadingShade();
        break;
    case kTimerAutoCheck:
        // A configuration request that went out unanswered is asked again.
        if (!m_bConfigReceived)
            CWarZoneCloudClient::GetInstance()->RequestSectorsConfig();
        OnAutoRefreshCheck();
        return;  // the check passes the tick on itself when it goes on
    case kTimerIdle:
        // The idle timer runs freely and is not restarted by input, so the mark lasts until its
        // next tick: input at second 9 of the ten is forgotten one second later.
        m_bUserActive = false;
        break;
    case kTimerCountdown:
        OnCountdownTick();
        break;
    default:
        break;
    }
    CIoViewBase::OnTimer(nIDEvent);
}

// Finds the panel behind a grid's notification and hands it the cell. bStatus tells the
// double-click handler that the grid is one of the two status tables.
void CIoViewWarZone::OnGridNotify(UINT nId, NMHDR* pNotify, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
    // NMHDR is the head of NM_GRIDVIEW, so this null test also covers the later uses of pNotify.
    const auto* pGrid = reinterpret_cast<const NM_GRIDVIEW*>(pNotify);
    if (!pGrid)
        return;
    const int iRow = pGrid->iRow, iCol = pGrid->iColumn;
    std::shared_ptr<CWarZoneCom> pCom;
    bool bStatus = false;
    if (nId == kGridStatus) {
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        // Both status tables' grids share the id: the cursor tells them apart.
        CWnd* pFrom = CWnd::FromHandle(pNotify->hwndFrom);
        CRect rcFrom;
        if (pFrom) {
            pFrom->GetWindowRect(&rcFrom);
            ScreenToClient(&rcFrom);
        }
        // The centre of the sending grid is tested rather than the cursor, which may have moved on
        // since the click; the cursor serves only when the grid's window is not found. PtInRect
        // leaves out the right edge, so a point on the border between the tables counts as the
        // sector table.
        const bool bZone = pFrom ? m_rcWarZoneStatus.PtInRect(rcFrom.CenterPoint()) : m_rcWarZoneStatus.PtInRect(pt);
        pCom = GetCom(bZone ? kComZoneStatus : kComSectorStatus);
        bStatus = true;
    } else if (nId == kGridResult) {
        pCom = GetCom(kComResult);
    } else if (nId == kGridStrategy) {
        pCom = GetCom(kComStrategy);
    } else {
        return;
    }
    switch (pNotify->code) {
    case NM_CLICK:
        pCom->OnGridClick(iRow, iCol);
        break;
    case NM_DBLCLK:
        pCom->OnGridDblClick(iRow, iCol, bStatus);
        break;
    case NM_RCLICK:
        pCom->OnGridRClick(iRow, iCol);
        break;
    default:
        break;
    }
}

// ---- framework ---------------------------------------------------------------------------------

void CIoViewWarZone::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    (void)iMarketId, (void)StrMerchCode;
    if (pMerch && pMerch != m_pMerchXml)
        m_pMerchXml = pMerch;
}

void CIoViewWarZone::SetCurrentMerch(CMerch* pMerch)
{
    if (pMerch)
        m_pMerchXml = pMerch;
}

// Composes the title as the view's name, a space and the Chinese name of the merchandise. Without
// a view object the fixed name is used, and without a window, or in a frame of another class, the
// title is not set.
void CIoViewWarZone::SetChildFrameTitle()
{
    const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(this);
    CString StrTitle = pObject ? CString(pObject->m_StrName) : CString(L"热点战区");
    if (m_pMerchXml)
        StrTitle += L" " + m_pMerchXml->m_MerchInfo.m_StrMerchCnName;
    if (CMPIChildFrame* pFrame = m_hWnd ? DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()) : nullptr)
        pFrame->SetChildFrameTitle(StrTitle);
}

// Stepping follows the panel in focus; the base class decides when there is no such panel or it
// has no neighbour to give.
CMerch* CIoViewWarZone::GetNextMerch(CMerch* pMerch, DWORD dwPrev)
{
    if (m_pFocusCom)
        if (CMerch* pNext = m_pFocusCom->GetNextMerch(pMerch, dwPrev != 0))
            return pNext;
    return CIoViewBase::GetNextMerch(pMerch, dwPrev);
}

// Without a focus panel the list comes back empty, still with true as the result.
bool CIoViewWarZone::GetMerchArray(CArray<CMerch*, CMerch*>& aMerchs)
{
    aMerchs.RemoveAll();
    if (m_pFocusCom)
        m_pFocusCom->GetMerchArray(aMerchs);
    return true;
}

// MFC passes a message through the parents of its target window before dispatching it, so input to
// the panels' child windows is seen here too. A click, wheel turn or key marks the user active and
// calls off a running countdown; mere mouse movement does not.
BOOL CIoViewWarZone::PreTranslateMessage(MSG* pMsg)
{
    switch (pMsg->message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_KEYUP:
        m_bUserActive = true;
        m_bCountdown = false;
        break;
    default:
        break;
    }
    return CIoViewBase::PreTranslateMessage(pMsg);
}

// One request covers the whole list: the first merchandise fills the main fields and the others
// follow as keys. With three attended, one is in the fields and two are in m_aMerchMore. An empty
// list sends nothing, as the request cannot be formed without a first one.
void CIoViewWarZone::RequestViewData()
{
    if (m_aSmartAttendMerchs.GetSize() == 0 || !m_aSmartAttendMerchs[0].m_pMerch)
        return;
    CMmiReqRealtimePrice Req;
    Req.m_iMarketId = m_aSmartAttendMerchs[0].m_pMerch->GetMarketId();
    Req.m_StrMerchCode = m_aSmartAttendMerchs[0].m_pMerch->GetCode();
    for (INT_PTR i = 1; i < m_aSmartAttendMerchs.GetSize(); ++i)
        if (CMerch* p = m_aSmartAttendMerchs[i].m_pMerch)
            Req.m_aMerchMore.Add(p->GetKey());
    DoRequestViewData(Req, 0, 1);
}

void CIoViewWarZone::UpdateAttendMerchs()
{
    // Keyed by pointer, so a merchandise shown by several panels is attended and requested once.
    std::map<CMerch*, int> mapMerchs;
    ForEachCom([&](CWarZoneCom& c) { c.CollectAttendMerchs(mapMerchs); });
    // Both attended collections are rebuilt together and must match: the array drives the request,
    // the map filters the prices that come back.
    m_mapAttendMerchs.clear();
    m_aSmartAttendMerchs.RemoveAll();
    for (const auto& [pMerch, v] : mapMerchs) {
        if (!pMerch)
            continue;
        m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, 8));
        m_mapAttendMerchs[pMerch] = v;
    }
    if (m_aSmartAttendMerchs.GetSize() > 0)
        RequestViewData();
}

// Prices of merchandise no panel shows are dropped here. The panels get null flags from this path
// and the push's own flags from OnVDataRealtimePricePush, so their OnRealtimePrice must accept
// null.
void CIoViewWarZone::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    if (!pMerch || !m_mapAttendMerchs.count(pMerch))
        return;
    ForEachCom([&](CWarZoneCom& c) { c.OnRealtimePrice(pMerch, nullptr); });
}

void CIoViewWarZone::OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag* pFlags)
{
    if (!pMerch || !m_mapAttendMerchs.count(pMerch))
        return;
    ForEachCom([&](CWarZoneCom& c) { c.OnRealtimePrice(pMerch, pFlags); });
}

// Fixes the light palette for the listed slots whatever the skin; every other slot still follows
// the base class.
COLORREF CIoViewWarZone::GetIoViewColor(E_SysColor eSysColor)
{
    switch (int(eSysColor)) {
    case 0: return RGB(255, 255, 255);
    case 1: return RGB(85, 85, 85);
    case 2: return RGB(215, 215, 215);
    case 6: return RGB(242, 48, 48);
    case 7: return RGB(51, 51, 51);
    case 8: return RGB(45, 158, 0);
    case 12: return RGB(215, 215, 215);
    case 13: return RGB(219, 235, 254);
    case 14: return RGB(242, 242, 242);
    default: return CIoViewBase::GetIoViewColor(eSysColor);
    }
}

// The light palette's images: the white skin's, whatever skin is on.
bool CIoViewWarZone::GetIoViewImageID(const E_SkinImgID& eImgID, int& iImageID)
{
    // The image enum is the index: 0 gives 6008, 4 gives 606 and 9 gives 6026. A value below 0 or
    // above 9 goes to the base class.
    static const int kImageIds[] = {6008, 6010, 6012, 6014, 606, 6018, 6020, 6022, 6024, 6026};
    const int i = int(eImgID);
    if (i < 0 || i >= int(std::size(kImageIds)))
        return CIoViewBase::GetIoViewImageID(eImgID, iImageID);
    iImageID = kImageIds[i];
    return true;
}

bool CIoViewWarZone::GetOneColor(const E_SkinOneColor& eColor, DWORD& dwColor)
{
    if (eColor == ESOCTabFrame) {
        dwColor = RGB(215, 215, 215);
        return true;
    }
    return CIoViewBase::GetOneColor(eColor, dwColor);
}

bool CIoViewWarZone::UiNotifyUpdate()
{
    ForEachCom([](CWarZoneCom& c) { c.OnUiNotify(); });
    return true;
}

// Drawing is locked while the panels change one after another, so the view repaints once at the
// end. Windows allows only one locked window at a time, so the unlock must follow on every path.
void CIoViewWarZone::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    if (m_hWnd)
        LockWindowUpdate();
    ForEachCom([&](CWarZoneCom& c) { c.OnSkinNotify(eUpdate); });
    if (m_hWnd)
        UnlockWindowUpdate();
}

void CIoViewWarZone::OnUserBlockUpdate(int iKind)
{
    if (iKind != CSubjectUserBlock::EUBUMerch)
        return;
    // Only these four panels are told; the tabs and strips are passed over.
    for (const wchar_t* pszName : {kComZoneStatus, kComSectorStatus, kComResult, kComStrategy})
        GetCom(pszName)->OnUserBlockChanged();
}

// ---- helpers for the panels --------------------------------------------------------------------

CGmtTime CIoViewWarZone::GetNowTime() const
{
    // The view's own center manager comes first, then the main frame's, and the local clock only
    // when neither exists.
    if (m_pAbsCenterManager)
        return m_pAbsCenterManager->GetServerTime();
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        if (CAbsCenterManager* pCenter = pMain->GetCenterManager())
            return pCenter->GetServerTime();
    return CGmtTime::GetCurrentTime();
}

// Mid(1) drops the first character, whatever it is, so a text without "#" would lose a digit.
// "#FF8000" parses to 0xFF8000 and gives RGB(255, 128, 0); the bytes are taken apart because a
// COLORREF keeps red in the lowest one.
COLORREF CIoViewWarZone::ColorFromHex(const CString& StrHex)
{
    if (StrHex.IsEmpty())
        return 0;
    const unsigned long v = std::wcstoul(StrHex.Mid(1).GetString(), nullptr, 16);
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

CMerch* CIoViewWarZone::FindMerchBySymbol(const CString& StrSymbol) const
{
    CMerchManager* pMerchs = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager() : nullptr;
    if (!pMerchs || StrSymbol.IsEmpty())
        return nullptr;
    // "600000.SS" names a Shanghai stock, "000001.SZ" a Shenzhen one: the exchange's stock
    // markets first, then its index and fund markets; a code without a suffix by code alone.
    static const int kShanghai[] = {1, 3, 0};
    static const int kShenzhen[] = {1001, 1004, 1008, 1003, 1000};
    CString StrCode = StrSymbol;
    const int* pMarkets = nullptr;
    size_t nMarkets = 0;
    const int iDot = StrSymbol.Find(L'.');
    // "600000.SS" splits at 6 into the code "600000" and the suffix "SS", and is looked up in
    // markets 1, 3 and 0 in turn. A dot in first place is not a separator, so such a text is
    // looked up whole.
    if (iDot > 0) {
        const CString StrSuffix = StrSymbol.Mid(iDot + 1);
        StrCode = StrSymbol.Left(iDot);
        if (StrSuffix.CompareNoCase(L"SS") == 0 || StrSuffix.CompareNoCase(L"SH") == 0) {
            pMarkets = kShanghai;
            nMarkets = std::size(kShanghai);
        } else if (StrSuffix.CompareNoCase(L"SZ") == 0) {
            pMarkets = kShenzhen;
            nMarkets = std::size(kShenzhen);
        }
    }
    CMerch* pMerch = nullptr;
    for (size_t i = 0; i < nMarkets; ++i)
        if (pMerchs->FindMerch(StrCode, pMarkets[i], pMerch) && pMerch)
            return pMerch;
    pMerch = nullptr;
    // Only a text without a known suffix gets here with no market list. When the suffix was known
    // but nothing matched, the result stays null, so "000001.SZ" never turns into a Shanghai
    // merchandise with the same code.
    if (!pMarkets)
        pMerchs->FindMerch(StrCode, pMerch, 1);
    return pMerch;
}

bool CIoViewWarZone::GetUserBlockColor(CMerch* pMerch, COLORREF& clr)
{
    if (!pMerch)
        return false;
    T_Block* pBlock = CUserBlockManager::Instance()->GetBlock(pMerch);
    // 0xFF000000 (CLR_DEFAULT) means the block has no colour of its own. The result is then false
    // and clr is left as it was, though IsInUserBlock is true for the same merchandise.
    if (!pBlock || pBlock->m_clrBlock == 0xFF000000)
        return false;
    clr = pBlock->m_clrBlock;
    return true;
}

bool CIoViewWarZone::IsInUserBlock(CMerch* pMerch)
{
    return pMerch && CUserBlockManager::Instance()->GetBlock(pMerch) != nullptr;
}

void CIoViewWarZone::OpenMerchChart(CMerch* pMerch, int iCycle, const CString& StrLabel)
{
    CMainFrame* pMain = CMainFrame::GetGlobal();
    if (!pMerch || !pMain)
        return;
    T_ComposeStrategy& Strategy = T_ComposeStrategy::Instance();
    // The strategy object is one shared instance, so it is filled before the page is opened and
    // cleared again on the way out; a return placed between the two would leave it filled.
    Strategy.GloabSet(pMerch->GetMarketId(), pMerch->GetCode(), 2, iCycle, StrLabel);
    // A page just made has no chart yet: the banner goes to it once it has one.
    if (CMPIChildFrame* pFrame = pMain->ShowMerchChartByMerch(33352, pMerch, 1))
        CIoViewKLine::RotateWhenPageReady(pFrame, iCycle, StrLabel);
    Strategy.GloabClear();
}

// Starts from the standard menu and strips or renames entries for the merchandise. The positions
// used below count on that menu's order, so a change to it or to the order of these steps can
// remove the wrong entry.
void CIoViewWarZone::ShowMerchMenu(CMerch* pMerch)
{
    if (!CMainFrame::GetGlobal())
        return;
    CNewMenu Menu;
    CNewMenu* pPopup = BuildStdPopupMenu(Menu);
    if (!pPopup)
        return;
    PrepareViewPopupMenu(pPopup);
    for (UINT id : {34003u, 34005u, 34004u, 32881u, 32780u})
        pPopup->RemoveMenu(id, MF_BYCOMMAND);
    // Removed from the highest position down, since each removal moves the later entries up:
    // taking 7 first would turn the old 8 into 7.
    for (UINT iPos : {9u, 8u, 7u})
        pPopup->RemoveMenu(iPos, MF_BYPOSITION);
    // "删除自选股" removes from the watch list: a merchandise only another user block holds keeps
    // the addition (and its "从板块删除").
    if (CUserBlockManager::Instance()->IsInUserOptions(pMerch))
        pPopup->ModifyMenu(35146, MF_BYCOMMAND | MF_STRING, 35147,
                           CLanguage::GetInistance().TranslateText(L"IoViewBase_2006_0", L"删除自选股"));
    if (!IsInUserBlock(pMerch))
        pPopup->RemoveMenu(6, MF_BYPOSITION);
    // Under skin type 0 the menu colours are switched to those of type 1 while the menu is open.
    // TrackPopupMenu returns only when the menu has closed, so the colours can be put back right
    // after it.
    const bool bBlackSkin = CSkinManager::GetSkinType() == 0;
    if (bBlackSkin)
        InitMenuSkinColors(E_SkinType(1));
    CPoint pt;
    ::GetCursorPos(&pt);
    pPopup->TrackPopupMenu(TPM_VERTICAL, pt.x, pt.y, AfxGetMainWnd());
    if (bBlackSkin)
        InitMenuSkinColors();
    Menu.DestroyMenu();
}

// ---- data from the cloud client ----------------------------------------------------------------

void CIoViewWarZone::OnPublicConfig(const T_WarZonePublicConfig* pConfig)
{
    if (!pConfig)
        return;
    m_PublicConfig = *pConfig;
    // Stops the automatic check from asking for the configuration again.
    m_bConfigReceived = true;
    // The first sectors request carries this view's parameters, not the client's defaults.
    CWarZoneCloudClient* pClient = CWarZoneCloudClient::GetInstance();
    T_WarZoneSectorsParam Sectors;
    T_WarZonePositionParam Position;
    BuildParams(Sectors, Position);
    pClient->SetSectorsParam(Sectors, false, false);
    pClient->RequestSectors();
    // Three separate passes, so every panel has the configuration before any of them gets the
    // parameters that refer to it.
    ForEachCom([&](CWarZoneCom& c) { c.OnPublicConfig(m_PublicConfig); });
    ForEachCom([&](CWarZoneCom& c) { c.SetSectorsParam(m_SectorsParam); });
    ForEachCom([&](CWarZoneCom& c) { c.SetPositionParam(m_PositionParam); });
}

void CIoViewWarZone::OnWarZoneRecord(const T_WarZoneRecord* pRecord)
{
    if (!pRecord)
        return;
    m_WarZoneRecord = *pRecord;
    // A page with neither a WarZones nor a Blocks element leaves the choice open, so every sector
    // and war zone of the record is selected. Either element, even an empty one, is taken as the
    // saved choice and nothing is added.
    if (!m_bWarZonesFromXml && !m_bBlocksFromXml) {
        for (const T_WarZoneSector& s : m_WarZoneRecord.hangye)
            m_SectorsParam.sectorCodes.insert(s.code);
        for (const T_WarZoneSector& s : m_WarZoneRecord.zhanqu)
            m_SectorsParam.sectorCodes.insert(s.code);
    }
    // Opened after the codes are in and before the panels react, so whatever they change goes out
    // as one batch when the guard closes at the end of the function.
    CWarZoneRefreshGuard Guard(this, false);
    ForEachCom([&](CWarZoneCom& c) { c.OnWarZoneRecord(m_WarZoneRecord); });
}

void CIoViewWarZone::OnSectorsResult(const T_WarZoneSectorsResult* pResult)
{
    if (!pResult)
        return;
    m_SectorsResult = *pResult;
    ForEachCom([&](CWarZoneCom& c) { c.OnSectorsResult(m_SectorsResult); });
    // Hidden only after the panels hold the new data, so the old tables do not show through in
    // between.
    HideLoadingShade();
}

void CIoViewWarZone::OnStrategyRecordResult(const T_WarZoneStrategyRecord* pRecord)
{
    if (!pRecord)
        return;
    m_StrategyRecord = *pRecord;
    ForEachCom([&](CWarZoneCom& c) { c.OnStrategyRecord(m_StrategyRecord); });
}

// Unlike the other results, a warning is not stored in the view and goes to the strategy panel
// alone, before its positions are queued.
void CIoViewWarZone::OnStrategyRecordWarn(const T_WarZoneStrategyRecordWarn* pWarn)
{
    if (!pWarn)
        return;
    GetCom(kComStrategy)->OnStrategyRecordWarn(*pWarn);
    QueueWarnPositions(*pWarn);
}

void CIoViewWarZone::OnPortStockSignal(const T_WarZoneStockSignal& Signal)
{
    GetCom(kComResult)->OnStockSignal(Signal);
}

void CIoViewWarZone::OnPortSectorSignal(const T_WarZoneSectorSignal& Signal, bool bZone)
{
    std::shared_ptr<CWarZoneCom> pTarget = GetCom(bZone ? kComZoneStatus : kComSectorStatus);
    // The signal is delivered before the count is read, so the rotation text already includes it.
    // The total comes from the last war-zone record and is 0 until one has arrived.
    pTarget->OnSectorSignal(Signal);
    const size_t nTotal = bZone ? m_WarZoneRecord.zhanqu.size() : m_WarZoneRecord.hangye.size();
    // Starts at 0, so the text has a defined count even if the panel writes none.
    int iCount = 0;
    pTarget->GetRotationCount(&iCount);
    T_WarZoneUiEvent Event;
    Event.name = RotationText(iCount, int(nTotal));
    Event.flag = bZone;
    GetCom(kComLine)->SetRotationText(Event);
}

// ---- XML ---------------------------------------------------------------------------------------

bool CIoViewWarZone::FromXml(TiXmlElement* pElement)
{
    if (!pElement || !pElement->Value() || std::string(GetXmlElementValue()) != pElement->Value())
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || std::string(pszType) != kXmlName)
        return false;
    const char* pszMarket = pElement->Attribute(GetXmlElementAttrMarketId());
    const int iMarket = pszMarket ? std::atoi(pszMarket) : 0;
    const CString StrCode = Wide(pElement->Attribute(GetXmlElementAttrMerchCode()));
    CMerch* pMerch = nullptr;
    if (CMerchManager* pMerchs = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager() : nullptr)
        pMerchs->FindMerch(StrCode, iMarket, pMerch);
    // Null when the page's code is unknown or there is no center manager; ToXml then writes an
    // empty code and market 0.
    m_pMerchXml = pMerch;

    m_bWarZonesFromXml = m_bBlocksFromXml = false;
    m_SectorsParam.sectorCodes.clear();
    // Reads one check list. A missing "check" counts as checked; "0", or a text that is no number,
    // as unchecked. An unchecked code still enters the map, so ToXml can write it back, but not
    // the codes the request carries. War zones and blocks share that one set of codes.
    auto readChecks = [&](TiXmlElement* pList, std::map<CString, bool>& mapChecks) {
        for (TiXmlElement* p = pList->FirstChildElement(); p; p = p->NextSiblingElement()) {
            const char* pszCode = p->Attribute("code");
            if (!pszCode)
                continue;
            const char* pszCheck = p->Attribute("check");
            const bool bCheck = !pszCheck || std::atoi(pszCheck) != 0;
            const CString Code = Wide(pszCode);
            mapChecks.emplace(Code, bCheck);
            if (bCheck)
                m_SectorsParam.sectorCodes.insert(Code);
        }
    };
    auto readCodes = [](TiXmlElement* pList, auto add) {
        for (TiXmlElement* p = pList->FirstChildElement(); p; p = p->NextSiblingElement())
            if (const char* pszCode = p->Attribute("code"))
                add(Wide(pszCode));
    };
    for (TiXmlElement* pChild = pElement->FirstChildElement(); pChild; pChild = pChild->NextSiblingElement()) {
        const std::string Name = pChild->Value() ? pChild->Value() : "";
        if (Name == "WarZones") {
            m_bWarZonesFromXml = true;
            readChecks(pChild, m_mapWarZoneChecks);
        } else if (Name == "Blocks") {
            m_bBlocksFromXml = true;
            readChecks(pChild, m_mapBlockChecks);
        } else if (Name == "includeSt" || Name == "includeStandby") {
            // The conditional picks which of the two fields is assigned; without a "check"
            // attribute the field keeps its value.
            if (const char* psz = pChild->Attribute("check"))
                (Name == "includeSt" ? m_SectorsParam.includeSt : m_SectorsParam.includeStandby) = std::atoi(psz) != 0;
        } else if (Name == "mode" || Name == "period" || Name == "strategyCode") {
            const char* psz = pChild->Attribute("type");
            if (!psz)
                continue;
            const CString Value = Wide(psz);
            // A page of another version may name a mode or period this view does not
            // know: it keeps the default then rather than show an empty table.
            if (Name == "mode")
                m_SectorsParam.mode = IsKnownMode(Value) ? Value : CString(L"rotate");
            else if (Name == "period")
                m_SectorsParam.period = IsKnownPeriod(Value) ? Value : CString(L"Min60");
            else
                m_SectorsParam.strategyCode = Value;
        } else if (Name == "rotateFields") {
            m_SectorsParam.rotateCodes.clear();
            readCodes(pChild, [&](const CString& s) { m_SectorsParam.rotateCodes.push_back(s); });
        } else if (Name == "periodBuySell") {
            // Cleared only when the element is present: a page without it keeps the Day1 and Min60
            // set in OnCreate, while an empty element leaves no period at all.
            m_PositionParam.period.clear();
            readCodes(pChild, [&](const CString& s) { m_PositionParam.period.insert(s); });
        } else if (Name == "periodAlertBuySell") {
            m_PositionParam.periodAlert.clear();
            readCodes(pChild, [&](const CString& s) { m_PositionParam.periodAlert.insert(s); });
        }
    }
    // Last, so the first requests are built from the page's values and not from the defaults.
    StartWarZone();
    return true;
}

// Writes the element and attribute names FromXml reads, so the two must change together. Texts are
// turned into UTF-8 for TinyXML and the finished document back into wide characters.
CString CIoViewWarZone::ToXml()
{
    TiXmlElement Root(GetXmlElementValue());
    Root.SetAttribute(GetXmlElementAttrIoViewType(), kXmlName);
    Root.SetAttribute(GetXmlElementAttrMerchCode(), m_pMerchXml ? Utf8(m_pMerchXml->GetCode()) : std::string());
    Root.SetAttribute(GetXmlElementAttrMarketId(), m_pMerchXml ? m_pMerchXml->GetMarketId() : 0);
    auto addChecks = [&](const char* pszName, const std::map<CString, bool>& mapChecks) {
        TiXmlElement List(pszName);
        for (const auto& [code, check] : mapChecks) {
            // The tag name is free, as FromXml walks the child elements whatever they are called
            // and looks only at their attributes.
            TiXmlElement Item("b1");
            Item.SetAttribute("code", Utf8(code));
            Item.SetAttribute("check", check ? 1 : 0);
            // InsertEndChild stores a copy, so the elements can live on the stack, but they must
            // be complete before they are inserted.
            List.InsertEndChild(Item);
        }
        Root.InsertEndChild(List);
    };
    auto addCodes = [&](const char* pszName, const auto& codes) {
        TiXmlElement List(pszName);
        for (const CString& code : codes) {
            TiXmlElement Item("b1");
            Item.SetAttribute("code", Utf8(code));
            List.InsertEndChild(Item);
        }
        Root.InsertEndChild(List);
    };
    auto addValue = [&](const char* pszName, const char* pszAttr, const std::string& Value) {
        TiXmlElement Item(pszName);
        Item.SetAttribute(pszAttr, Value);
        Root.InsertEndChild(Item);
    };
    addChecks("WarZones", m_mapWarZoneChecks);
    addChecks("Blocks", m_mapBlockChecks);
    addValue("includeSt", "check", m_SectorsParam.includeSt ? "1" : "0");
    addValue("includeStandby", "check", m_SectorsParam.includeStandby ? "1" : "0");
    addValue("mode", "type", Utf8(m_SectorsParam.mode));
    addValue("period", "type", Utf8(m_SectorsParam.period));
    addValue("strategyCode", "type", Utf8(m_SectorsParam.strategyCode));
    addCodes("rotateFields", m_SectorsParam.rotateCodes);
    addCodes("periodBuySell", m_PositionParam.period);
    addCodes("periodAlertBuySell", m_PositionParam.periodAlert);
    TiXmlPrinter Printer;
    Printer.SetIndent("");
    Printer.SetLineBreak("\n");
    Root.Accept(&Printer);
    return Wide(Printer.CStr());
}

// Names merchandise 600000 in market 1 and has no child elements, so a page made from it keeps the
// default mode and periods and has every sector of the first record selected.
CString CIoViewWarZone::GetDefaultXML()
{
    CString Str;
    Str.Format(L"<%s %s=\"%s\" %s=\"600000\" %s=\"1\" >\n</%s>\n", (LPCWSTR)Wide(GetXmlElementValue()),
               (LPCWSTR)Wide(GetXmlElementAttrIoViewType()), (LPCWSTR)Wide(kXmlName),
               (LPCWSTR)Wide(GetXmlElementAttrMerchCode()), (LPCWSTR)Wide(GetXmlElementAttrMarketId()),
               (LPCWSTR)Wide(GetXmlElementValue()));
    return Str;
}
