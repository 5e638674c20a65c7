/*
 * Shows several top rankings of stocks, each in its own grid, laid out four to a row.
 * RequestAllTabs sends a sort request for each table; OnVDataPluginResp matches the answer to its
 * table, which stores the ranked stocks and then asks for their figures now and as pushes. The
 * figures go into the shared m_Statistics, kept by stock and period, and the grids hold no text of
 * their own: they fetch it through GetDispInfo while painting. m_iPeriod selects what is
 * requested, accepted and shown, so it must be set before requests go out. A timer repeats the
 * requests while the view is shown.
 */
#include "ioview/panels/IoViewTimeSaleRank.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/NewMenu.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(CIoViewTimeSaleRank, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewTimeSaleRank, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_HSCROLL()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(CIoViewTimeSaleRank::kMsgInit, &CIoViewTimeSaleRank::OnInitBlock)
    ON_MESSAGE(CIoViewTimeSaleRank::kMsgContextMenu, &CIoViewTimeSaleRank::OnShowContextMenu)
END_MESSAGE_MAP()

namespace {

// Ties a ranking's sort field in the request to the value read back for display. The two use
// separate numberings: the first table sorts by 125 but shows value 24, so a new ranking needs
// both.
struct T_RankTabDef {
    const wchar_t* title;
    const wchar_t* header;
    int sortKind;
    int value;     // the T_TickEx value shown
    // 1.0 / 10000 turns an amount of 2,500,000 into 250 for a 万元 column; 100.0 turns a ratio of
    // 0.0123 into 1.23 for a percent column.
    double scale;  // multiplied by
    int decimals;  // -1: an integer value, "%d"
};

// The position here is the table's m_iIndex, and so also fixes its grid id and its place on
// screen: 0 to 3 form the top row, 4 to 7 the next.
const T_RankTabDef kRankTabs[CIoViewTimeSaleRank::kTabCount] = {
    {L"超大单换手率10强", L"换手率(%)", 125, 24, 100.0, 2},
    {L"大单换手率10强", L"换手率(%)", 126, 25, 100.0, 2},
    {L"超大单买入金额10强", L"买入金额(万元)", 111, 11, 1.0 / 10000, 2},
    {L"大单买入金额10强", L"买入金额(万元)", 113, 13, 1.0 / 10000, 2},
    {L"成交笔数10强", L"成交笔数(笔)", 128, 27, 1.0, -1},
    {L"每笔金额10强", L"每笔金额(万元)", 129, 21, 1.0 / 10000, 2},
    {L"每笔股数10强", L"每笔股数(股)", 130, 22, 1.0, 0},
    {L"买入比例10强", L"买入比例(%)", 131, 28, 100.0, 2},
};

// Gives null for an index outside the table, which the callers below turn into an empty text or
// EPSFNone.
const T_RankTabDef* RankTabDef(int i)
{
    return i >= 0 && i < CIoViewTimeSaleRank::kTabCount ? &kRankTabs[i] : nullptr;
}

// OnPeriodSortResp compares the answer's block with the literal "2000", so a change here must be
// made there too or every ranking answer is dropped.
constexpr int kRankBlockText = 2000;  // the rankings' scope: 沪深A股

}  // namespace

// ---- a table --------------------------------------------------------------------------------------

void CIoViewTimeSaleRank::T_Tab::Create(CIoViewTimeSaleRank* pOwner, UINT nId)
{
    m_pOwner = pOwner;
    // The grid starts with an empty rectangle; MoveTo gives it its real place once the view is
    // laid out.
    m_Grid.Create(CRect(0, 0, 0, 0), pOwner, nId, 0x50010000);
    m_Grid.SetIoViewBase(pOwner);
    m_Grid.SetDefaultCellType(RUNTIME_CLASS(CGridCellNormalSys));
    // In virtual mode the grid asks for each cell by GVN_GETDISPINFO, which OnNotify passes to
    // GetDispInfo. Changed data therefore needs only a row count and a redraw, never a write into
    // cells.
    m_Grid.SetVirtualMode(TRUE);
    m_Grid.SetDoubleBuffering(TRUE);
    m_Grid.EnableBlink(FALSE);
    m_Grid.SetTextColor(0x0088F8F0);
    m_Grid.SetFixedTextColor(0x0088F8F0);
    m_Grid.SetTextBkColor(0xFF000000);
    m_Grid.SetBkColor(0xFF000000);
    m_Grid.SetFixedBkColor(0xFF000000);
    m_Grid.SetHeaderSort(FALSE);
    m_Grid.SetUserCB(this);
    m_Grid.ShowGridLine(FALSE);
    m_Grid.SetSingleRowSelection(TRUE);
    m_Grid.SetDrawFixedCellGridLineAsNormal(TRUE);
    m_Grid.SetListMode(TRUE);
    m_Grid.SetAutoHideFragmentaryCell(FALSE);
    m_Grid.SetShowSelectWhenLoseFocus(FALSE);
    m_Grid.SetColumnResize(FALSE);
    m_Grid.SetRowResize(FALSE);
    m_Grid.SetFixedColumnCount(2);
    // Of the four default cells only the one asked for with both flags TRUE gets font 2, the
    // others font 0. SkinNotifyUpdate repeats this choice after a font change, and SetColumnWidths
    // measures with the same two fonts, so the three places must agree.
    for (BOOL bRow : {FALSE, TRUE})
        for (BOOL bCol : {FALSE, TRUE})
            if (CGridCellBase* p = m_Grid.GetDefaultCell(bRow, bCol)) {
                p->SetFormat(0x824);
                p->SetFont(pOwner->GetIoViewFont(E_SysFont(bRow && bCol ? 2 : 0)));
            }
    m_Grid.SetDefCellWidth(50);
    m_Grid.SetDefCellHeight(20);
}

// Leaves just the header row and the three columns for code, name and value. SetMerchs adds the
// stock rows when a ranking arrives.
void CIoViewTimeSaleRank::T_Tab::ResetGrid()
{
    m_Grid.SetFixedRowCount(1);
    m_Grid.SetFixedColumnCount(2);
    m_Grid.SetRowCount(1);
    m_Grid.SetColumnCount(3);
    m_Grid.SetDefCellHeight(32);
    if (m_Grid.m_hWnd)
        m_Grid.Refresh();
}

int CIoViewTimeSaleRank::T_Tab::GetSortKind() const
{
    const T_RankTabDef* p = RankTabDef(m_iIndex);
    return p ? p->sortKind : EPSFNone;
}

CString CIoViewTimeSaleRank::T_Tab::GetTitle() const
{
    const T_RankTabDef* p = RankTabDef(m_iIndex);
    return p ? CString(p->title) : CString();
}

CString CIoViewTimeSaleRank::T_Tab::GetValueHeader() const
{
    const T_RankTabDef* p = RankTabDef(m_iIndex);
    return p ? CString(p->header) : CString();
}

CString CIoViewTimeSaleRank::T_Tab::FormatValue(const T_TickEx& TickEx) const
{
    const T_RankTabDef* p = RankTabDef(m_iIndex);
    if (!p)
        return CString();
    // Counts are read as integers and skip the scale altogether; the other rankings are scaled
    // first and then formatted with their number of decimals.
    if (p->decimals < 0) {
        CString Str;
        Str.Format(L"%d", TickEx.IntValue(p->value));
        return Str;
    }
    return FormatBigOrderValue(double(TickEx.Value(p->value)) * p->scale, p->decimals);
}

// Fills m_ReqSort even when nothing is sent in the end, because OnPeriodSortResp compares each
// answer with these fields. After a change of period, a late answer for the old one no longer
// matches.
void CIoViewTimeSaleRank::T_Tab::RequestSort(BOOL bForce, int iPeriod)
{
    m_ReqSort.m_StrBlockId.Format(L"%d", kRankBlockText);
    m_ReqSort.m_bDescSort = TRUE;
    m_ReqSort.m_iStart = 0;
    m_ReqSort.m_iCount = kTopCount;
    m_ReqSort.m_bytePeriod = BYTE(iPeriod);
    m_ReqSort.m_iSortField = GetSortKind();
    // A ranking is the market's dearest answer (every A share's deals): the same one still on
    // its way is not asked again.
    if (!m_pOwner || m_PendingSort.IsPending(iPeriod, ::GetTickCount64()))
        return;
    // bForce only affects the sending: a forced request is also held back while the same period is
    // still pending.
    const int iId = m_pOwner->SendRequest(m_ReqSort, bForce);
    // Only a request that really went out counts as pending. After a failed send the next timer
    // tick can try again.
    if (iId != -1)
        m_PendingSort.Sent(iPeriod, iId, ::GetTickCount64());
}

// Cuts the answer to the requested count and stores it before asking for figures, since
// RequestStatistics walks the stored stocks.
void CIoViewTimeSaleRank::T_Tab::SetTopMerchs(const CArray<CMerch*, CMerch*>& aMerchs, int iPeriod)
{
    CArray<CMerch*, CMerch*> aTop;
    for (INT_PTR i = 0; i < aMerchs.GetSize() && i < m_ReqSort.m_iCount; ++i)
        aTop.Add(aMerchs[i]);
    SetMerchs(aTop);
    RequestStatistics(iPeriod);
}

void CIoViewTimeSaleRank::T_Tab::SetMerchs(const CArray<CMerch*, CMerch*>& aMerchs)
{
    m_aMerchs.Copy(aMerchs);
    // Row 0 is the header, so stock i sits in row i + 1; ten stocks make eleven rows.
    m_Grid.SetRowCount(m_Grid.GetFixedRowCount() + int(m_aMerchs.GetSize()));
    // Selects the first stock only when no valid selection exists, as on the first fill. Otherwise
    // the selection stays on its row number, even if the new ranking puts another stock there.
    if (!m_Grid.IsValid(m_Grid.GetSelectedCellRange()) && !m_aMerchs.IsEmpty()) {
        m_Grid.SetFocusCell(1, 2);
        m_Grid.SetSelectedRange(1, 0, 1, 2);
    }
    if (m_Grid.m_hWnd)
        m_Grid.Refresh();
}

// Asks twice for the stocks now in the table: once for their current figures and once for pushes
// of later changes. Both requests carry the first stock in their own fields and the rest in
// m_aMerchMore, so for stocks A, B and C the list holds B and C.
void CIoViewTimeSaleRank::T_Tab::RequestStatistics(int iPeriod)
{
    CMmiReqPeriodTickEx ReqStat;
    CMmiReqPushPlugInMerchData ReqPush;
    bool bAny = false;
    for (INT_PTR i = 0; i < m_aMerchs.GetSize(); ++i) {
        CMerch* pMerch = m_aMerchs[i];
        if (!pMerch)
            continue;
        // The first stock that is not null fills the main fields, whatever its index, so a leading
        // null entry does not leave them blank.
        if (!bAny) {
            ReqStat.m_iMarketId = pMerch->GetMarketId();
            ReqStat.m_StrMerchCode = pMerch->GetCode();
            ReqStat.m_bytePeriod = BYTE(iPeriod);
            ReqPush.m_iMarketId = pMerch->GetMarketId();
            ReqPush.m_StrMerchCode = pMerch->GetCode();
            ReqPush.m_uKeyType = 4;
            bAny = true;
            continue;
        }
        T_PushMerchKey Key;
        Key.m_iMarketId = pMerch->GetMarketId();
        Key.m_StrMerchCode = pMerch->GetCode();
        Key.m_uType = 4;
        ReqPush.m_aMerchMore.Add(Key);
        ReqStat.m_aMerchMore.Add(CPeriodMerchKey(pMerch->GetMarketId(), pMerch->GetCode(), BYTE(iPeriod)));
    }
    // With no usable stock the main fields would be unset, so neither request is sent.
    if (!bAny || !m_pOwner)
        return;
    m_pOwner->SendRequest(ReqStat, FALSE);
    ReqPush.m_iType = PeriodPushType(iPeriod);
    m_pOwner->SendRequest(ReqPush, FALSE);
}

// Redraws each row that holds the stock, and does nothing if the stock is not in this table.
// OnStatisticResp can therefore call it on all tables without checking first.
void CIoViewTimeSaleRank::T_Tab::RedrawMerch(CMerch* pMerch, BOOL bRedrawRow)
{
    for (INT_PTR i = 0; i < m_aMerchs.GetSize(); ++i)
        if (m_aMerchs[i] == pMerch && bRedrawRow && m_Grid.m_hWnd)
            m_Grid.RedrawRow(m_Grid.GetFixedRowCount() + int(i));
}

// Recomputes the widths after new figures and repaints the whole grid only if the name or value
// column changed; otherwise the row redraws already done are enough. The code column is not
// compared because its width comes from a fixed sample text.
void CIoViewTimeSaleRank::T_Tab::FitValues()
{
    if (!m_Grid.m_hWnd)
        return;
    const int c1 = m_Grid.GetColumnWidth(1), c2 = m_Grid.GetColumnWidth(2);
    SetColumnWidths();
    if (m_Grid.GetColumnWidth(1) != c1 || m_Grid.GetColumnWidth(2) != c2)
        m_Grid.Refresh();
}

// Splits the rectangle into the title strip, painted by the view in DrawTitle, and the grid window
// below it. In a very low rectangle the title is cut at the bottom edge, which leaves the grid no
// height.
void CIoViewTimeSaleRank::T_Tab::MoveTo(const CRect& rc, BOOL bRepaint)
{
    m_rcTab = rc;
    m_rcTitle = CRect(rc.left, rc.top, rc.right, std::min(rc.bottom, rc.top + int(kTitleHeight)));
    CRect rcGrid(rc.left, m_rcTitle.bottom, rc.right, rc.bottom);
    // Without grid lines one pixel column stays free at the right for the frame line. DrawTitle
    // recognises this case by that one-pixel difference, so the two must change together.
    if (!m_Grid.IsShowGridLine())
        rcGrid.right -= 1;
    if (!m_Grid.m_hWnd)
        return;
    m_Grid.MoveWindow(&rcGrid, FALSE);
    SetColumnWidths();
    // Ten stocks and a header share the height: a grid 330 high gives rows of 30. The lower bound
    // of 1 keeps rows from vanishing in a tiny view, and the loop starts below the header row.
    const int iRowHeight = std::max(1, rcGrid.Height() / 11);
    for (int r = m_Grid.GetFixedRowCount(); r < m_Grid.GetRowCount(); ++r)
        m_Grid.SetRowHeight(r, iRowHeight);
    m_Grid.SetDefCellHeight(iRowHeight);
    if (bRepaint)
        m_Grid.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

// The code column is measured, the name column starts at 130 and the value column gets the rest,
// though not less than the code column. A grid 400 wide with a code column of 60 leaves 210 for
// values.
void CIoViewTimeSaleRank::T_Tab::SetColumnWidths()
{
    if (!m_Grid.m_hWnd)
        return;
    CRect rcGrid;
    m_Grid.GetWindowRect(&rcGrid);
    int c0 = 60, c1 = 130;
    int iNameNeed = 0, iValueNeed = 0;
    if (m_pOwner && m_pOwner->m_hWnd) {
        CClientDC dc(m_pOwner);
        CFont* pOld = dc.SelectObject(m_pOwner->GetIoViewFontObject(E_SysFont(2)));
        // The sample text stands in for a code, with a tenth added for room. It is measured in
        // font 2, while the name and value columns below are measured in font 0.
        c0 = std::max(int(1.1 * dc.GetTextExtent(CString(L"测试高宽高")).cx), 60);
        dc.SelectObject(pOld);
        // What the name and value columns need to show their texts whole (header and rows
        // are in font 0).
        CFont* pFont = m_pOwner->GetIoViewFontObject(E_SysFont(0));
        // The bound is inclusive because row 0 is the header and stock i is in row i + 1. Taking
        // the texts from GetDispInfo means that the very strings to be painted are measured, the
        // value header included.
        for (int r = 0; r <= int(m_aMerchs.GetSize()); ++r) {
            for (int c = 1; c <= 2; ++c) {
                GV_ITEM Item;
                Item.row = r;
                Item.col = c;
                GetDispInfo(Item);
                int& iNeed = c == 1 ? iNameNeed : iValueNeed;
                iNeed = std::max(iNeed, CellTextWidth(dc, pFont, Item.strText, int(Item.nMargin)));
            }
        }
    }
    int c2 = std::max(rcGrid.Width() - c0 - c1, c0);
    // In a tab too narrow for its value header the value column takes what it needs from the
    // name column's room beyond its longest name.
    if (c2 < iValueNeed && rcGrid.Width() - c0 - iValueNeed >= iNameNeed) {
        c2 = iValueNeed;
        c1 = rcGrid.Width() - c0 - c2;
    }
    m_Grid.SetColumnWidth(0, c0);
    m_Grid.SetColumnWidth(1, c1);
    m_Grid.SetColumnWidth(2, c2);
}

// Paints in the view's coordinates with the font that OnPaint has selected. The background is
// filled first so that an older title does not show through the transparent text.
void CIoViewTimeSaleRank::T_Tab::DrawTitle(CDC& dc)
{
    if (!m_pOwner || m_rcTitle.IsRectEmpty())
        return;
    dc.FillSolidRect(m_rcTitle, m_pOwner->GetIoViewColor(ESCBackground));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_pOwner->GetIoViewColor(ESCText));
    CRect r = m_rcTitle;
    dc.DrawText(LgConvertTS(GetTitle()), r, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS | DT_NOPREFIX);
    if (m_Grid.m_hWnd) {
        CRect rcClient;
        m_Grid.GetClientRect(&rcClient);
        // Holds only when the grid's client area is one pixel narrower than the title, as MoveTo
        // leaves it without grid lines. The vertical line then falls in that free column, beside
        // the grid window.
        if (m_rcTitle.Width() == rcClient.Width() + 1) {
            const COLORREF clr = m_pOwner->GetIoViewColor(ESCPriceLine);
            dc.FillSolidRect(m_rcTitle.left, m_rcTitle.top, m_rcTitle.Width(), 1, clr);
            dc.FillSolidRect(m_rcTitle.left, m_rcTitle.bottom - 1, m_rcTitle.Width(), 1, clr);
            dc.FillSolidRect(m_rcTab.right - 1, m_rcTab.top, 1, m_rcTab.Height(), clr);
            dc.FillSolidRect(m_rcTab.left, m_rcTab.bottom - 1, m_rcTab.Width(), 1, clr);
        }
    }
}

// The single source of cell contents: painting, width measuring and GetCellItem all go through it.
// A row without a stock gets no text, only the margin and a zero lParam.
void CIoViewTimeSaleRank::T_Tab::GetDispInfo(GV_ITEM& Item)
{
    Item.nMargin = 15;
    Item.lParam = 0;
    if (!m_pOwner)
        return;
    if (Item.row == 0) {
        const CString aHeaders[3] = {L"代码", L"名称", GetValueHeader()};
        if (Item.col >= 0 && Item.col < 3)
            Item.strText = LgConvertTS(aHeaders[Item.col]);
        Item.crFgClr = m_pOwner->GetIoViewColor(ESCSpecialText);
        if (Item.col == 2)
            Item.nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
        return;
    }
    const int i = Item.row - 1;
    if (i < 0 || i >= int(m_aMerchs.GetSize()) || !m_aMerchs[i])
        return;
    CMerch* pMerch = m_aMerchs[i];
    if (Item.col == 0) {
        // Only the code cell carries its stock pointer; in the other cells lParam stays 0.
        Item.lParam = reinterpret_cast<LPARAM>(pMerch);
        Item.strText = pMerch->GetCode();
        Item.crFgClr = m_pOwner->GetIoViewColor(E_SysColor(46));
    } else if (Item.col == 1) {
        Item.strText = pMerch->m_MerchInfo.m_StrMerchCnName;
        // 0xFF000000 serves as the mark for no block colour, in which case the name takes the
        // normal text colour.
        const COLORREF clrBlock = UserBlockColorOf(pMerch);
        Item.crFgClr = clrBlock != 0xFF000000 ? clrBlock : m_pOwner->GetIoViewColor(ESCText);
    } else if (Item.col == 2) {
        // Looks up the figure under the period on show. Until it has arrived the cell shows a
        // dash, which is what appears just after a new ranking or a switch of period.
        const T_TickEx* p = m_pOwner->m_Statistics.Find(pMerch, m_pOwner->m_iPeriod);
        Item.strText = p ? FormatValue(*p) : CString(L" -");
        Item.crFgClr = m_pOwner->GetIoViewColor(ESCRise);
        Item.nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    }
}

// ---- the view -------------------------------------------------------------------------------------

CIoViewTimeSaleRank::CIoViewTimeSaleRank() : m_iBlockId(CBlockConfig::GetDefaultMarketlClassBlockPseudoId()) {}

CIoViewTimeSaleRank::~CIoViewTimeSaleRank()
{
    // The main frame may still hold this view as its hot key target; clearing it here keeps it
    // from using a deleted object. Another view's registration is left alone.
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        if (pMain->GetHotKeyTarget() == this)
            pMain->SetHotKeyTarget(nullptr, 6);
    // The grid windows are destroyed while their T_Tab objects still exist, since the members are
    // freed only after this body has run.
    for (auto& pTab : m_aTabs)
        if (pTab->m_Grid.m_hWnd)
            pTab->m_Grid.DestroyWindow();
}

// Returns the request's id, or -1 if it was not sent. OnVDataPluginResp ignores answers whose id
// is not in m_ReplyIds, so a request sent by another route would get its answer dropped. The id
// must be read before another request replaces the last one.
int CIoViewTimeSaleRank::SendRequest(CMmiQuotePluginBase& Req, BOOL bForce)
{
    if (!DoRequestViewData(Req, bForce, TRUE))
        return -1;
    m_ReplyIds.Add(GetLastPluginRequestId());
    return GetLastPluginRequestId();
}

int CIoViewTimeSaleRank::OnCreate(LPCREATESTRUCT lpcs)
{
    // Falls back to the main frame's manager if none was set before, and does so before the base
    // class creates its part.
    if (!m_pAbsCenterManager)
        if (CMainFrame* pMain = CMainFrame::GetGlobal())
            SetCenterManager(pMain->GetCenterManager());
    if (CIoViewBase::OnCreate(lpcs) == -1)
        return -1;
    InitialIoViewFace(this);
    m_aTabs.clear();
    for (int i = 0; i < kTabCount; ++i) {
        auto pTab = std::make_unique<T_Tab>();
        pTab->m_iIndex = i;
        // OnNotify subtracts kFirstGridId from the control id to find the table again, so the ids
        // must stay consecutive and in table order.
        pTab->Create(this, UINT(kFirstGridId + i));
        m_aTabs.push_back(std::move(pTab));
    }
    for (auto& pTab : m_aTabs)
        pTab->ResetGrid();
    // Points into a table held by unique_ptr, so the address stays valid even if the vector moves
    // its elements. It would dangle if the tables were rebuilt.
    m_pFocusGrid = &m_aTabs[0]->m_Grid;
    // Posted, not called, so the first requests go out from the message loop after creation has
    // finished.
    PostMessage(kMsgInit, 0, 0);
    SetTimer(kTimerRequest, kTimerRequestMs, nullptr);
    m_Band.Create(this, kLabelId, 0);
    m_Band.ApplyColors(GetIoViewColor(ESCBackground));
    m_Band.CheckPeriod(m_iPeriod);
    return 0;
}

LRESULT CIoViewTimeSaleRank::OnInitBlock(WPARAM, LPARAM)
{
    // A view made before the market's blocks were known takes the default block now.
    if (m_iBlockId == CBlockInfo::GetInvalidId())
        m_iBlockId = CBlockConfig::GetDefaultMarketlClassBlockPseudoId();
    // Called even when the block id did not change, because this is what sends the first forced
    // ranking requests.
    SetBlock(m_iBlockId);
    return 0;
}

// A block that is not found leaves the view as it is and sends nothing. The block does not narrow
// the rankings, whose requests name kRankBlockText; it decides which markets
// GetAttendMarketDataArray reports.
void CIoViewTimeSaleRank::SetBlock(int iBlockId)
{
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    if (!pConfig || !pConfig->FindBlock(iBlockId))
        return;
    m_iBlockId = iBlockId;
    if (m_hWnd)
        Invalidate();
    RequestAllTabs(TRUE, m_iPeriod);
}

// Sets the period first, since answers are checked against it. The refresh shows the stocks of the
// old ranking with whatever figures are stored for the new period, or dashes, until the new
// ranking arrives.
void CIoViewTimeSaleRank::SetStatMode(int iPeriod)
{
    m_iPeriod = iPeriod;
    RequestAllTabs(FALSE, m_iPeriod);
    for (auto& pTab : m_aTabs)
        if (pTab->m_Grid.m_hWnd)
            pTab->m_Grid.Refresh();
}

void CIoViewTimeSaleRank::RequestAllTabs(BOOL bForce, int iPeriod)
{
    for (auto& pTab : m_aTabs)
        pTab->RequestSort(bForce, iPeriod);
}

void CIoViewTimeSaleRank::OnPeriodSortResp(const CMmiRespPeriodMerchSort& Resp)
{
    // Drops an answer for a period the user has since left, and any answer with an error; the
    // tables then keep their current stocks.
    if (Resp.m_bytePeriod != m_iPeriod || Resp.m_iErrorCode != EPENone)
        return;
    bool bConverted = false;
    CArray<CMerch*, CMerch*> aMerchs;
    for (auto& pTab : m_aTabs) {
        // An answer does not name its table, so it is recognised by the request fields it repeats.
        // The sort field is what tells the tables apart.
        const CMmiReqPeriodMerchSort& Req = pTab->m_ReqSort;
        // A block with fewer members than the count answers fewer keys; still the ranking.
        if (Resp.m_StrBlockId != L"2000" || Resp.m_iSortField != Req.m_iSortField || Resp.m_iStart != Req.m_iStart ||
            (Resp.m_bDescSort != FALSE) != (Req.m_bDescSort != FALSE) || Resp.m_bytePeriod != Req.m_bytePeriod ||
            Resp.m_aMerchs.GetSize() > Req.m_iCount)
            continue;
        // The keys are turned into stocks once, on the first table that matches, and not at all if
        // none does.
        if (!bConverted) {
            ConvertMerchKeysToMerchs(Resp.m_aMerchs, aMerchs, 1);
            bConverted = true;
        }
        pTab->SetTopMerchs(aMerchs, Req.m_bytePeriod);
    }
    // The number of rows may have changed, so row heights and column widths are set anew; MoveTo
    // also repaints the grids.
    RecalcLayout();
}

// Common path for answers and pushes. Figures of a period not on show are stored without any
// redraw, so they are ready when the user switches to it.
void CIoViewTimeSaleRank::OnStatisticResp(const CTickExArray& aTickEx, int iPeriod, bool bPush)
{
    CMerchManager* pManager = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager() : nullptr;
    if (!pManager || aTickEx.IsEmpty())
        return;
    // An answer is for the period on show; a push names its own and is kept under it.
    if (!bPush && iPeriod != m_iPeriod)
        return;
    if (!IsStatisticPeriod(iPeriod))
        return;
    for (INT_PTR i = 0; i < aTickEx.GetSize(); ++i) {
        CMerch* pMerch = pManager->FindMerch(aTickEx[i].m_StrMerchCode, aTickEx[i].m_iMarketId);
        if (!pMerch)
            continue;
        // Must come before the redraw, because GetDispInfo reads the figure from here when the row
        // is painted.
        m_Statistics.Put(pMerch, iPeriod, aTickEx[i]);
        if (iPeriod == m_iPeriod)
            for (auto& pTab : m_aTabs)
                pTab->RedrawMerch(pMerch, TRUE);
    }
    // New values may be wider than the old ones.
    if (iPeriod == m_iPeriod)
        for (auto& pTab : m_aTabs)
            pTab->FitValues();
}

void CIoViewTimeSaleRank::OnVDataPluginResp(const CMmiQuotePluginBase* pResp)
{
    // Pushes pass the same test, so they get through only with an id that SendRequest recorded.
    if (!pResp || !m_ReplyIds.Has(pResp->m_iCommunicationId))
        return;
    if (const auto* pSort = PluginCast<CMmiRespPeriodMerchSort>(pResp)) {
        // Done before the answer is checked, so that one with an error or for an old period also
        // ends the waiting and the timer can ask again.
        for (auto& pTab : m_aTabs)
            pTab->m_PendingSort.Replied(pSort->m_iCommunicationId);
        OnPeriodSortResp(*pSort);
    } else if (const auto* pStat = PluginCast<CMmiRespMerchPeriodTickEx>(pResp)) {
        if (pStat->m_iErrorCode == EPENone)
            OnStatisticResp(pStat->m_aTickEx, pStat->m_bytePeriod, false);
    } else if (const auto* pPush = PluginCast<CMmiRespPeriodTickEx>(pResp)) {
        if (pPush->m_iErrorCode == EPENone)
            OnStatisticResp(pPush->m_aTickEx, pPush->m_bytePeriod, true);
    }
}

void CIoViewTimeSaleRank::OnVDataMerchChanged(int, const CString&, CMerch* pMerch)
{
    if (pMerch != m_pMerchXml)
        m_pMerchXml = pMerch;
}

void CIoViewTimeSaleRank::OnVDataForceUpdate()
{
    RequestAllTabs(TRUE, m_iPeriod);
}

// Lists each market that occurs among the block's members once, in order of first appearance:
// members from markets 1, 1 and 2 give two entries. An unknown block, or one of a type other than
// the four tested, gives an empty list.
void CIoViewTimeSaleRank::GetAttendMarketDataArray(CAttendMarketDataArray& aAttends)
{
    aAttends.RemoveAll();
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    CBlockLikeMarket* pBlock = pConfig ? pConfig->FindBlock(m_iBlockId) : nullptr;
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

// Steps through the current table and wraps at both ends. With ten stocks the one before index 0
// is (0 + 9) % 10 = 9 and the one after 9 is 0; adding n - 1 avoids a negative remainder. A stock
// not in the table is left to the base class.
CMerch* CIoViewTimeSaleRank::GetNextMerch(CMerch* pMerch, DWORD dwPrev)
{
    T_Tab* pTab = GetTab(m_iCurTab);
    if (pTab) {
        const int n = int(pTab->m_aMerchs.GetSize());
        for (int i = 0; i < n; ++i)
            if (pTab->m_aMerchs[i] == pMerch)
                return pTab->m_aMerchs[dwPrev ? (i + n - 1) % n : (i + 1) % n];
    }
    return CIoViewBase::GetNextMerch(pMerch, dwPrev);
}

// Reports true even with an empty array, so the caller must look at its size.
bool CIoViewTimeSaleRank::GetMerchArray(CArray<CMerch*, CMerch*>& aMerchs)
{
    aMerchs.RemoveAll();
    if (T_Tab* pTab = GetTab(m_iCurTab))
        aMerchs.Copy(pTab->m_aMerchs);
    return true;
}

void CIoViewTimeSaleRank::OpenMerch(CMerch* pMerch)
{
    if (!pMerch)
        return;
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        pMain->ChangeViewMerch(pMerch, this);
}

// Gives the keyboard back to the grid last remembered in m_pFocusGrid, so Enter works again at
// once.
void CIoViewTimeSaleRank::OnIoViewActive()
{
    m_bActive = IsActiveInFrame();
    RequestLastIgnoredReqData();
    SetChildFrameTitle();
    if (m_pFocusGrid && m_pFocusGrid->m_hWnd)
        m_pFocusGrid->SetFocus();
}

// Name colours depend on the user's blocks and are looked up while painting, so a refresh is all
// that is needed.
void CIoViewTimeSaleRank::OnUserBlockUpdate(int iKind)
{
    if (iKind != 1)
        return;
    for (auto& pTab : m_aTabs)
        if (pTab->m_Grid.m_hWnd)
            pTab->m_Grid.Refresh();
}

GV_ITEM CIoViewTimeSaleRank::GetCellItem(int iTab, int iRow, int iCol)
{
    GV_ITEM Item;
    Item.row = iRow;
    Item.col = iCol;
    if (T_Tab* pTab = GetTab(iTab))
        pTab->GetDispInfo(Item);
    return Item;
}

// ---- layout -----------------------------------------------------------------------------------------

int CIoViewTimeSaleRank::GetTabAreaWidth() const
{
    CRect rc;
    if (m_hWnd)
        GetClientRect(&rc);
    // The tables are never laid out narrower than kMinTabAreaWidth. In a narrower view this width
    // exceeds the client area, and the excess is what the scroll bar covers.
    return std::max(rc.Width(), int(kMinTabAreaWidth));
}

int CIoViewTimeSaleRank::GetHScrollPos() const
{
    return m_pHScrollBar ? m_pHScrollBar->GetScrollPos() : 0;
}

// The range is the hidden part of the table area: an area of 1000 in a view of 800 gives 0 to 200,
// and a view wide enough gives 0.
void CIoViewTimeSaleRank::UpdateHScrollRange(BOOL bResetPos)
{
    if (!m_pHScrollBar)
        return;
    if (bResetPos)
        m_pHScrollBar->SetScrollPos(0);
    CRect rc;
    if (m_hWnd)
        GetClientRect(&rc);
    m_pHScrollBar->SetScrollRange(0, std::max(GetTabAreaWidth() - rc.Width(), 0));
}

// Swaps the bar and returns the previous one. A null bar or one without a live window detaches
// scrolling, after which GetHScrollPos reports 0.
CXScrollBar* CIoViewTimeSaleRank::SetHScrollBar(CXScrollBar* pBar)
{
    CXScrollBar* pOld = m_pHScrollBar;
    if (!pBar || !::IsWindow(pBar->GetSafeHwnd())) {
        m_pHScrollBar = nullptr;
        return pOld;
    }
    m_pHScrollBar = pBar;
    pBar->SetOwnerWnd(this);
    UpdateHScrollRange(FALSE);
    UpdateHScrollBar();
    return pOld;
}

BOOL CIoViewTimeSaleRank::UpdateHScrollBar()
{
    CRect rc;
    if (m_hWnd)
        GetClientRect(&rc);
    const BOOL bShow = m_hWnd && IsWindowVisible() && rc.Width() < GetTabAreaWidth();
    if (m_pHScrollBar && m_pHScrollBar->m_hWnd) {
        m_pHScrollBar->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
        // A hidden bar goes back to 0; a position left over would still shift the tables, since
        // RecalcLayout reads it.
        if (!bShow)
            UpdateHScrollRange(TRUE);
    }
    return bShow;
}

void CIoViewTimeSaleRank::RecalcLayout()
{
    if (!m_hWnd || m_aTabs.empty())
        return;
    CRect rc;
    GetClientRect(&rc);
    const int W = GetTabAreaWidth();
    int x0 = rc.left - GetHScrollPos();
    // After the view is widened, the old position could leave a gap at the right. With an area of
    // 1000, a view of 800 and position 300, the right edge would be at 700, so x0 becomes -200
    // instead of -300.
    if (x0 + W < rc.right)
        x0 = rc.right - W;
    // Rounds up to whole rows of four: 8 tables give 2 rows, 9 would give 3.
    const int iRows = (GetTabCount() + 3) / 4;
    // Kept as a fraction so that rounding does not add up. A width of 1003 gives edges at 0, 250,
    // 501, 752 and 1003: neighbours share an edge, and the last column and row end exactly at the
    // border.
    const double fColW = W / 4.0;
    const double fRowH = (rc.Height() - double(kBandHeight)) / iRows;
    for (int i = 0; i < GetTabCount(); ++i) {
        const int iRow = i / 4, iCol = i % 4;
        const int left = x0 + int(std::trunc(iCol * fColW));
        const int right = iCol == 3 ? x0 + W : x0 + int(std::trunc((iCol + 1) * fColW));
        const int top = rc.top + kBandHeight + int(std::trunc(iRow * fRowH));
        const int bottom = iRow == iRows - 1 ? rc.bottom : rc.top + kBandHeight + int(std::trunc((iRow + 1) * fRowH));
        m_aTabs[size_t(i)]->MoveTo(CRect(left, top, right, bottom), TRUE);
    }
    // Comes before the range update, as hiding the bar also resets its position.
    UpdateHScrollBar();
    UpdateHScrollRange(FALSE);
}

void CIoViewTimeSaleRank::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    RecalcLayout();
}

// The message's arguments are not used; RecalcLayout reads the position from the bar itself. The
// full redraw is needed because the titles are painted by the view and do not move with the grid
// windows.
void CIoViewTimeSaleRank::OnHScroll(UINT, UINT, CScrollBar*)
{
    RecalcLayout();
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

// ---- painting and input -------------------------------------------------------------------------------

BOOL CIoViewTimeSaleRank::OnEraseBkgnd(CDC*)
{
    // Tells Windows the background is taken care of, which avoids a flash before OnPaint draws.
    return TRUE;
}

void CIoViewTimeSaleRank::OnPaint()
{
    // Created before the early returns, because it also marks the area as painted. Without it
    // Windows would keep sending WM_PAINT while drawing is locked.
    CPaintDC dc(this);
    if (!IsWindowVisible())
        return;
    if (GetParentPlexarViewDragFlag() || IsLockRedraw())
        return;
    CRect rc;
    GetClientRect(&rc);
    m_Band.Draw(dc, rc, GetIoViewColor(ESCBackground));
    CFont* pOld = dc.SelectObject(GetIoViewFontObject(E_SysFont(0)));
    for (auto& pTab : m_aTabs)
        pTab->DrawTitle(dc);
    dc.SelectObject(pOld);
}

void CIoViewTimeSaleRank::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_Band.OnLButtonDown(point);
    CIoViewBase::OnLButtonDown(nFlags, point);
}

void CIoViewTimeSaleRank::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_Band.OnLButtonUp(point);
    CIoViewBase::OnLButtonUp(nFlags, point);
}

BOOL CIoViewTimeSaleRank::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nId = LOWORD(wParam);
    // PeriodOf yields 0 for an id that is not a period button. The base class receives the command
    // in either case.
    if (const int iPeriod = m_Band.PeriodOf(nId))
        SetStatMode(iPeriod);
    return CIoViewBase::OnCommand(wParam, lParam);
}

void CIoViewTimeSaleRank::OnTimer(UINT_PTR nIDEvent)
{
    // A hidden view sends no ranking requests, and the base class does not see the tick either.
    if (!m_bShowFlag)
        return;
    // Not forced, and RequestSort skips a table whose answer is still pending, so ticks do not
    // pile up requests.
    if (nIDEvent == kTimerRequest)
        RequestAllTabs(FALSE, m_iPeriod);
    CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewTimeSaleRank::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    const int iKind = int(eUpdate);
    // Kind 1 changes only colours and kind 0 only fonts, while kind 2 runs both branches and also
    // reloads the grids' scroll bars.
    if (iKind == 1 || iKind == 2)
        m_Band.ApplyColors(GetIoViewColor(ESCBackground));
    if (iKind == 0 || iKind == 2) {
        for (auto& pTab : m_aTabs) {
            for (BOOL bRow : {FALSE, TRUE})
                for (BOOL bCol : {FALSE, TRUE})
                    if (CGridCellBase* p = pTab->m_Grid.GetDefaultCell(bRow, bCol))
                        p->SetFont(GetIoViewFont(E_SysFont(bRow && bCol ? 2 : 0)));
            if (iKind == 2) {
                pTab->m_XSBVert.InitResurceId(FALSE);
                pTab->m_XSBHorz.InitResurceId(FALSE);
            }
        }
        // Column widths are measured from text, so new fonts require a new layout.
        RecalcLayout();
        if (m_hWnd)
            Invalidate();
    }
}

BOOL CIoViewTimeSaleRank::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    // Ids of other controls give an index that belongs to no table, and their notifications go to
    // the base class.
    const int iTab = pHdr ? int(pHdr->idFrom) - kFirstGridId : -1;
    T_Tab* pTab = GetTab(iTab);
    if (!pTab)
        return CIoViewBase::OnNotify(wParam, lParam, pResult);
    const UINT iCode = pHdr->code;
    if (iCode == UINT(GVN_GETDISPINFO)) {
        pTab->GetDispInfo(reinterpret_cast<GV_DISPINFO*>(lParam)->item);
        *pResult = 0;
        return TRUE;
    }
    const auto* pGrid = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
    if (iCode == UINT(NM_DBLCLK)) {
        // Set before the stock is opened, since GetNextMerch and GetMerchArray use it to walk the
        // table the stock was picked from.
        m_iCurTab = iTab;
        // A double click on the header gives -1 and opens nothing, but is still handled here.
        const int i = pGrid->iRow - 1;
        if (i >= 0 && i < int(pTab->m_aMerchs.GetSize()))
            OpenMerch(pTab->m_aMerchs[i]);
        *pResult = 0;
        return TRUE;
    }
    if (iCode == UINT(NM_RCLICK)) {
        pTab->m_Grid.SetFocus();
        const int i = pGrid->iRow - 1;
        // The context menu works on m_pMerchXml. A right click outside the stock rows leaves the
        // earlier stock in place.
        if (i >= 0 && i < int(pTab->m_aMerchs.GetSize()))
            m_pMerchXml = pTab->m_aMerchs[i];
        CPoint pt;
        ::GetCursorPos(&pt);
        // Posted so that the menu, which runs its own message loop, opens only after the grid's
        // notification has returned.
        PostMessage(kMsgContextMenu, 0, MAKELPARAM(pt.x, pt.y));
        *pResult = 0;
        return TRUE;
    }
    return CIoViewBase::OnNotify(wParam, lParam, pResult);
}

BOOL CIoViewTimeSaleRank::PreTranslateMessage(MSG* pMsg)
{
    // Enter opens the selected stock of the focused grid and is consumed only if there is one;
    // otherwise the key takes its normal course.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_pFocusGrid && pMsg->hwnd == m_pFocusGrid->m_hWnd) {
        for (auto& pTab : m_aTabs) {
            if (&pTab->m_Grid != m_pFocusGrid)
                continue;
            const CCellRange sel = pTab->m_Grid.GetSelectedCellRange();
            const int i = sel.GetMinRow() - 1;
            if (pTab->m_Grid.IsValid(sel) && i >= 0 && i < int(pTab->m_aMerchs.GetSize())) {
                OpenMerch(pTab->m_aMerchs[i]);
                return TRUE;
            }
        }
    }
    // By the time the button is released the click has moved the focus, so the focused grid can be
    // remembered for Enter and for OnIoViewActive. The message itself is passed on.
    if (pMsg->message == WM_LBUTTONUP)
        for (auto& pTab : m_aTabs)
            if (pTab->m_Grid.m_hWnd && ::GetFocus() == pTab->m_Grid.m_hWnd)
                m_pFocusGrid = &pTab->m_Grid;
    return CControlBase::PreTranslateMessage(pMsg);
}

LRESULT CIoViewTimeSaleRank::OnShowContextMenu(WPARAM, LPARAM lParam)
{
    // Each half is read as a signed 16-bit number, so 0xFF38 comes out as -200 and not 65336.
    ShowContextMenu(CPoint(short(LOWORD(lParam)), short(HIWORD(lParam))));
    return 0;
}

void CIoViewTimeSaleRank::ShowContextMenu(CPoint pt)
{
    // A negative coordinate on either axis makes the menu open at the cursor instead.
    if (pt.x < 0 || pt.y < 0)
        ::GetCursorPos(&pt);
    CNewMenu Menu;
    Menu.CreatePopupMenu();
    CMerch* pMerch = GetMerchXml();
    if (pMerch) {
        CString StrOpen;
        StrOpen.Format(L"打开商品[%s]", static_cast<LPCWSTR>(pMerch->m_MerchInfo.m_StrMerchCnName));
        Menu.AppendODMenu(StrOpen, MF_STRING, kCmdOpenMerch);
        Menu.SetDefaultItem(kCmdOpenMerch);
    }
    AppendStdMenu(&Menu, 0);
    OfferWatchListRemoval(&Menu, m_pMerchXml);
    // Entries can be removed only after AppendStdMenu has added them. The second one stays only
    // for a stock in one of the user's blocks.
    Menu.RemoveMenu(34005, MF_BYCOMMAND);
    if (!IsMerchInUserBlock(m_pMerchXml))
        Menu.RemoveMenu(35148, MF_BYCOMMAND);
    CWnd* pMain = AfxGetMainWnd();
    // TPM_RETURNCMD returns the chosen command instead of sending it, with 0 for a dismissed menu.
    // Opening the stock is handled here, with the pointer taken before the menu was shown; other
    // commands are forwarded to the main window.
    const int iCmd = Menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN, pt.x, pt.y, pMain ? pMain : this);
    if (iCmd == kCmdOpenMerch)
        OpenMerch(pMerch);
    else if (iCmd > 0 && pMain)
        pMain->SendMessage(WM_COMMAND, iCmd, 0);
}
