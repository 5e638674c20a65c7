/*
 * Shows the main-force deals as a tabbed time-and-sales list, one grid row per deal. Requests go
 * out from the posted init message, the timer, tab changes and update notices. The ids of sent
 * requests are kept, and only answers carrying one of them are read. Accepted deals go into the
 * time-sorted list of the tab that is current on arrival. The grid cells hold bare pointers into
 * that list, so a row must go before its trade does. A pushed answer inserts rows one by one, a
 * full answer rebuilds them.
 */
#include "ioview/panels/IoViewMainTimeSale.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/XmlHelper.h"
#include "dialog/alarm/DlgMainTimeSale.h"
#include "ioview/base/IoViewManager.h"
#include "line5/Line5Program.h"
#include "plugquote/PluginComm.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CIoViewMainTimeSale, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewMainTimeSale, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(CIoViewMainTimeSale::kMsgInit, &CIoViewMainTimeSale::OnMsgInit)
    ON_NOTIFY(NM_DBLCLK, CIoViewMainTimeSale::kGridId, &CIoViewMainTimeSale::OnGridDblClk)
    ON_NOTIFY(NM_RCLICK, CIoViewMainTimeSale::kGridId, &CIoViewMainTimeSale::OnGridRClick)
END_MESSAGE_MAP()

namespace {

constexpr int kMainForceShanghaiOffset = 8 * 3600;  // the market's clock: no daylight saving

// A null merch counts as not Hong Kong. WriteRow relies on this to pick the volume unit for a
// trade without a merch.
bool IsMainForceHongKongMerch(const CMerch* pMerch)
{
    return pMerch && pMerch->GetReportType() == ERTStockHk;
}

}  // namespace

CIoViewMainTimeSale::CIoViewMainTimeSale() = default;

// Covers a view whose OnDestroy did not run. After OnDestroy m_bListening is false and the hot key
// target no longer points here, so nothing is undone twice. Both registrations hold the raw this
// pointer and must not outlive the object.
CIoViewMainTimeSale::~CIoViewMainTimeSale()
{
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        if (pMain->GetHotKeyTarget() == this)
            pMain->SetHotKeyTarget(nullptr, 6);
    if (m_bListening)
        if (CBlockConfig* p = CBlockConfig::PureInstance())
            p->RemoveListener(this);
}

// Key and default text are stored beside the caption because UiNotifyUpdate translates them again
// when the language changes.
void CIoViewMainTimeSale::AddTab(LPCTSTR pszKey, LPCTSTR pszText, int iValue)
{
    T_TabBtn Tab;
    Tab.m_StrKey = pszKey;
    Tab.m_StrDefault = pszText;
    Tab.m_StrCaption = CLanguage::GetInistance().TranslateText(pszKey, pszText);
    Tab.m_iValue = iValue;
    m_aTabs.push_back(std::move(Tab));
}

int CIoViewMainTimeSale::UserTabValue()
{
    // Line 5 keeps the user blocks under a top block of the block tree: the tab names it.
    if (IsLine5Program())
        if (CBlockConfig* pConfig = CBlockConfig::Instance())
            return pConfig->GetUserDefineBlocId();
    return kTabUser;
}

int CIoViewMainTimeSale::OnCreate(LPCREATESTRUCT lpcs)
{
    // A manager that was set beforehand is kept; the main frame's is only the fallback. Without
    // one OnMainMonitorResp drops every answer.
    if (!m_pAbsCenterManager)
        if (CMainFrame* pMain = CMainFrame::GetGlobal())
            SetCenterManager(pMain->GetCenterManager());
    if (CIoViewBase::OnCreate(lpcs) == -1)
        return -1;
    InitialIoViewFace(this);
    m_XSBVert.Create(WS_CHILD | SBS_VERT, this, CRect(0, 0, 0, 0), kVScrollId);
    m_XSBVert.SetScrollRange(0, 10);
    m_XSBHorz.Create(WS_CHILD | SBS_HORZ, this, CRect(0, 0, 0, 0), kHScrollId);
    m_XSBHorz.SetScrollRange(0, 10);
    m_Grid.Create(CRect(0, 0, 0, 0), this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    m_Grid.SetIoViewBase(this);
    m_Grid.SetDefCellWidth(50);
    m_Grid.EnableBlink(FALSE);
    m_Grid.SetTextColor(0xFF000000);
    m_Grid.SetTextBkColor(0xFF000000);
    m_Grid.SetBkColor(0xFF000000);
    for (BOOL bRow : {FALSE, TRUE})
        for (BOOL bCol : {FALSE, TRUE})
            if (CGridCellBase* p = m_Grid.GetDefaultCell(bRow, bCol)) {
                p->SetFormat(DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_LEFT);
                p->SetFont(GetIoViewFont(E_SysFont(3)));
            }
    m_XSBVert.SetOwnerWnd(&m_Grid);
    m_XSBHorz.SetOwnerWnd(&m_Grid);
    m_Grid.SetScrollBar(&m_XSBHorz, &m_XSBVert);
    m_Grid.SetHeaderSort(FALSE);
    m_Grid.ShowGridLine(FALSE);
    m_Grid.SetSingleRowSelection(TRUE);
    m_Grid.SetListMode(TRUE);
    m_Grid.SetShowSelectWhenLoseFocus(FALSE);
    // With no fixed rows or columns, grid row 0 is the oldest shown trade and GetRowCount() - 1
    // the newest. The row loops and the trimming from row 0 depend on this.
    m_Grid.SetFixedRowCount(0);
    m_Grid.SetFixedColumnCount(0);
    m_Grid.SetColumnCount(4);
    CWnd* pParent = GetParent();
    // A popup parent gets no tab for floating out, and OnGridRClick opens no menu there.
    m_bPopup = pParent && (pParent->GetStyle() & WS_POPUP) != 0;
    m_aTabs.clear();
    // The order matters: RequestCurrentTab and BelongsToCurrentTab test the tab's index, 0 for the
    // market and 1 for the user blocks, not its value.
    AddTab(L"IoViewMainTimeSale_341_0", L"沪深A股", kTabMarket);
    AddTab(L"IoViewMainTimeSale_349_0", L"自选", UserTabValue());
    if (!m_bPopup)
        AddTab(L"IoViewMainTimeSale_360_0", L"浮出", kTabFloat);
    m_iCurTab = 0;
    // Posted, not called, so the first requests run from the message loop after the creation has
    // finished.
    PostMessage(kMsgInit, 0, 0);
    SetTimer(kTimerRequest, kTimerRequestMs, nullptr);
    if (CBlockConfig* p = CBlockConfig::Instance()) {
        p->AddListener(this);
        // Remembers that the listener was really added, so OnDestroy and the destructor remove it
        // only then.
        m_bListening = true;
    }
    return 0;
}

void CIoViewMainTimeSale::OnDestroy()
{
    KillTimer(kTimerRequest);
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        if (pMain->GetHotKeyTarget() == this)
            pMain->SetHotKeyTarget(nullptr, 6);
    if (m_bListening)
        if (CBlockConfig* p = CBlockConfig::PureInstance())
            p->RemoveListener(this);
    // Cleared so that the destructor does not remove the listener a second time.
    m_bListening = false;
    CIoViewBase::OnDestroy();
}

// Asks for the block whatever tab is current. On tab 0 the second call then meets the pending
// check in RequestBlock, on tab 1 it adds the request for the user blocks.
LRESULT CIoViewMainTimeSale::OnMsgInit(WPARAM, LPARAM)
{
    RequestBlock();
    RequestCurrentTab();
    FillMarketList();
    return 0;
}

// Collects the distinct markets of the block's members under key 0, the entry BelongsToCurrentTab
// reads for tab 0. Members from markets 1, 1 and 2 give the list 1, 2. Without the block the list
// stays empty and tab 0 accepts no deal.
void CIoViewMainTimeSale::FillMarketList()
{
    std::vector<int>& aMarkets = m_mapMarkets[0];
    aMarkets.clear();
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    CBlockLikeMarket* pBlock = pConfig ? pConfig->FindBlock(kTabMarket) : nullptr;
    if (!pBlock)
        return;
    const CArray<CMerch*, CMerch*>& aMembers = pBlock->m_blockInfo.m_aSubMerchs;
    for (INT_PTR i = 0; i < aMembers.GetSize(); ++i)
        if (aMembers[i] && std::find(aMarkets.begin(), aMarkets.end(), aMembers[i]->GetMarketId()) == aMarkets.end())
            aMarkets.push_back(aMembers[i]->GetMarketId());
}

// ---- requests ------------------------------------------------------------------------------------

void CIoViewMainTimeSale::RequestBlock()
{
    CMmiReqMainMonitor Req;
    Req.m_iNumber = kBlockNumber;
    Req.m_iMarketId = m_aTabs.empty() ? int(kTabMarket) : m_aTabs[0].m_iValue;
    // The block's deals are a dear answer (every A share's day): the one still on its way is
    // not asked again.
    if (m_PendingBlock.IsPending(Req.m_iMarketId, ::GetTickCount64()))
        return;
    // The id is taken only after a successful send and right away, since it is the id of the last
    // request. OnVDataPluginResp ignores an answer whose id was not added here.
    if (DoRequestViewData(Req, 1, 1)) {
        m_ReplyIds.Add(GetLastPluginRequestId());
        m_PendingBlock.Sent(Req.m_iMarketId, GetLastPluginRequestId(), ::GetTickCount64());
    }
}

void CIoViewMainTimeSale::RequestUserBlocks()
{
    CUserBlockManager* pManager = CUserBlockManager::Instance();
    if (!pManager)
        return;
    CArray<CMerch*, CMerch*> aMerchs;
    CBlockArray aBlocks;
    pManager->GetBlocks(aBlocks);
    // All user blocks are joined into one list, so a single request covers them.
    for (INT_PTR b = 0; b < aBlocks.GetSize(); ++b)
        aMerchs.Append(aBlocks[b].m_aMerchs);
    if (aMerchs.IsEmpty() || !aMerchs[0])
        return;
    CMmiReqMainMonitor Req;
    Req.m_iNumber = kUserNumber;
    Req.m_iMarketId = aMerchs[0]->GetMarketId();
    Req.m_StrMerchCode = aMerchs[0]->GetCode();
    // The first merch travels in the request itself, the others follow as extra keys. The index
    // also advances over null entries, so these use up part of the kMaxUserKeys limit.
    for (INT_PTR i = 1; i < aMerchs.GetSize() && i <= kMaxUserKeys; ++i) {
        if (!aMerchs[i])
            continue;
        T_PluginNumberedKey Key;
        Key.m_iNumber = kUserNumber;
        Key.m_iMarketId = aMerchs[i]->GetMarketId();
        Key.m_StrMerchCode = aMerchs[i]->GetCode();
        Req.m_aMerchMore.Add(Key);
    }
    if (DoRequestViewData(Req, 0, 1))
        m_ReplyIds.Add(GetLastPluginRequestId());
}

void CIoViewMainTimeSale::RequestCurrentTab()
{
    if (m_iCurTab == 0)
        RequestBlock();
    else if (m_iCurTab == 1)
        RequestUserBlocks();
}

// ---- tabs ---------------------------------------------------------------------------------------

void CIoViewMainTimeSale::SelectItem(int iIndex)
{
    // An index out of range or the floating tab leaves the current tab as it is, but the request
    // and the rebuild below still run. Each tab keeps its own trades, so those already held show
    // at once, before the answer comes.
    if (iIndex >= 0 && iIndex < GetTabCount() && m_aTabs[size_t(iIndex)].m_iValue != kTabFloat)
        m_iCurTab = iIndex;
    RequestCurrentTab();
    RebuildRows();
    if (m_hWnd)
        Invalidate();
}

// Tab 0 accepts a merch by its market, tab 1 by its membership in a user block; with any other
// index every non-null merch passes. It filters incoming deals, the merch array and double clicks.
bool CIoViewMainTimeSale::BelongsToCurrentTab(CMerch* pMerch) const
{
    if (!pMerch)
        return false;
    if (m_iCurTab == 0) {
        auto it = m_mapMarkets.find(0);
        return it != m_mapMarkets.end() &&
               std::find(it->second.begin(), it->second.end(), pMerch->GetMarketId()) != it->second.end();
    }
    if (m_iCurTab == 1)
        return IsMerchInUserBlock(pMerch);
    return true;
}

// ---- deals --------------------------------------------------------------------------------------

int CIoViewMainTimeSale::AddTrade(CMerch* pMerch, const T_MainMonitorNode& Node, bool bInsertRow)
{
    // Keeps the list sorted by time, oldest first, and returns 1 only when the deal was added. The
    // walk passes all older and equal times, so a new deal at 20 in a list of 10, 20, 20, 30 lands
    // at index 3, before the 30. A deal newer than all of them is appended.
    T_TabBtn* pTab = CurTab();
    if (!pTab)
        return 0;
    auto pTrade = std::make_unique<T_MainTimeSale>();
    pTrade->m_pMerch = pMerch;
    pTrade->m_iTime = Node.m_iTime;
    pTrade->m_fPrice = Node.m_fPrice;
    pTrade->m_fVolume = Node.m_fVolume;
    pTrade->m_cKind = Node.m_cKind;
    auto& aTrades = pTab->m_aTrades;
    size_t i = 0;
    for (; i < aTrades.size(); ++i) {
        const T_MainTimeSale& Old = *aTrades[i];
        if (Old.m_iTime < pTrade->m_iTime)
            continue;
        if (Old.m_iTime > pTrade->m_iTime) {
            if (i == 0 && aTrades.size() >= size_t(kMaxTrades))
                return 0;  // older than everything a full list holds
            break;
        }
        // The timer asks again and again, so answers can repeat deals already held. Returning 0
        // for them also spares a full answer without news the rebuild of the rows.
        if (Old == *pTrade)
            return 0;
    }
    // Taken before the move empties pTrade. The trade itself stays at this address when the vector
    // grows or shifts, which is why rows may keep the pointer.
    const T_MainTimeSale* pAdded = pTrade.get();
    aTrades.insert(aTrades.begin() + std::ptrdiff_t(i), std::move(pTrade));
    if (bInsertRow && m_Grid.m_hWnd) {
        const int iRow = InsertTradeRow(pAdded);
        (void)iRow;
        if (m_Grid.GetRowCount() > 0)
            m_Grid.EnsureVisible(m_Grid.GetRowCount() - 1, 0);
    }
    return 1;
}

// Puts the row before the first one with a later time, so equal times keep their order of arrival
// as in AddTrade. If no row is later, -1 is passed to append.
int CIoViewMainTimeSale::InsertTradeRow(const T_MainTimeSale* pTrade)
{
    int iRow = m_Grid.GetRowCount();
    for (int r = 0; r < m_Grid.GetRowCount(); ++r) {
        const T_MainTimeSale* p = GetRowTrade(r);
        if (p && p->m_iTime > pTrade->m_iTime) {
            iRow = r;
            break;
        }
    }
    iRow = m_Grid.InsertRow(L"", iRow < m_Grid.GetRowCount() ? iRow : -1);
    WriteRow(iRow, pTrade);
    return iRow;
}

// Trims the trades first, then the rows from the top, where the oldest are. A row removed by the
// row limit leaves its trade in the list, and RebuildRows decides anew which trades get rows.
void CIoViewMainTimeSale::TrimTrades(bool bRowLimit)
{
    T_TabBtn* pTab = CurTab();
    if (!pTab)
        return;
    bool bDeleted = DropOldestTrades();
    if (bRowLimit)
        while (m_Grid.GetRowCount() > kMaxRows) {
            m_Grid.DeleteRow(0);
            bDeleted = true;
        }
    if (bDeleted && m_Grid.m_hWnd)
        m_Grid.Refresh();
}

// Returns true only when a row went too, because a trade without a row changes nothing on screen.
bool CIoViewMainTimeSale::DropOldestTrades()
{
    T_TabBtn* pTab = CurTab();
    if (!pTab)
        return false;
    bool bDeleted = false;
    auto& aTrades = pTab->m_aTrades;
    while (aTrades.size() > size_t(kMaxTrades)) {
        const T_MainTimeSale* pOld = aTrades.front().get();
        // The row must be deleted before the trade is erased, or its cells would keep a pointer to
        // freed memory.
        for (int r = 0; r < m_Grid.GetRowCount(); ++r)
            if (GetRowTrade(r) == pOld) {
                m_Grid.DeleteRow(r);
                bDeleted = true;
                break;
            }
        aTrades.erase(aTrades.begin());
    }
    return bDeleted;
}

// Gives null for a row out of range, such as the -1 of a grid without a focus cell, so callers can
// pass the focus row unchecked.
const CIoViewMainTimeSale::T_MainTimeSale* CIoViewMainTimeSale::GetRowTrade(int iRow) const
{
    if (iRow < 0 || iRow >= m_Grid.GetRowCount())
        return nullptr;
    return reinterpret_cast<const T_MainTimeSale*>(m_Grid.GetItemData(iRow, 0));
}

void CIoViewMainTimeSale::RebuildRows()
{
    T_TabBtn* pTab = CurTab();
    if (!m_Grid.m_hWnd || !pTab)
        return;
    // The focus is remembered by trade, not by row number, as the numbers change in the rebuild.
    // The pointer is only compared below, so it does no harm if the trade is dropped or belongs to
    // another tab.
    const T_MainTimeSale* pFocusTrade = GetRowTrade(m_Grid.GetFocusCell().row);
    const int iFocusCol = m_Grid.GetFocusCell().col;
    m_Grid.DeleteAllItems();
    m_Grid.SetColumnCount(4);
    auto& aTrades = pTab->m_aTrades;
    // The excess can be erased in one go here because the grid was just emptied and no row points
    // to a trade.
    if (aTrades.size() > size_t(kMaxTrades))
        aTrades.erase(aTrades.begin(), aTrades.end() - kMaxTrades);
    // Only the newest kMaxRows trades get rows: with kMaxRows + 5 trades the first 5 are skipped.
    const size_t first = aTrades.size() > size_t(kMaxRows) ? aTrades.size() - size_t(kMaxRows) : 0;
    m_Grid.InsertRowBatchBegin();
    for (size_t i = first; i < aTrades.size(); ++i) {
        const int iRow = m_Grid.InsertRowBatchForOne(L"");
        WriteRow(iRow, aTrades[i].get());
    }
    m_Grid.InsertRowBatchEnd();
    for (int r = 0; pFocusTrade && r < m_Grid.GetRowCount(); ++r)
        if (GetRowTrade(r) == pFocusTrade) {
            m_Grid.SetFocusCell(r, std::max(0, iFocusCol));
            m_Grid.SetSelectedSingleRow(r);
        }
    if (m_Grid.GetRowCount() > 0)
        m_Grid.EnsureVisible(m_Grid.GetRowCount() - 1, 0);
    RecalcLayout();
}

void CIoViewMainTimeSale::WriteRow(int iRow, const T_MainTimeSale* pTrade)
{
    if (!pTrade || iRow < 0)
        return;
    LOGFONT lf{};
    if (const LOGFONT* p = GetIoViewFont(E_SysFont(0))) {
        lf = *p;
    } else {
        wcscpy(lf.lfFaceName, L"Arial");
        lf.lfHeight = -14;
        lf.lfWeight = 560;
    }
    const COLORREF clrKind = GetIoViewColor(pTrade->m_cKind == 'B' ? ESCFall : pTrade->m_cKind == 'A' ? ESCRise : ESCKeep);
    const COLORREF clrBlock = UserBlockColorOf(pTrade->m_pMerch);
    // 0xFF000000 means that the merch has no user block colour. A block colour marks the time and
    // the name only; the kind and the value always show the colour of the kind.
    const COLORREF clrRow = clrBlock != 0xFF000000 ? clrBlock : clrKind;
    // The time is in UTC seconds. 5400 plus 28800 gives 34200, shown as 09:30. The second modulo
    // keeps a negative sum within the day: -3600 becomes 82800, shown as 23:00.
    const int64_t t = int64_t(pTrade->m_iTime) + kMainForceShanghaiOffset;
    const int iSecond = int(((t % 86400) + 86400) % 86400);
    CString StrTime;
    StrTime.Format(L"%02d:%02d", iSecond / 3600, iSecond / 60 % 60);
    CString StrName = pTrade->m_pMerch ? pTrade->m_pMerch->m_MerchInfo.m_StrMerchCnName : CString();
    CString StrKind(wchar_t(pTrade->m_cKind ? pTrade->m_cKind : ' '));
    // Hong Kong volumes are shown as they come, others in hundreds: a price of 10.5 with a volume
    // of 12300 reads 10.50/123.
    const double fVolume = IsMainForceHongKongMerch(pTrade->m_pMerch) ? pTrade->m_fVolume : pTrade->m_fVolume / 100.0;
    CString StrValue;
    StrValue.Format(L"%0.2f/%0.0f", double(pTrade->m_fPrice), fVolume);
    const CString aTexts[4] = {StrTime, StrName, StrKind, StrValue};
    const COLORREF aColors[4] = {clrRow, clrRow, clrKind, clrKind};
    for (int c = 0; c < 4; ++c) {
        m_Grid.SetItemText(iRow, c, aTexts[c]);
        m_Grid.SetItemFgColour(iRow, c, aColors[c]);
        m_Grid.SetItemFont(iRow, c, &lf);
    }
    m_Grid.SetItemFormat(iRow, 3, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (CGridCellBase* p = m_Grid.GetCell(iRow, 0))
        p->SetMargin(5);
    // GetRowTrade reads column 0 of this data, so a row counts as having a trade only once it was
    // written here.
    for (int c = 0; c < 4; ++c)
        m_Grid.SetItemData(iRow, c, reinterpret_cast<LPARAM>(pTrade));
}

// Refreshes colours, fonts and texts in place. Rows, focus and scroll position stay, unlike with
// RebuildRows.
void CIoViewMainTimeSale::RewriteRows()
{
    for (int r = 0; r < m_Grid.GetRowCount(); ++r)
        WriteRow(r, GetRowTrade(r));
}

void CIoViewMainTimeSale::OnMainMonitorResp(const CMmiRespMainMonitor& Resp, bool bPush)
{
    CMerchManager* pManager = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager() : nullptr;
    if (!pManager)
        return;
    // Only a push needs this, since for a full answer RebuildRows keeps the focus itself.
    const T_MainTimeSale* pFocusTrade = bPush ? GetRowTrade(m_Grid.GetFocusCell().row) : nullptr;
    const int iFocusCol = m_Grid.GetFocusCell().col;
    bool bAdded = false;
    for (const T_MainMonitorItem& Item : Resp.m_aItems) {
        CMerch* pMerch = pManager->FindMerch(Item.m_StrMerchCode, Item.m_iMarketId);
        if (!pMerch || !BelongsToCurrentTab(pMerch))
            continue;
        for (const T_MainMonitorNode& Node : Item.m_aNodes) {
            // AddTrade has to stand on the left of the ||. The other way round, the first added
            // deal would stop all further calls.
            bAdded = AddTrade(pMerch, Node, bPush) != 0 || bAdded;
            // A full answer brings the day's deals of every member (tens of thousands): the
            // list keeps its newest trades as it goes, so each addition walks at most the
            // kept ones; the rows are rebuilt from them below.
            if (!bPush)
                DropOldestTrades();
        }
    }
    if (!bPush) {
        if (bAdded)
            RebuildRows();
        return;
    }
    TrimTrades(true);
    // Inserted and trimmed rows shift the row numbers, so the focus is put back on the same trade.
    // If that trade was trimmed, nothing matches.
    for (int r = 0; pFocusTrade && r < m_Grid.GetRowCount(); ++r)
        if (GetRowTrade(r) == pFocusTrade) {
            m_Grid.SetFocusCell(r, std::max(0, iFocusCol));
            m_Grid.SetSelectedSingleRow(r);
        }
    if (m_Grid.m_hWnd)
        m_Grid.EnsureBottomRightCell();
}

// ---- listener -----------------------------------------------------------------------------------

void CIoViewMainTimeSale::OnVDataPluginResp(const CMmiQuotePluginBase* pResp)
{
    if (!pResp || !m_ReplyIds.Has(pResp->m_iCommunicationId))
        return;
    // Done before the checks that may drop the answer. Otherwise a block answer arriving while the
    // view cannot refresh would leave the request marked as pending.
    m_PendingBlock.Replied(pResp->m_iCommunicationId);
    if (!IsNowCanRefreshUI())
        return;
    const auto* pMain = PluginCast<CMmiRespMainMonitor>(pResp);
    if (!pMain || pMain->m_iErrorCode != EPENone)
        return;
    OnMainMonitorResp(*pMain, pResp->GetCommType() == EPCTRespMainMonitorPush);
}

void CIoViewMainTimeSale::OnVDataForceUpdate()
{
    // A short list asks for the whole block too, even on the user tab, whose deals can also come
    // from a block answer. On tab 0 the pending check keeps the second call from sending again.
    const T_TabBtn* pTab = GetTab(m_iCurTab);
    if (pTab && pTab->m_aTrades.size() < 100)
        RequestBlock();
    RequestCurrentTab();
}

// Names each market of the default market class block once. A missing block or one of another type
// than the four listed leaves the array empty.
void CIoViewMainTimeSale::GetAttendMarketDataArray(CAttendMarketDataArray& aAttends)
{
    aAttends.RemoveAll();
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    CBlockLikeMarket* pBlock = pConfig ? pConfig->GetDefaultMarketClassBlock() : nullptr;
    if (!pBlock)
        return;
    const int iType = pBlock->m_blockInfo.GetBlockType();
    if (iType != 0 && iType != 1 && iType != 10000 && iType != 10001)
        return;
    std::vector<int> aSeen;
    const auto& aMembers = pBlock->m_blockInfo.m_aSubMerchs;
    for (INT_PTR i = 0; i < aMembers.GetSize(); ++i) {
        if (!aMembers[i] || std::find(aSeen.begin(), aSeen.end(), aMembers[i]->GetMarketId()) != aSeen.end())
            continue;
        aSeen.push_back(aMembers[i]->GetMarketId());
        T_AttendMarketData Attend;
        Attend.m_iMarketId = aMembers[i]->GetMarketId();
        Attend.m_iEDSTypes = 1;
        aAttends.Add(Attend);
    }
}

// The list does not depend on the selected merch, so a change sends no request and redraws
// nothing.
void CIoViewMainTimeSale::OnVDataMerchChanged(int, const CString&, CMerch* pMerch)
{
    m_pMerchXml = pMerch;
}

// The market list filled at kMsgInit may predate the blocks, so it is built again. The rows are
// rewritten because their colours depend on the user blocks.
void CIoViewMainTimeSale::OnBlockConfigInitialize(int)
{
    RequestCurrentTab();
    FillMarketList();
    RewriteRows();
}

void CIoViewMainTimeSale::OnBlockConfigChange(long, int) {}

// ---- XML ----------------------------------------------------------------------------------------

bool CIoViewMainTimeSale::FromXml(TiXmlElement* pElement)
{
    if (!pElement || strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || CString(CA2W(pszType, CP_UTF8)) != GetIoViewXmlName())
        return false;
    // Nothing is changed before this point, so an element of another kind or view type leaves the
    // view untouched.
    SetColorsFromXml(pElement);
    SetFontsFromXml(pElement);
    if (const char* pszTab = pElement->Attribute("CurTab"))
        SelectItem(std::atoi(pszTab));
    return true;
}

CString CIoViewMainTimeSale::ToXml()
{
    CString Str;
    // The tab names are escaped because they may hold quotes or angle brackets, which would break
    // the attributes. The temporary strings behind c_str() live until Format returns.
    Str.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%d\" ", L"IoView", L"IoViewType",
               static_cast<LPCWSTR>(GetIoViewXmlName()), L"TABNAME", XmlEscape(std::wstring(m_StrTabName.GetString())).c_str(),
               L"TABTRADNAME", XmlEscape(std::wstring(m_StrTabTradName.GetString())).c_str(), L"CurTab", m_iCurTab);
    Str += SaveColorsToXml();
    Str += SaveFontsToXml();
    Str += L">\n</IoView>\n";
    return Str;
}

// Carries no CurTab, so FromXml leaves the current tab alone when it reads this text.
CString CIoViewMainTimeSale::GetDefaultXML()
{
    CString Str;
    Str.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%s\" >\n", L"IoView", L"IoViewType",
               static_cast<LPCWSTR>(GetIoViewXmlName()), L"MerchCode", L"", L"MakretId", L"-1");
    Str += L"</IoView>\n";
    return Str;
}

void CIoViewMainTimeSale::SetChildFrameTitle() {}

// ---- activation ---------------------------------------------------------------------------------

void CIoViewMainTimeSale::OnIoViewActive()
{
    m_bActive = IsActiveInFrame();
    RequestLastIgnoredReqData();
    SetChildFrameTitle();
    if (m_Grid.m_hWnd)
        m_Grid.SetFocus();
    if (m_hWnd)
        InvalidateRect(m_rcTabs);
}

void CIoViewMainTimeSale::OnIoViewDeactive()
{
    m_bActive = FALSE;
    if (m_Grid.m_hWnd) {
        // With the focus cell at -1 GetRowTrade returns null, so GetMerchXml falls back to the
        // base class while the view is inactive.
        m_Grid.SetFocusCell(-1, -1);
        m_Grid.ResetSelectedRange();
    }
    if (m_hWnd)
        InvalidateRect(m_rcTabs);
}

void CIoViewMainTimeSale::OnIoViewTabShow()
{
    RequestBlock();
}

CMerch* CIoViewMainTimeSale::GetMerchXml()
{
    if (const T_MainTimeSale* p = GetRowTrade(m_Grid.GetFocusCell().row))
        if (p->m_pMerch)
            return p->m_pMerch;
    return CIoViewBase::GetMerchXml();
}

// Adds one entry per row, so a merch with three shown deals appears three times. The result is
// true even for an empty array.
bool CIoViewMainTimeSale::GetMerchArray(CArray<CMerch*, CMerch*>& aMerchs)
{
    aMerchs.RemoveAll();
    for (int r = 0; r < m_Grid.GetRowCount(); ++r)
        if (const T_MainTimeSale* p = GetRowTrade(r))
            if (BelongsToCurrentTab(p->m_pMerch))
                aMerchs.Add(p->m_pMerch);
    return true;
}

void CIoViewMainTimeSale::LockRedraw()
{
    if (m_hWnd)
        SendMessage(WM_SETREDRAW, FALSE);
    if (m_Grid.m_hWnd)
        m_Grid.SendMessage(WM_SETREDRAW, FALSE);
}

void CIoViewMainTimeSale::UnLockRedraw()
{
    if (m_hWnd)
        SendMessage(WM_SETREDRAW, TRUE);
    if (m_Grid.m_hWnd)
        m_Grid.SendMessage(WM_SETREDRAW, TRUE);
}

bool CIoViewMainTimeSale::UiNotifyUpdate()
{
    for (T_TabBtn& Tab : m_aTabs)
        Tab.m_StrCaption = CLanguage::GetInistance().TranslateText(Tab.m_StrKey, Tab.m_StrDefault);
    // Also lays the tabs out again through RecalcLayout, as their widths follow the length of the
    // new captions.
    RebuildRows();
    if (m_hWnd)
        Invalidate();
    return false;
}

void CIoViewMainTimeSale::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    const int iKind = int(eUpdate);
    if (iKind == 0 || iKind == 2)
        RecalcLayout();
    if (iKind == 1 || iKind == 2) {
        // Each cell stores its own colour and font, so a repaint alone would still show those of
        // the old skin.
        RewriteRows();
        if (m_Grid.m_hWnd)
            m_Grid.Refresh();
    }
    if (iKind == 2 && m_XSBVert.m_hWnd && m_XSBHorz.m_hWnd) {
        m_XSBVert.InitResurceId(TRUE);
        m_XSBHorz.InitResurceId(TRUE);
    }
    if (m_hWnd)
        Invalidate();
}

// ---- window -------------------------------------------------------------------------------------

void CIoViewMainTimeSale::OnTimer(UINT_PTR nIDEvent)
{
    // A hidden view asks for nothing, and the base class does not see the timer either.
    if (!m_bShowFlag)
        return;
    if (nIDEvent == kTimerRequest)
        RequestCurrentTab();
    CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewMainTimeSale::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    RecalcLayout();
    Invalidate();
}

void CIoViewMainTimeSale::RecalcLayout()
{
    if (!m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    CClientDC dc(this);
    CFont* pOld = dc.SelectObject(GetIoViewFontObject(E_SysFont(3)));
    const CString StrMeasure = CLanguage::GetInistance().TranslateText(L"IoViewMainTimeSale_764_0", L"行高");
    const CSize size = dc.GetTextExtent(StrMeasure);
    dc.SelectObject(pOld);
    m_rcTabs = CRect(rc.left, rc.top, rc.right, rc.top + size.cy + 14);
    int x = rc.left;
    for (T_TabBtn& Tab : m_aTabs) {
        // The measured text has two characters, so half its width stands for one. With a width of
        // 28 a caption of four characters gets 4 * 29 / 2 + 10 = 68 pixels.
        const int w = Tab.m_StrCaption.GetLength() * (size.cx + 1) / 2 + 10;
        Tab.m_rect = CRect(x, m_rcTabs.top, x + w, m_rcTabs.bottom);
        x += w;
    }
    if (!m_Grid.m_hWnd)
        return;
    m_Grid.MoveWindow(rc.left, m_rcTabs.bottom, rc.Width(), std::max(0, int(rc.bottom - m_rcTabs.bottom)));
    m_Grid.SetColumnWidth(0, 80);
    m_Grid.SetColumnWidth(1, 100);
    m_Grid.SetColumnWidth(2, 30);
    CRect rcGrid;
    m_Grid.GetClientRect(&rcGrid);
    // The first three columns take 80 + 100 + 30 = 210 pixels, and the last gets the rest up to
    // 140: 110 in a grid 320 wide, 140 in one 400 wide. A grid of 210 or less leaves its width
    // unchanged.
    const int w3 = std::min(rcGrid.Width() - 210, 140);
    if (w3 > 0)
        m_Grid.SetColumnWidth(3, w3);
    if (m_Grid.GetRowCount() > 0)
        m_Grid.EnsureVisible(m_Grid.GetRowCount() >= 21 ? m_Grid.GetRowCount() - 20 : 1, 0);
    m_Grid.Refresh();
}

// Reports the background as erased to avoid flicker: OnPaint fills the whole tab strip and the
// grid covers the area below it.
BOOL CIoViewMainTimeSale::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CIoViewMainTimeSale::OnPaint()
{
    // Created before the early returns, because it validates the update region; without that
    // WM_PAINT would keep coming back.
    CPaintDC dc(this);
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    if (m_rcTabs.IsRectEmpty())
        RecalcLayout();
    const CRect rc = m_rcTabs;
    if (rc.Width() <= 0 || rc.Height() <= 0)
        return;
    CDC memDC;
    memDC.CreateCompatibleDC(&dc);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height());
    CBitmap* pOldBmp = memDC.SelectObject(&bmp);
    memDC.FillSolidRect(0, 0, rc.Width(), rc.Height(), GetIoViewColor(ESCBackground));
    CFont* pOldFont = memDC.SelectObject(GetIoViewFontObject(E_SysFont(1)));
    memDC.SetBkMode(TRANSPARENT);
    for (int i = 0; i < GetTabCount(); ++i) {
        const T_TabBtn& Tab = m_aTabs[size_t(i)];
        CRect r = Tab.m_rect;
        // The tab rectangles are in client coordinates for the hit test in OnLButtonDown, while
        // the bitmap starts at the corner of the strip.
        r.OffsetRect(-rc.left, -rc.top);
        memDC.SetTextColor(i == m_iCurTab ? RGB(0x00, 0x7B, 0xF7) : GetIoViewColor(ESCText));
        memDC.DrawText(Tab.m_StrCaption, r, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if (m_iTitleFlag && !m_aTabs.empty()) {
        CRect r(m_aTabs.back().m_rect.right, 0, rc.Width() - 5, rc.Height());
        r.OffsetRect(-rc.left, 0);
        memDC.SetTextColor(GetIoViewColor(ESCText));
        memDC.DrawText(CLanguage::GetInistance().TranslateText(L"IoViewMainTimeSale_236_0", L"主力监控"), r,
                       DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    dc.BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), &memDC, 0, 0, SRCCOPY);
    // The bitmap is destroyed before memDC, as it was declared later, and GDI cannot delete a
    // bitmap that is still selected into a DC.
    memDC.SelectObject(pOldFont);
    memDC.SelectObject(pOldBmp);
}

void CIoViewMainTimeSale::OnLButtonDown(UINT nFlags, CPoint point)
{
    for (int i = 0; i < GetTabCount(); ++i) {
        if (!m_aTabs[size_t(i)].m_rect.PtInRect(point))
            continue;
        // The floating tab acts as a button: it opens the dialog and never becomes the current
        // tab.
        if (m_aTabs[size_t(i)].m_iValue == kTabFloat)
            ShowFloating();
        else
            SelectItem(i);
        break;
    }
    CIoViewBase::OnLButtonDown(nFlags, point);
}

void CIoViewMainTimeSale::ShowFloating()
{
    ShowMainTimeSaleDialog();
}

void CIoViewMainTimeSale::OnContextMenu(CWnd*, CPoint)
{
    if (m_aTabs.empty())
        DoShowStdPopupMenu();
}

void CIoViewMainTimeSale::OnGridDblClk(NMHDR* pNotify, LRESULT* pResult)
{
    const auto* pItem = reinterpret_cast<NM_GRIDVIEW*>(pNotify);
    // A double click outside the rows gives null here and is ignored. The trade is tested against
    // the current tab again because the user blocks may have changed since its row was written.
    const T_MainTimeSale* pTrade = GetRowTrade(pItem->iRow);
    if (pTrade && BelongsToCurrentTab(pTrade->m_pMerch))
        if (CMainFrame* pMain = CMainFrame::GetGlobal())
            pMain->ChangeViewMerch(pTrade->m_pMerch, this);
    *pResult = 0;
}

void CIoViewMainTimeSale::OnGridRClick(NMHDR*, LRESULT* pResult)
{
    if (!m_bPopup)
        DoShowStdPopupMenu();
    *pResult = 0;
}
