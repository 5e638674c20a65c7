/*
 * Shows the day's stock pool as a grid whose rows carry live prices. A pool request goes out over
 * HTTP through the business center or, when no address is configured, is answered from the
 * embedded market; either way the reply text is posted to the main frame rather than used here.
 * Rows are drawn from the shared store that GetTodayStockArray returns, and OnPoolDataChanged
 * redraws them before it asks for prices. A filled row keeps its merchandise pointer and record
 * index as item data, which selection, menus and price updates read back.
 */
#include "ioview/panels/IoViewTodayStockPool.h"

#include "app/MainFrm.h"
#include "app/MainFrmMsgs.h"
#include "business/BusinessCenter.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/EmbeddedMarket.h"
#include "commonlib/Json.h"
#include "centerhub/ReportScheme.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/NumberFormat.h"
#include "commonlib/UrlParser.h"
#include "ctrlpack/FontFactory.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/XScrollBar.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/RealtimePrice.h"
#include "stores/TodayStockArray.h"

#include <marketsim/today_pool.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

using zvq_TodayStockPool::T_TodayStock;

IMPLEMENT_DYNCREATE(CIoViewTodayStockPool, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewTodayStockPool, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

constexpr UINT kTspCentered = DT_CENTER | DT_VCENTER | DT_SINGLELINE;  // 0x25
constexpr UINT kTspLeft = DT_LEFT | DT_VCENTER | DT_SINGLELINE;        // 0x24

// Each entry holds an id, a title, a width and a text format. The array order is the order on
// screen, while the id picks the value in SetRowData, so id 4 can stand ninth. Entries may be
// moved freely, but a new id needs its own case there or its cells show "-". The widths add up to
// 1370, the point below which LayoutChildren starts to need a horizontal bar.
const T_TodayStockColumn kTspColumns[] = {
    {1, L"股票代码", 100, kTspCentered},      {2, L"股票名称", 100, kTspCentered},
    {3, L"自选", 100, kTspCentered},          {5, L"最新价", 110, kTspCentered},
    {6, L"入选价", 100, kTspCentered},        {7, L"入选时间", 240, kTspCentered},
    {8, L"资金流向", 100, kTspCentered},      {9, L"所属行业", 100, kTspCentered},
    {4, L"当日涨幅", 100, kTspCentered},      {11, L"流通股本(万)", 160, kTspCentered},
    {12, L"流通市值(万)", 160, kTspLeft},
};

const T_TodayStockColumnSet kTspColumnSet = {L"今日股池", kTspColumns, int(sizeof(kTspColumns) / sizeof(kTspColumns[0])), 0,
                                             0xFFFFFF};

// The line is converted to UTF-8, so text outside the local code page survives, and flushed at
// once so it is not held back if the process ends abruptly.
void TspLog(const CString& StrLine)
{
    std::fprintf(stderr, "[vexa] %s\n", static_cast<const char*>(CW2A(StrLine, CP_UTF8)));
    std::fflush(stderr);
}

CString TspTr(LPCTSTR pszKey, LPCTSTR pszText)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszText);
}

// Only an exact zero counts as flat, so a change of 0.001 already takes the rise colour even where
// two decimals would print as zero.
COLORREF TspSignColor(float v)
{
    return v == 0.f ? COLORREF(CIoViewTodayStockPool::kClrFlat)
                    : v > 0.f ? COLORREF(CIoViewTodayStockPool::kClrRise) : COLORREF(CIoViewTodayStockPool::kClrFall);
}

// The service's reply as the business center hands it over.
struct T_PoolReply {
    int m_iTag = 0;
    std::string m_strText;
    explicit T_PoolReply(const std::string& strText) : m_strText(strText) {}
};

// The one request for the pool that may be under way, and its handlers. Lives as long as
// the process, so a view that goes before the reply comes leaves nothing dangling.
class CPoolRequest {
public:
    bool IsBusy() const { return m_bBusy; }
    // Marks the request as under way and keeps its address, which OnReply later hands to the frame
    // along with the text.
    void Sent(const std::string& strUrl)
    {
        m_bBusy = true;
        m_strUrl = strUrl;
    }
    bool OnReply(T_PoolReply* pReply)
    {
        // Cleared before anything can fail, so that a reply that cannot be passed on does not
        // block later requests.
        m_bBusy = false;
        // The frame parses and logs the reply as it does for every pool reply.
        CWnd* pMain = AfxGetMainWnd();
        // The strings live on the heap because the message is posted and handled after this method
        // has returned. A successful post hands both to the receiver; a failed one leaves them
        // here to be deleted. A null reply travels as an empty text.
        auto* pText = new std::string(pReply ? pReply->m_strText : std::string());
        auto* pUrl = new std::string(m_strUrl);
        if (!pMain || !::PostMessageW(pMain->GetSafeHwnd(), UM_TodayStockPool, WPARAM(pText), LPARAM(pUrl))) {
            delete pText;
            delete pUrl;
            TspLog(L"today's stock pool: no main window for the reply");
            return false;
        }
        return true;
    }
    bool OnError(zvq_bussiness::httpError* pError)
    {
        m_bBusy = false;
        CString StrLine;
        // The CA2W temporary lives until the end of this statement, so its pointer is valid for
        // Format but must not be kept beyond it. A null error is logged as status 0 with no
        // reason.
        StrLine.Format(L"today's stock pool request failed: status %ld, %s", pError ? pError->GetHttpStatus() : 0L,
                       pError ? static_cast<LPCWSTR>(CA2W(pError->GetReason().c_str(), CP_UTF8)) : L"");
        TspLog(StrLine);
        return false;
    }

private:
    // True from Sent until OnReply or OnError runs. Both handlers have to clear it, otherwise
    // RequestPoolFromService would refuse for the rest of the process.
    bool m_bBusy = false;
    std::string m_strUrl;
};

CPoolRequest& PoolRequest()
{
    // Built on first use and shared by all views of this class, which is what limits them to one
    // HTTP request between them.
    static CPoolRequest s_Request;
    return s_Request;
}

} // namespace

const T_TodayStockColumnSet& CIoViewTodayStockPool::GetColumnSet()
{
    return kTspColumnSet;
}

CIoViewTodayStockPool::CIoViewTodayStockPool()
{
    // Registers with the shared store for as long as the object exists, even before its window
    // does. Methods that work on the grid therefore test for it and for its window handle.
    GetTodayStockArray()->AddView(this);
}

CIoViewTodayStockPool::~CIoViewTodayStockPool()
{
    // Pairs with AddView in the constructor; without it the store would be left holding a pointer
    // to a destroyed view.
    GetTodayStockArray()->RemoveView(this);
}

// ---- the service ----------------------------------------------------------------------------------

namespace {
// Declared ahead for RequestPoolFromService. The definition further down sits in the same unnamed
// namespace, since all such blocks in one source file are one namespace.
bool RequestPoolFromEmbeddedMarket();
}

// Returns true only when a request or a reply is really on its way. False covers a request already
// under way, a refused address, no center to ask, and no embedded market to fall back on.
bool CIoViewTodayStockPool::RequestPoolFromService()
{
    CPoolRequest& Request = PoolRequest();
    if (Request.IsBusy())
        return false;
    const CString StrUrl = CUrlConfig::Instance()->GetUrl(L"todayStockPool");
    if (StrUrl.IsEmpty())
        return RequestPoolFromEmbeddedMarket();
    if (!frame_msgs::IsWebAddress(StrUrl)) {
        // Only the scheme: the address may carry the user's data.
        const int iColon = StrUrl.Find(L':');
        TspLog(L"today's stock pool: address refused (scheme \"" + StrUrl.Left(iColon > 0 ? std::min(iColon, 16) : 0) +
               L"\"), only http and https are fetched");
        return false;
    }
    zvq_bussiness::CBusinessCenterMap& Centers = zvq_bussiness::CBusinessCenterMap::Instance();
    if (!Centers.HasCenter(kServiceCenter)) {
        TspLog(L"today's stock pool: no business center to ask");
        return false;
    }
    zvq_bussiness::HttpRequestParam Param;
    Param.m_iCenterId = kServiceCenter;
    Param.m_iTaskId = kServiceCenter;
    Param.m_StrUrl = StrUrl;
    Param.m_iMethod = 1;  // GET
    // Has to come before the post: if a handler ran before PostHttpRequest returned, setting the
    // flag afterwards would leave the request busy with nothing to clear it.
    Request.Sent(static_cast<const char*>(CW2A(StrUrl, CP_UTF8)));
    Centers.PostHttpRequest(Param, &Request, &CPoolRequest::OnReply, &CPoolRequest::OnError);
    return true;
}

// Writes the embedded market's pool as the JSON text a service would send. The key names, spelling
// included, are the contract with whoever parses the reply, so they cannot be changed on this side
// alone.
std::string CIoViewTodayStockPool::BuildEmbeddedPoolReply(const marketsim::Engine& Market)
{
    // Created as an array rather than left null, so an empty pool is written as [] and not as
    // null.
    Json::Value Result(Json::arrayValue);
    int iSeq = 0;
    for (const marketsim::PoolStock& s : marketsim::TodayStockPool(Market)) {
        Json::Value e(Json::objectValue);
        // Numbering starts at 1, in the order in which the market lists its picks.
        e["seqNum"] = ++iSeq;
        e["stocktCode"] = s.key.code;
        e["stocktName"] = s.name;
        char szPrice[32];
        // Prices travel as text with two decimals, so 12.3 becomes "12.30". The same text serves
        // as both price and newPrice.
        std::snprintf(szPrice, sizeof szPrice, "%.2f", s.price);
        e["price"] = szPrice;
        e["newPrice"] = szPrice;
        // The market's own time of the pick (Shanghai).
        const std::time_t t = std::time_t(s.time + 8 * 3600);
        std::tm tmPick{};
        gmtime_r(&t, &tmPick);
        char szTime[32];
        std::strftime(szTime, sizeof szTime, "%Y-%m-%d %H:%M:%S", &tmPick);
        e["time"] = szTime;
        e["industry"] = s.industry;
        e["marketId"] = s.key.market;
        Result.append(e);
    }
    Json::Value Root(Json::objectValue);
    Root["code"] = 0;
    Root["message"] = "ok";
    Root["result"] = Result;
    return Json::FastWriter().write(Root);
}

namespace {

bool RequestPoolFromEmbeddedMarket()
{
    auto* pMain = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    // The shared pointer keeps the engine alive while the reply is built from it, even if its
    // owner lets go meanwhile. Without a main frame it stays empty and the request fails below.
    const std::shared_ptr<const marketsim::Engine> pMarket =
        pMain ? GetEmbeddedMarket(pMain->GetCenterManager()) : std::shared_ptr<const marketsim::Engine>();
    if (!pMarket) {
        TspLog(L"today's stock pool: no address configured (todayStockPool) and no embedded market");
        return false;
    }
    // Handed to the frame as a service's reply is, so the store reads both alike.
    auto* pText = new std::string(CIoViewTodayStockPool::BuildEmbeddedPoolReply(*pMarket));
    // The source address is empty here, as no address was fetched. As in OnReply, both strings
    // pass to the receiver with a successful post and are deleted here otherwise.
    auto* pSource = new std::string();
    if (!::PostMessageW(pMain->GetSafeHwnd(), UM_TodayStockPool, WPARAM(pText), LPARAM(pSource))) {
        delete pText;
        delete pSource;
        return false;
    }
    return true;
}

} // namespace

bool CIoViewTodayStockPool::IsPoolRequestPending()
{
    // Covers the HTTP request alone. The embedded market's reply is built and posted in one go and
    // never sets the busy flag.
    return PoolRequest().IsBusy();
}

// ---- window ---------------------------------------------------------------------------------------

int CIoViewTodayStockPool::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);
    // The font is fetched before CreateGrid, which applies it to the grid.
    m_pFont = gFontFactory.GetFont(L"Arial", -14, FW_NORMAL);
    CreateGrid();
    StartRequestTimer();
    // The first view of a session asks the service; later ones show what the store holds.
    if (!GetTodayStockArray()->HasReply())
        RequestPoolFromService();
    return 0;
}

void CIoViewTodayStockPool::CreateGrid()
{
    const CRect rcEmpty(0, 0, 0, 0);
    // If Create fails, m_pGrid stays set but has no window and the scroll bars stay null. That is
    // why other methods test GetSafeHwnd as well as the pointer.
    m_pGrid = std::make_unique<CGridCtrlNormal>();
    if (!m_pGrid->Create(rcEmpty, this, kIdGrid, WS_CHILD | WS_VISIBLE | WS_TABSTOP))
        return;
    m_pGrid->SetIoViewBase(this);
    m_pGrid->ShowWindow(SW_SHOW);
    m_pGrid->SetDonotScrollToNonExistCell(3);
    m_pGrid->SetDefaultCellType(RUNTIME_CLASS(CGridCellSys));
    m_pGrid->SetListMode(TRUE);
    m_pGrid->SetSingleRowSelection(TRUE);
    m_pGrid->EnableTitleTips(FALSE);
    m_pGrid->SetShowSelectWhenLoseFocus(FALSE);
    m_pGrid->SetGridBkColor(RGB(0, 0, 0));
    m_pGrid->SetFixColBkColor(RGB(0, 0, 0));
    m_pGrid->SetBlankClickClearSelection(TRUE);
    m_pGrid->SetFixedColumnCount(2);
    m_pGrid->SetEditable(FALSE);
    if (CGridCellBase* pCell = m_pGrid->GetDefaultCell(FALSE, FALSE)) {
        pCell->SetBackClr(RGB(0, 0, 0));
        pCell->SetTextClr(kClrText);
    }
    // The header row, the fixed columns' part of it included.
    for (BOOL bFixedCol : {FALSE, TRUE})
        if (CGridCellBase* pCell = m_pGrid->GetDefaultCell(TRUE, bFixedCol)) {
            pCell->SetBackClr(kClrHeaderBk);
            pCell->SetTextClr(kClrText);
        }
    if (CGridCellBase* pCell = m_pGrid->GetDefaultCell(FALSE, TRUE)) {
        pCell->SetBackClr(RGB(0, 0, 0));
        pCell->SetTextClr(kClrText);
    }
    m_pGrid->ShowGridLine(FALSE);
    m_pGrid->SetDrawSelectedCellStyle(FALSE);
    m_pGrid->SetDrawFixedCellGridLineAsNormal(TRUE);
    m_pGrid->EnableSelection(TRUE);
    m_pGrid->SetHeaderSort(TRUE);
    m_pGrid->SetRowResize(FALSE);
    m_pGrid->SetAutoHideFragmentaryCell(FALSE);
    if (m_pFont)
        m_pGrid->SetFont(m_pFont);
    m_pGrid->SetDefCellMargin(2);

    m_pHorz = std::make_unique<CXScrollBar>();
    m_pVert = std::make_unique<CXScrollBar>();
    // The bars start hidden and with an empty rectangle; LayoutChildren places and shows them once
    // the content outgrows the view.
    m_pHorz->Create(WS_CHILD, this, rcEmpty, kIdHorzBar);
    m_pVert->Create(WS_CHILD | SBS_VERT, this, rcEmpty, kIdVertBar);
    for (CXScrollBar* pBar : {m_pHorz.get(), m_pVert.get()}) {
        pBar->SetScrollRange(0, 100);
        pBar->SetOwnerWnd(m_pGrid.get());
        pBar->SetFaceChemeColor(kClrBarBorder);
    }
    m_pGrid->SetFixedRowCount(1);
    m_pGrid->SetScrollBar(m_pHorz.get(), m_pVert.get());

    const T_TodayStockColumnSet& Set = GetColumnSet();
    m_pGrid->SetColumnCount(Set.m_iColumnCount);
    m_pGrid->SetFixedColumnCount(Set.m_iFixedColumnCount);
    // Only the header row exists at this point; RefreshGrid adds the data rows. The row and the
    // columns must be there before SetHeaderRow, which fills cells through GetCell(0, i).
    m_pGrid->SetRowCount(1);
    SetHeaderRow();
    m_pGrid->AutoSizeRows();
    // Comes after AutoSizeRows, which would otherwise replace the fixed header height with one
    // fitted to the text.
    m_pGrid->SetRowHeight(0, kHeaderHeight);
    m_pGrid->ExpandLastColumn();
    m_pGrid->BringWindowToTop();
}

// Writes title, format and width for each column. RefreshGrid calls it on every pass, which also
// puts the configured widths back before the last column is expanded again.
void CIoViewTodayStockPool::SetHeaderRow()
{
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    const T_TodayStockColumnSet& Set = GetColumnSet();
    for (int i = 0; i < Set.m_iColumnCount && i < m_pGrid->GetColumnCount(); ++i) {
        const T_TodayStockColumn& Column = Set.m_pColumns[i];
        CGridCellBase* pCell = m_pGrid->GetCell(0, i);
        if (!pCell)
            continue;
        pCell->SetText(Column.m_szName);
        pCell->SetTextClr(kClrHeaderText);
        pCell->SetFormat(Column.m_uFormat);
        // The header cell carries the column id, so a column can be identified by more than its
        // position.
        pCell->SetData(LPARAM(Column.m_iColumnId));
        m_pGrid->SetColumnWidth(i, Column.m_iWidth);
    }
}

void CIoViewTodayStockPool::StartRequestTimer()
{
    // The timer fires once per start, because OnTimer kills it before asking for prices. The delay
    // matters since BuildAttendMerchs yields an empty list while the window is not visible, as it
    // may be during creation.
    KillTimer(kTimerRealtime);
    SetTimer(kTimerRealtime, kRealtimeDelayMs, nullptr);
}

void CIoViewTodayStockPool::OnSize(UINT nType, int cx, int cy)
{
    // Sizing also fills the grid: a view opened after the pool has arrived sends no request, so
    // its first rows come from this RefreshGrid.
    CIoViewBase::OnSize(nType, cx, cy);
    LayoutChildren();
    RefreshGrid();
}

void CIoViewTodayStockPool::LayoutChildren()
{
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    CRect rc;
    GetClientRect(&rc);
    CRect rcGrid = rc;
    CRect rcHorz(0, 0, 0, 0), rcVert(0, 0, 0, 0);
    long iColumns = 0;
    for (int i = 0; i < m_pGrid->GetColumnCount(); ++i)
        iColumns += m_pGrid->GetColumnWidth(i);
    // The horizontal bar takes its strip from the bottom of the grid when the columns are wider
    // than the view. With columns totalling 1370, a view 1000 wide gets the bar and one 1400 wide
    // does not.
    if (rc.Height() > kBarSize && iColumns > rc.Width()) {
        rcHorz = CRect(rc.left, rc.bottom - kBarSize, rc.right, rc.bottom);
        rcGrid.bottom -= kBarSize;
    }
    if (rc.Height() < m_nRowsHeight && m_nRowsHeight > 20) {
        // The bar ends at rcGrid.bottom, already shortened for a horizontal bar, and that bar is
        // cut back on the right in turn, so the two leave the corner free instead of overlapping.
        rcVert = CRect(rc.right - kBarSize, rc.top, rc.right, rcGrid.bottom);
        rcGrid.right -= kBarSize;
        if (!rcHorz.IsRectEmpty())
            rcHorz.right -= kBarSize;
    }
    m_pGrid->MoveWindow(rcGrid);
    m_pHorz->SetSBRect(rcHorz);
    m_pHorz->ShowWindow(rcHorz.IsRectEmpty() ? SW_HIDE : SW_SHOW);
    m_pVert->SetSBRect(rcVert);
    m_pVert->ShowWindow(rcVert.IsRectEmpty() ? SW_HIDE : SW_SHOW);
}

void CIoViewTodayStockPool::OnPaint()
{
    // Constructed before the early returns on purpose: CPaintDC validates the update region, and
    // without that Windows would keep sending WM_PAINT to a hidden or locked view.
    CPaintDC dc(this);
    if (!IsWindowVisible())
        return;
    if (m_bLockRedraw || GetParentPlexarViewDragFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(rc, GetIoViewColor(ESCBackground));
}

void CIoViewTodayStockPool::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerRealtime) {
        KillTimer(kTimerRealtime);
        RequestRealtimeData();
    }
    CIoViewBase::OnTimer(nIDEvent);
}

// ---- rows -----------------------------------------------------------------------------------------

void CIoViewTodayStockPool::OnPoolDataChanged(CTodayStockPool* pPool)
{
    // The refresh must come first, since the price request gives up while the grid has only its
    // header row.
    RefreshGrid();
    RequestRealtimeData();
    if (!pPool || pPool->GetSize() == 0 || !m_hWnd || !m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    const CCellRange Sel = m_pGrid->GetSelectedCellRange();
    int iRow = 1;
    // With no valid selection the row is -1, for which GetRowMerch finds nothing, so the notice
    // below changes no merchandise.
    if (!Sel.IsValid())
        iRow = -1;
    else if (Sel.GetMinRow() < 2)
        iRow = Sel.GetMinRow();
    // A selection notice is made up and sent to this window, so it runs through OnNotify to
    // OnGridSelChanged just like a click in the grid.
    NM_GRIDVIEW Notice{};
    Notice.hdr.hwndFrom = m_pGrid->GetSafeHwnd();
    Notice.hdr.idFrom = kIdGrid;
    Notice.hdr.code = UINT(GVN_SELCHANGED);
    Notice.iRow = iRow;
    Notice.iColumn = 0;
    SendMessage(WM_NOTIFY, kIdGrid, reinterpret_cast<LPARAM>(&Notice));
}

void CIoViewTodayStockPool::RefreshGrid()
{
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    // Read before the row count changes, because resizing the grid may disturb the selection that
    // is to be put back.
    const CCellRange OldSel = m_pGrid->GetSelectedCellRange();
    CTodayStockPool* pPool = GetTodayStockArray();
    const int n = int(pPool->GetSize());
    const int iFixed = m_pGrid->GetFixedRowCount();
    // Data rows before the update, without the header. Going from 3 to 5 scrolls to the top and
    // selects row 1; going from 0 to 5 scrolls but selects nothing.
    const int iBefore = m_pGrid->GetRowCount() - iFixed;
    m_pGrid->SetRowCount(iFixed + n);
    SetHeaderRow();
    for (int i = 0; i < n; ++i)
        SetRowData(iFixed + i, i);
    if (iBefore < n) {
        // A longer pool starts from its top.
        m_pGrid->SetScrollPos32(SB_HORZ, 0);
        m_pGrid->SetScrollPos32(SB_VERT, 0);
        if (iBefore > 0)
            m_pGrid->SetSelectedSingleRow(1);
    } else if (OldSel.IsValid() && OldSel.GetMaxRow() < m_pGrid->GetRowCount()) {
        // The old selection returns only if it still fits: when 5 records shrink to 3 the grid has
        // 4 rows, so a selection in row 2 is restored and one in row 5 is not.
        m_pGrid->SetSelectedRange(OldSel);
    }
    // Must be up to date before LayoutChildren, which compares it with the client height to decide
    // on the vertical bar. Each row is counted at the height of row 0.
    m_nRowsHeight = m_pGrid->GetRowCount() * m_pGrid->GetRowHeight(0);
    m_pGrid->SetFixedColumnCount(2);
    m_pGrid->SetRedraw(FALSE);
    m_pGrid->ExpandLastColumn();
    m_pGrid->SetRedraw(TRUE);
    m_pGrid->Refresh();
    LayoutChildren();
}

CMerch* CIoViewTodayStockPool::FindRecordMerch(const T_TodayStock& Stock) const
{
    // Gives null when there is no center manager, no code or no merchandise manager, or when
    // neither lookup succeeds. Callers have to expect that for any record.
    if (!m_pAbsCenterManager || Stock.m_StrStockCode.IsEmpty())
        return nullptr;
    CMerchManager* pMerchs = m_pAbsCenterManager->GetMerchManager();
    if (!pMerchs)
        return nullptr;
    // The record's market first: a code alone may name an index as well as a stock.
    CMerch* pMerch = pMerchs->FindMerch(Stock.m_StrStockCode, Stock.m_iMarketId);
    // The second lookup goes by code alone and delivers its result through pMerch. On failure the
    // pointer is reset, so nothing it may have left there is returned.
    if (!pMerch && !pMerchs->FindMerch(Stock.m_StrStockCode, pMerch, 1))
        pMerch = nullptr;
    return pMerch;
}

// Fills one grid row from one store record. Both indexes are checked, as the pool and the grid can
// differ in length, and row 0 is refused because it is the header. A record without merchandise
// leaves the row untouched.
void CIoViewTodayStockPool::SetRowData(int iRow, int iRecord)
{
    CTodayStockPool* pPool = GetTodayStockArray();
    if (!m_pGrid || iRecord < 0 || iRecord >= pPool->GetSize() || iRow < 1 || iRow >= m_pGrid->GetRowCount())
        return;
    const T_TodayStock& Stock = pPool->GetAt(iRecord);
    CMerch* pMerch = FindRecordMerch(Stock);
    if (!pMerch)
        return;
    m_pGrid->SetItemData(iRow, 0, reinterpret_cast<LPARAM>(pMerch));
    // Missing price or finance data is replaced by a default object, so the calculations below
    // need no null checks.
    const CRealtimePrice Price = pMerch->m_pRealtimePrice ? *pMerch->m_pRealtimePrice : CRealtimePrice();
    const CFinanceDataNew Finance = pMerch->m_pFinanceData ? *pMerch->m_pFinanceData : CFinanceDataNew();
    // Kind 0 is measured against the previous settlement, every other kind against the previous
    // close.
    const float fRef = GetMerchKind(pMerch) == 0 ? Price.GetPreSettle() : Price.m_fPricePrevClose;
    const float fNew = Price.m_fPriceNew;
    float fRise = 0.f;
    // With a reference of 10.00, a new price of 10.50 gives 5. With no new price yet, a best bid
    // of 9.80 gives -2. A zero reference leaves 0, which avoids a division by zero.
    if (fNew != 0.f && fRef != 0.f)
        fRise = (fNew - fRef) / fRef * 100.f;
    else if (Price.GetBuyPrice(0) != 0.f && fRef != 0.f)
        fRise = (Price.GetBuyPrice(0) - fRef) / fRef * 100.f;
    const float fShares = Finance.GetWord(CFinanceDataNew::EFWCircShares);
    m_pGrid->SetRowHeight(iRow, kRowHeight);

    const T_TodayStockColumnSet& Set = GetColumnSet();
    for (int iCol = 0; iCol < Set.m_iColumnCount && iCol < m_pGrid->GetColumnCount(); ++iCol) {
        const T_TodayStockColumn& Column = Set.m_pColumns[iCol];
        // The cell type is set before GetCell so that the cast to CGridCellImage below meets an
        // image cell.
        if (Column.m_iColumnId == 3)
            m_pGrid->SetCellType(iRow, iCol, RUNTIME_CLASS(CGridCellImage));
        CGridCellBase* pCell = m_pGrid->GetCell(iRow, iCol);
        if (!pCell)
            continue;
        pCell->SetFormat(Column.m_uFormat);
        CString Str = L"-";
        switch (Column.m_iColumnId) {
        case 1:
            Str = Stock.m_StrStockCode;
            break;
        case 2:
            Str = Stock.m_StrStockName;
            pCell->SetTextClr(kClrName);
            break;
        case 3:
            if (auto* pImage = dynamic_cast<CGridCellImage*>(pCell)) {
                const bool bInBlock = CUserBlockManager::Instance()->GetBlock(pMerch) != nullptr;
                pImage->SetImage(bInBlock ? kImageInBlock : kImageNotInBlock, 1, CGridCellImage::EIACenter);
                // The cell keeps a number beside what it displays, here 1 or 0 for the picture.
                // The text is emptied so that the default "-" does not appear with the image.
                pCell->SetCompareFloat(bInBlock ? 1.f : 0.f);
                Str.Empty();
            }
            break;
        case 4:
            Float2String(Str, fRise, 2, true, true, true);
            pCell->SetTextClr(TspSignColor(fRise));
            pCell->SetCompareFloat(fRise);
            break;
        case 5: {
            CString StrFormat;
            // Builds the format from the merchandise's own number of decimals: 2 gives "%.2f" and
            // 3 gives "%.3f".
            StrFormat.Format(L"%%.%df", pMerch->m_MerchInfo.m_iSaveDec);
            Str.Format(StrFormat, fNew);
            // The price takes its colour from the change, not from its own sign, so it matches the
            // column for the day's rise.
            pCell->SetTextClr(TspSignColor(fRise));
            pCell->SetCompareFloat(fNew);
            break;
        }
        case 6:
            Str = Stock.m_StrNewPrice;
            break;
        case 7:
            Str = Stock.m_StrTime;
            break;
        case 8: {
            const float c = Price.m_fCapticalFlow;
            // A flow of zero keeps the "-", though its colour and comparison value are still set.
            if (c != 0.f)
                Float2String(Str, c, 2, true, true, false);
            pCell->SetTextClr(TspSignColor(c));
            pCell->SetCompareFloat(c);
            break;
        }
        case 9:
            Str = Stock.m_StrIndustry;
            break;
        case 11: {
            // The column is in units of ten thousand: 250,000,000 shares are shown as 25,000.
            const float v = fShares / 10000.f;
            Float2String(Str, v, 2, false, true, false);
            pCell->SetCompareFloat(v);
            break;
        }
        case 12: {
            // Falls back to the reference price before the first trade. 250,000,000 shares at
            // 10.50 give 262,500 in units of ten thousand; with no new price and a reference of
            // 10.00 they give 250,000.
            const float v = fShares * (fNew != 0.f ? fNew : fRef) / 10000.f;
            Float2String(Str, v, 2, false, true, false);
            pCell->SetCompareFloat(v);
            break;
        }
        default:
            break;
        }
        pCell->SetText(Str);
    }
    m_pGrid->SetItemData(iRow, 0, reinterpret_cast<LPARAM>(pMerch));
    // Kept because header sorting is on and a row need not stand at its record's index plus one.
    // GetRowRecord reads it back.
    m_pGrid->SetItemData(iRow, 1, LPARAM(iRecord));
}

CMerch* CIoViewTodayStockPool::GetRowMerch(int iRow) const
{
    // Header rows and rows out of range give null, so callers may pass the row of a grid notice,
    // -1 included, without checking it first.
    if (!m_pGrid || iRow < m_pGrid->GetFixedRowCount() || iRow >= m_pGrid->GetRowCount())
        return nullptr;
    return reinterpret_cast<CMerch*>(m_pGrid->GetItemData(iRow, 0));
}

int CIoViewTodayStockPool::GetRowRecord(int iRow) const
{
    // A row with no merchandise was not filled, and its item data could pass for record 0, so -1
    // is returned instead.
    if (!GetRowMerch(iRow))
        return -1;
    return int(m_pGrid->GetItemData(iRow, 1));
}

void CIoViewTodayStockPool::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    if (!pMerch || !m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    CTodayStockPool* pPool = GetTodayStockArray();
    for (int iRow = 1; iRow < m_pGrid->GetRowCount() && iRow <= pPool->GetSize(); ++iRow) {
        CMerch* pRowMerch = GetRowMerch(iRow);
        if (!pRowMerch || pRowMerch->GetMarketId() != pMerch->GetMarketId() || pRowMerch->GetCode() != pMerch->GetCode())
            continue;
        // The row's own record; when the pool no longer holds it there, the first record of
        // the merchandise.
        int iRecord = GetRowRecord(iRow);
        // The stored index can be stale when the pool has changed since the row was filled, so it
        // is trusted only if it is in range and its code still matches.
        if (iRecord < 0 || iRecord >= pPool->GetSize() || pPool->GetAt(iRecord).m_StrStockCode != pMerch->GetCode()) {
            iRecord = -1;
            for (int i = 0; i < pPool->GetSize() && iRecord < 0; ++i)
                if (pPool->GetAt(i).m_iMarketId == pMerch->GetMarketId() && pPool->GetAt(i).m_StrStockCode == pMerch->GetCode())
                    iRecord = i;
        }
        if (iRecord < 0)
            return;
        SetRowData(iRow, iRecord);
        m_pGrid->Refresh();
        // Stops at the first matching row, so one price update redraws at most one row.
        return;
    }
}

// ---- requests -------------------------------------------------------------------------------------

void CIoViewTodayStockPool::BuildAttendMerchs()
{
    // Emptied before the checks, so a hidden view or a grid with only its header ends up with an
    // empty list and RequestRealtimeData sends nothing.
    m_aSmartAttendMerchs.RemoveAll();
    if (!m_hWnd || !IsWindowVisible() || !m_pAbsCenterManager || !m_pGrid || m_pGrid->GetRowCount() <= 1)
        return;
    CTodayStockPool* pPool = GetTodayStockArray();
    for (int i = 0; i < pPool->GetSize(); ++i)
        if (CMerch* pMerch = FindRecordMerch(pPool->GetAt(i)))
            m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, kAttendKind));
}

void CIoViewTodayStockPool::RequestRealtimeData()
{
    BuildAttendMerchs();
    if (m_aSmartAttendMerchs.IsEmpty())
        return;
    CMmiReqRealtimePrice Req;
    for (INT_PTR i = 0; i < m_aSmartAttendMerchs.GetSize(); ++i)
        AddRequestMerch(Req, m_aSmartAttendMerchs[i].m_pMerch->GetKey());
    DoRequestViewData(Req, FALSE, TRUE);
    RequestAttendF10Files();
    // End of the batch: the center takes up the new attention list.
    if (m_pAbsCenterManager)
        m_pAbsCenterManager->OnAttendChanged();
}

// ---- selection, double click, menu ----------------------------------------------------------------

void CIoViewTodayStockPool::OnGridSelChanged(int iRow)
{
    if (!m_pAbsCenterManager)
        return;
    // Row -1, sent when nothing is selected, and the header both end here with a null merchandise.
    CMerch* pMerch = GetRowMerch(iRow);
    if (iRow < 1 || !pMerch)
        return;
    // Passes the choice to the frame with this view's group id, then remembers it as the view's
    // current merchandise.
    if (auto* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()))
        pMain->OnGroupMerchChanged(GetIoViewGroupId(), pMerch);
    m_pMerchXml = pMerch;
    if (m_pGrid && m_pGrid->GetSafeHwnd())
        m_pGrid->SetFocus();
}

void CIoViewTodayStockPool::OnGridDblClick(int iRow)
{
    auto* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
    CMerch* pMerch = GetRowMerch(iRow);
    if (!m_pAbsCenterManager || !pMain || !pMerch)
        return;
    pMain->ShowIoViewWithMerch(33352, pMerch, false);
}

void CIoViewTodayStockPool::BuildContextMenu(CNewMenu& Menu, int iRow)
{
    // Without the resource the menu becomes an empty popup of its own. It then has no submenu, so
    // Menu itself is filled below.
    if (!Menu.LoadMenu(kMenuResource))
        Menu.CreatePopupMenu();
    CNewMenu* pPopup = Menu.GetSubMenu(0);
    if (!pPopup)
        pPopup = &Menu;
    while (pPopup->GetMenuItemCount() > 0)
        pPopup->DeleteMenu(0, MF_BYPOSITION);
    AppendCommonHeadMenu(pPopup, true, 0);
    if (CMerch* pMerch = GetRowMerch(iRow)) {
        CUserBlockManager* pBlocks = CUserBlockManager::Instance();
        const CString StrOwn = pBlocks->GetUserOptionsBlockName();
        // Exactly one of the two entries is offered, depending on whether the stock is already in
        // the user's own block. An empty block name counts as not being in it.
        if (!StrOwn.IsEmpty() && pBlocks->BeMerchInBlock(pMerch, StrOwn))
            pPopup->AppendODMenu(TspTr(L"IoViewTodayStockPool_398_0", L"删除自选股"), MF_OWNERDRAW, 35147);
        else
            pPopup->AppendODMenu(TspTr(L"IoViewTodayStockPool_400_0", L"加入到自选 ALT+Z"), MF_OWNERDRAW, 35146);
        pPopup->AppendMenu(MF_SEPARATOR);
        pPopup->AppendODMenu(TspTr(L"IoViewTodayStockPool_402_0", L"设置条件预警"), MF_OWNERDRAW, 46075);
    }
    AppendCommonTailMenu(pPopup, 0);
}

void CIoViewTodayStockPool::OnGridRClick(int iRow)
{
    CNewMenu Menu;
    BuildContextMenu(Menu, iRow);
    CPoint pt;
    ::GetCursorPos(&pt);
    TrackContextMenu(Menu, pt);
    // TrackPopupMenu returns only after the menu has closed, so the local menu can be destroyed
    // here.
    Menu.DestroyMenu();
}

void CIoViewTodayStockPool::TrackContextMenu(CNewMenu& Menu, CPoint ptScreen)
{
    CNewMenu* pPopup = Menu.GetSubMenu(0);
    if (!pPopup)
        pPopup = &Menu;
    CWnd* pOwner = AfxGetMainWnd();
    // The main window is the owner when there is one, so the chosen command goes to it and not to
    // this view.
    pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, pOwner ? pOwner : this);
}

BOOL CIoViewTodayStockPool::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const BOOL bBase = CIoViewBase::OnNotify(wParam, lParam, pResult);
    const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    // The id is tested before the cast below, because only notices from this grid are known to be
    // laid out as NM_GRIDVIEW.
    if (!pHdr || pHdr->idFrom != kIdGrid)
        return bBase;
    const auto* pGrid = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
    if (pHdr->code == UINT(GVN_SELCHANGED)) {
        OnGridSelChanged(pGrid->iRow);
        return TRUE;
    }
    if (pHdr->code == UINT(NM_RCLICK)) {
        OnGridRClick(pGrid->iRow);
        return TRUE;
    }
    if (pHdr->code == UINT(NM_DBLCLK)) {
        OnGridDblClick(pGrid->iRow);
        return TRUE;
    }
    return bBase;
}

BOOL CIoViewTodayStockPool::PreTranslateMessage(MSG* pMsg)
{
    // Left and right scroll the horizontal bar and are consumed here, before the focused grid
    // could use them to move its selection. Until CreateGrid has made the bar, they pass to the
    // base class.
    if (pMsg && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RIGHT || pMsg->wParam == VK_LEFT) && m_pHorz) {
        if (pMsg->wParam == VK_RIGHT)
            m_pHorz->ScrollRight();
        else
            m_pHorz->ScrollLeft();
        return TRUE;
    }
    return CIoViewBase::PreTranslateMessage(pMsg);
}

// ---- view operations ------------------------------------------------------------------------------

void CIoViewTodayStockPool::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    (void)iMarketId, (void)StrMerchCode;
    // A null merchandise is ignored, so the view keeps the last one it had.
    if (pMerch && pMerch != m_pMerchXml)
        m_pMerchXml = pMerch;
}

bool CIoViewTodayStockPool::FromXml(TiXmlElement* pElement)
{
    (void)pElement;
    // Nothing is read from the element, and success is reported whatever it contains.
    return true;
}

CString CIoViewTodayStockPool::ToXml()
{
    return ToXmlSimple();
}

void CIoViewTodayStockPool::GetMerchXmls(CArray<CMerch*, CMerch*>& aMerchs)
{
    // The caller's array is replaced, not extended. If no selected row leads to a merchandise, the
    // base class supplies the answer.
    aMerchs.RemoveAll();
    if (m_pGrid && m_pGrid->GetSafeHwnd())
        for (POSITION pos = m_pGrid->GetFirstSelectedRowPosition(); pos;)
            if (CMerch* pMerch = GetRowMerch(m_pGrid->GetNextSelectedRow(pos)))
                aMerchs.Add(pMerch);
    if (aMerchs.IsEmpty())
        CIoViewBase::GetMerchXmls(aMerchs);
}
