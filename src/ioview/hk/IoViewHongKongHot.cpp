// The composite ranking board: units, requests and answers, rows, layout, tabs and XML.
#include "ioview/hk/IoViewHongKongHot.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockManager.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/blocks/MarkManager.h"
#include "ioview/price/MerchFieldReader.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/UtilTool.h"
#include "stores/ReportHeaderChanged.h"
#include <tinyxml.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

// Runs a board of ranking grids that all show the markets of the selected tab. Initialise builds
// the units and then their grids; RequestViewData sends one ranking request per unit and notes its
// communication id, by which OnReportData finds the unit an answer belongs to. Rows keep their
// CMerch pointer as item data in column 0, and painting, notifications and pushes read the
// security back from there. Each answer adds its securities to a shared attended list, after which
// UpdateMerch rewrites only the rows of a security that changed. The timer and a tab change start
// the cycle again, and clearing the pending map makes late answers of the former cycle fall away.
const T_HotMarketTab kHongKongHotTabs[11] = {
    {L"沪深A股", L"1,1001"}, {L"上证A股", L"1"},     {L"深圳A股", L"1001"}, {L"中小板", L"1004"},
    {L"创业板", L"1008"},    {L"沪深B股", L"1002,2"}, {L"上证B股", L"2"},    {L"深圳B股", L"1002"},
    {L"沪深债券", L"5,1006"}, {L"上证债券", L"5"},    {L"深圳债券", L"1006"},
};

namespace {

// sortField is what the server is asked to order by, valueType the column that shows the figure.
// They are different numbering schemes: the first ranking sorts by 0 and shows 15.
struct HotRanking {
    const wchar_t* title;
    int sortField;
    bool descending;
    int valueType;
};

// The position in this table is the position on the board: entry i fills unit i, which stands in
// row i / m_iVerGrids and column i % m_iVerGrids. Rise and fall rankings share field and column
// and differ in direction alone.
const HotRanking kHotRankings[9] = {
    {L"今日涨幅排名", 0, true, 15},      {L"五分钟涨幅排名", 22, true, 194}, {L"今日委比正序排名", 17, false, 24},
    {L"今日跌幅排名", 0, false, 15},     {L"五分钟跌幅排名", 22, false, 194}, {L"今日委比倒序排名", 17, true, 24},
    {L"今日振幅排名", 15, true, 16},     {L"今日量比排名", 16, true, 17},     {L"今日成交额排名", 14, true, 12},
};

// Gives null when there is no main window or it is of another class, so callers test the result.
CMainFrame* HotMainFrame()
{
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

// DT_VCENTER takes effect only together with DT_SINGLELINE, and DT_NOPREFIX keeps an "&" in a name
// from being drawn as an underline.
constexpr UINT kHotCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr UINT kHotLeft = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

}  // namespace

// ---- a unit -------------------------------------------------------------------------------------

void CIoViewHongKongHot::_GridUnit::Init(const CString& StrTitle, int iSortField, bool bDescending, const int* pTypes,
                                         int iTypes)
{
    m_StrTitle = StrTitle;
    m_iSortField = iSortField;
    m_bDescending = bDescending;
    // Emptied first, so a second Init replaces the columns instead of appending to them. Types
    // beyond the fifth are dropped.
    m_aTypes.RemoveAll();
    for (int i = 0; i < iTypes && i < 5; ++i)
        m_aTypes.Add(pTypes[i]);
}

// The array keeps the ranking's order for stepping through it, the map holds one key per security
// for quick membership tests. An empty array empties both.
void CIoViewHongKongHot::_GridUnit::SetMerchs(const CArray<CMerch*, CMerch*>& aMerchs)
{
    m_aMerchs.Copy(aMerchs);
    m_mapMerchs.clear();
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i)
        m_mapMerchs[aMerchs[i]] = 0;
}

// The rectangle is remembered even when the grid has no window yet; only the move needs one.
void CIoViewHongKongHot::_GridUnit::SetRect(int l, int t, int r, int b)
{
    m_rc.SetRect(l, t, r, b);
    if (m_Grid.GetSafeHwnd())
        m_Grid.MoveWindow(m_rc);
}

// Picks one of four request classes by two questions: one market or several, and five-minute
// ranking or not. "1" with field 22 gives CMmiReqFiveRiseReport for market 1, "1,1001" with field
// 0 gives CMmiReqNoSingleMarketReport. The object is allocated here and the caller must free it,
// as RequestViewData does with a unique_ptr.
CMmiCommBase* CIoViewHongKongHot::_GridUnit::CreateRequest() const
{
    const CString StrMarkets = m_StrMarkets.IsEmpty() ? CString(L"2002") : m_StrMarkets;
    // 22 is the sort field of the two five-minute entries in kHotRankings, and such a ranking has
    // request classes of its own.
    const bool bFive = m_iSortField == 22;
    // The four kinds of ranking request carry the same ordering fields.
    auto Ranked = [this](auto* p) -> CMmiCommBase* {
        // Compiled once for each class passed in, so a new request class must have these same five
        // members... the field, the direction, the start and the count.
        p->m_eMerchReportField = E_MerchReportField(m_iSortField);
        p->m_bDescSort = m_bDescending;
        p->m_iStart = 0;
        p->m_iCount = m_iCount;
        return p;
    };
    // A comma or a dash marks a list, which is passed on as text; anything else is read as one
    // market number.
    if (StrMarkets.Find(L',') < 0 && StrMarkets.Find(L'-') < 0) {
        const int iMarket = _wtoi(StrMarkets);
        if (bFive) {
            auto* p = new CMmiReqFiveRiseReport;
            p->m_iMarketId = iMarket;
            return Ranked(p);
        }
        auto* p = new CMmiReqReport;
        p->m_iMarketId = iMarket;
        return Ranked(p);
    }
    if (bFive) {
        auto* p = new CMmiReqNoSingleMarketFiveRiseReport;
        p->m_StrMarketList = StrMarkets;
        return Ranked(p);
    }
    auto* p = new CMmiReqNoSingleMarketReport;
    p->m_StrMarketList = StrMarkets;
    return Ranked(p);
}

// ---- the view -----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CIoViewHongKongHot, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewHongKongHot, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CIoViewHongKongHot::CIoViewHongKongHot() = default;
CIoViewHongKongHot::~CIoViewHongKongHot() = default;

void CIoViewHongKongHot::InitGridUnits()
{
    // Every unit is made anew and has no grid window yet, so CreateGrids has to follow.
    m_aUnits.clear();
    const int n = m_iHorGrids * m_iVerGrids;
    for (int i = 0; i < n; ++i)
        m_aUnits.push_back(std::make_unique<_GridUnit>());
    // Units past the ninth get no Init and therefore no columns; they remain blank places on the
    // board.
    for (int i = 0; i < 9 && i < n; ++i) {
        const HotRanking& r = kHotRankings[i];
        // Code and name come first and the ranking's own figure third; the other two columns are
        // the same in all nine grids.
        const int aTypes[5] = {1, 2, r.valueType, 6, 14};
        m_aUnits[size_t(i)]->Init(r.title, r.sortField, r.descending, aTypes, 5);
    }
}

// The two flags let a skin change refresh fonts or colours alone. The title cell is rewritten in
// either case, so its text, font and colours stay in step.
void CIoViewHongKongHot::ApplyGridFaces(_GridUnit& unit, bool bFonts, bool bColours)
{
    CGridCtrlSys& g = unit.Grid();
    if (!g.GetSafeHwnd())
        return;
    if (bFonts) {
        // Ordinary cells take system font 2 and the three combinations of fixed row and column
        // take font 0. The title is a fixed cell too, so it gets font 2 separately at the end.
        const struct {
            BOOL r, c;
            int f;
        } kCells[] = {{FALSE, FALSE, 2}, {TRUE, FALSE, 0}, {FALSE, TRUE, 0}, {TRUE, TRUE, 0}};
        for (const auto& k : kCells)
            if (CGridCellBase* p = g.GetDefaultCell(k.r, k.c))
                p->SetFont(GetIoViewFont(E_SysFont(k.f)));
    }
    if (bColours) {
        g.SetTextColor(GetIoViewColor(ESCText));
        g.SetBkColor(GetIoViewColor(ESCBackground));
        g.SetFixedTextColor(CLR_DEFAULT);
        g.SetTextBkColor(CLR_DEFAULT);
        g.SetFixedBkColor(CLR_DEFAULT);
    }
    // The caption row follows the skin like the title (its cells keep their own colours).
    if (bColours && g.GetRowCount() > 1)
        for (int j = 0; j < g.GetColumnCount(); ++j) {
            // Row 0 is the title and row 1 the captions, hence the test for more than one row.
            g.SetItemBkColour(1, j, GetIoViewColor(ESCBackground));
            g.SetItemFgColour(1, j, GetIoViewColor(ESCGridFixedText));
        }
    if (g.GetRowCount() > 0 && g.GetColumnCount() > 0) {
        g.SetItemBkColour(0, 0, GetIoViewColor(ESCBackground));
        g.SetItemFgColour(0, 0, GetIoViewColor(ESCGridFixedText));
        g.SetItemText(0, 0, LgConvertTS(unit.Title()));
        g.SetItemFont(0, 0, GetIoViewFont(E_SysFont(2)));
        g.SetItemFormat(0, 0, kHotCentred);
    }
}

// Can run again over existing grids: a window that is already there is kept and merely configured
// afresh.
void CIoViewHongKongHot::CreateGrids()
{
    for (size_t i = 0; i < m_aUnits.size(); ++i) {
        _GridUnit& u = *m_aUnits[i];
        CGridCtrlSys& g = u.Grid();
        if (!g.GetSafeHwnd()) {
            // The control id encodes the unit's index, and OnNotify and FindGridUnit rely on it to
            // get back to the unit. A grid that cannot be created is skipped while the others go
            // on.
            if (!g.Create(CRect(), this, kFirstGridId + UINT(i), WS_CHILD | WS_VISIBLE | WS_TABSTOP))
                continue;
            g.SetIoViewBase(this);
        }
        g.ShowWindow(SW_SHOW);
        g.SetDefCellWidth(50);
        // The default cell type and formats are set before the row and column counts below, so
        // that they are in place when the cells are made.
        g.SetDefaultCellType(RUNTIME_CLASS(CGridCellSymbol));
        g.SetDoubleBuffering(TRUE);
        g.EnableBlink(FALSE);
        for (const auto& k : {std::pair{FALSE, FALSE}, std::pair{FALSE, TRUE}})
            if (CGridCellBase* p = g.GetDefaultCell(k.first, k.second))
                p->SetFormat(kHotCentred);
        for (const auto& k : {std::pair{TRUE, FALSE}, std::pair{TRUE, TRUE}})
            if (CGridCellBase* p = g.GetDefaultCell(k.first, k.second))
                p->SetFormat(DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX);
        g.SetHeaderSort(FALSE);
        g.ShowGridLine(FALSE);
        g.SetGridLines(3);
        g.SetEditable(FALSE);
        g.SetRowResize(FALSE);
        g.SetColumnResize(FALSE);
        g.SetSingleRowSelection(FALSE);
        g.SetListMode(TRUE);
        g.EnableDragAndDrop(FALSE);
        g.SetDrawFixedCellGridLineAsNormal(FALSE);
        g.SetInitSortAscending(FALSE);
        g.SetDonotScrollToNonExistCell(3);
        g.SetAutoHideFragmentaryCell(FALSE);
        g.SetShowSelectWhenLoseFocus(FALSE);
        // The total counts come before the fixed ones, which may not exceed them. The two extra
        // rows are title and captions, and std::min covers a unit without types, which has no
        // column to fix.
        g.SetColumnCount(int(u.Types().GetSize()));
        g.SetRowCount(u.Count() + 2);
        g.SetFixedColumnCount(std::min(1, int(u.Types().GetSize())));
        g.SetFixedRowCount(std::min(2, g.GetRowCount()));
        // Starting widths by what the columns hold (a name and an amount need the most); the
        // layout stretches them over the grid's width.
        for (int j = 0; j < int(u.Types().GetSize()); ++j) {
            const int t = u.Types()[j];
            g.SetColumnWidth(j, t == 1 ? 62 : t == 2 ? 84 : (t == 12 || t == 194) ? 76 : 64);
        }
        // Row 0 becomes a single cell across all columns, so the title has to be written to cell
        // (0,0).
        if (g.GetColumnCount() > 0)
            g.MergeCells(0, 0, 0, g.GetColumnCount() - 1);
        for (int j = 0; j < int(u.Types().GetSize()); ++j) {
            const int t = u.Types()[j];
            g.SetItemText(1, j, LgConvertTS(CReportScheme::GetReportHeaderCnName(t)));
            g.SetItemData(1, j, t);
            // The name column is left-aligned and the rest centred; UpdateGridRows applies the
            // same rule to the data rows.
            g.SetItemFormat(1, j, t == 2 ? kHotLeft : kHotCentred);
        }
        ApplyGridFaces(u, true, true);
    }
}

// The order matters: CreateGrids walks the units InitGridUnits has made. No request is sent from
// here.
void CIoViewHongKongHot::Initialise()
{
    InitGridUnits();
    CreateGrids();
    // The markets go back to those of the first tab, in step with the SetCurtab(0) below.
    m_StrMarkets = kHongKongHotTabs[0].markets;
    if (m_TabWnd.GetSafeHwnd()) {
        m_TabWnd.ShowWindow(m_bShowTab ? SW_SHOW : SW_HIDE);
        m_TabWnd.SetCurtab(0, FALSE);
    }
    // Setting a timer with an id already in use on the window replaces the old one, so a repeated
    // call restarts it with the current period. Without a window no timer is started.
    if (m_hWnd)
        SetTimer(kTimerRefresh, GetTimerPeriodMs(), nullptr);
}

// The period is kept in minutes: 0.5 gives 30,000 ms, and the 1440 that FromXml accepts at most
// gives 86,400,000, which still fits a UINT.
UINT CIoViewHongKongHot::GetTimerPeriodMs() const
{
    return UINT(double(m_fPeriodUpdate) * 60.0 * 1000.0);
}

void CIoViewHongKongHot::DoInitNoXml()
{
    Initialise();
    RecalcLayout();
}

int CIoViewHongKongHot::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CIoViewBase::OnCreate(lpcs) == -1)
        return -1;
    InitialIoViewFace(this);
    if (m_TabWnd.GetSafeHwnd())
        return 0;
    // The view is still created when the tab strip is not; the other methods test the strip's
    // handle before they use it.
    if (!m_TabWnd.Create(WS_CHILD | WS_VISIBLE, CRect(), this, kTabId))
        return 0;
    m_TabWnd.SetALingTabs(0);
    m_TabWnd.SetFontHeight(14);
    m_TabWnd.SetTabSpace(1);
    m_TabWnd.SetLayoutStyle(2);
    m_TabWnd.SetUserCB(this);
    SetTabColors();
    InitTabs();
    return 0;
}

void CIoViewHongKongHot::SetTabColors()
{
    if (!m_TabWnd.GetSafeHwnd())
        return;
    CSkinManager* pSkin = CSkinManager::Ins();
    const T_SkinThreeColor Bk = pSkin->GetThreeColor(ESTCTabBk);
    const T_SkinThreeColor Text = pSkin->GetThreeColor(ESTCTabText);
    m_TabWnd.SetTabTextColor(Text.m_clrNormal, Text.m_clrSelect);
    m_TabWnd.SetTabBkColor(Bk.m_clrNormal, Bk.m_clrSelect);
    m_TabWnd.SetBkGround(FALSE, pSkin->GetOneColor(0), 0, 0, TRUE, 0);
    m_TabWnd.SetTabFrameColor(Bk.m_clrSelect);
    m_TabWnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // Deletes and adds the tabs again under the new colours, with the current tab kept.
    InitTabs();
}

void CIoViewHongKongHot::InitTabs()
{
    if (!m_TabWnd.GetSafeHwnd())
        return;
    // The current tab is read before DeleteAll, which would lose it. An empty strip counts as tab
    // 0.
    const int iCur = m_TabWnd.GetCount() > 0 ? m_TabWnd.GetCurtab() : 0;
    m_TabWnd.DeleteAll();
    // The market list travels as the tab's value, and SelectTab reads it back from there.
    for (const T_HotMarketTab& t : kHongKongHotTabs)
        m_TabWnd.Addtab(t.name, CLanguage::ConvertTS(t.name, false), t.name, t.name, t.markets);
    if (iCur >= 0 && iCur < m_TabWnd.GetCount())
        m_TabWnd.SetCurtab(iCur, FALSE);
}

void CIoViewHongKongHot::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    RecalcLayout();
}

void CIoViewHongKongHot::RecalcLayout()
{
    if (!m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    // A minimised window has an empty client area; the grids then keep the places they had.
    if (rc.Width() <= 0 || rc.Height() <= 0)
        return;
    CRect area = rc;
    if (m_bShowTab) {
        // The strip takes the bottom 24 pixels, and the grids share what is left.
        area.bottom -= 24;
        if (m_TabWnd.GetSafeHwnd())
            m_TabWnd.MoveWindow(CRect(rc.left, area.bottom, rc.right, rc.bottom));
    }
    // m_iVerGrids counts the columns and m_iHorGrids the rows. A client area of 900 by 624 with
    // the strip shown leaves 900 by 600, so a 3 by 3 board gets cells of 300 by 200. A remainder
    // of the division stays unused at the right and bottom.
    const int w = area.Width() / m_iVerGrids, h = area.Height() / m_iHorGrids;
    for (int i = 0; i < m_iHorGrids; ++i)
        for (int j = 0; j < m_iVerGrids; ++j) {
            // The index runs row by row. It can lie past the end when a size message arrives
            // before the units are built.
            const size_t k = size_t(i * m_iVerGrids + j);
            if (k >= m_aUnits.size())
                continue;
            _GridUnit& u = *m_aUnits[k];
            // A column starts j pixels late but ends at its full multiple, which leaves gaps of
            // background: with w at 300 the columns span 0 to 300, 301 to 600 and 602 to 900.
            u.SetRect(j * w + j, i * h, j * w + w, i * h + h);
            if (u.Grid().GetSafeHwnd())
                u.Grid().ExpandToFit(TRUE);
        }
}

// Id 0 is ruled out, so a lookup with no active grid cannot hit a unit whose own id reads 0.
CIoViewHongKongHot::_GridUnit* CIoViewHongKongHot::FindGridUnit(UINT nCtrlId)
{
    for (auto& u : m_aUnits)
        if (u->CtrlId() == nCtrlId && nCtrlId != 0)
            return u.get();
    return nullptr;
}

// ---- requests and answers -----------------------------------------------------------------------

void CIoViewHongKongHot::RequestViewData()
{
    // Emptying the pending map first means that an answer to an earlier round finds no entry and
    // is ignored. The attended list is built up again from the new answers.
    m_mapPending.clear();
    m_mapAttended.clear();
    m_aSmartAttendMerchs.RemoveAll();
    // The view's center manager is the main frame's once the view is in a frame.
    CAbsCenterManager* pCenter = m_pAbsCenterManager;
    if (!pCenter)
        if (CMainFrame* pMain = HotMainFrame())
            pCenter = pMain->GetCenterManager();
    CRequestService* pService = pCenter ? pCenter->GetRequestService() : nullptr;
    if (!pService)
        return;
    for (auto& u : m_aUnits) {
        // CreateRequest reads the unit's own markets, so they must be set before it is called.
        u->SetMarkets(m_StrMarkets);
        std::unique_ptr<CMmiCommBase> pReq(u->CreateRequest());
        if (!pReq)
            continue;
        CReqNodeArray aNodes;
        // The id of the first node is the key under which the answer will be recognised. If the
        // request fails, the unit gets no entry and its present rows stay.
        if (pService->RequestData(*pReq, aNodes, 0, -1) && aNodes.GetSize() > 0)
            m_mapPending[aNodes[0].m_iCommunicationId] = u.get();
    }
}

void CIoViewHongKongHot::OnVDataReportUpdate(int iCommunicationId, int, E_MerchReportField, DWORD, long, long,
                                             const CMerchPtrArray& aMerchs)
{
    // This handler and the one for several markets need nothing but the id and the securities, so
    // they share one path.
    OnReportData(iCommunicationId, aMerchs);
}

void CIoViewHongKongHot::OnVDataReportNoSignleMarketUpdate(int iCommunicationId, const std::map<long, long>&,
                                                           E_MerchReportField, DWORD, long, long,
                                                           const CMerchPtrArray& aMerchs)
{
    OnReportData(iCommunicationId, aMerchs);
}

void CIoViewHongKongHot::OnReportData(int iCommunicationId, const CArray<CMerch*, CMerch*>& aMerchs)
{
    // An id that is not pending belongs to an earlier round or to somebody else's request.
    auto it = m_mapPending.find(iCommunicationId);
    if (it == m_mapPending.end())
        return;
    _GridUnit& u = *it->second;
    // Each entry serves for one answer. The unit itself is owned by m_aUnits, so the reference
    // taken above outlives the erase.
    m_mapPending.erase(it);
    u.SetMerchs(aMerchs);
    CGridCtrlSys& g = u.Grid();
    if (g.GetSafeHwnd()) {
        // Rows of the last answer go; an empty answer leaves blank rows.
        g.SetRowCount(2);
        g.SetRowCount(2 + (aMerchs.IsEmpty() ? u.Count() : int(aMerchs.GetSize())));
        g.ExpandToFit(TRUE);
        // Column 0 carries the pointer that UpdateGridRows and OnNotify read back; rows without
        // one count as blank.
        for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i)
            g.SetItemData(int(i) + 2, 0, reinterpret_cast<LPARAM>(aMerchs[i]));
    }
    bool bNew = false;
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
        CMerch* p = aMerchs[i];
        // A security can stand in several rankings at once. The map lets it into the attended list
        // a single time.
        if (p && !m_mapAttended.count(p)) {
            m_mapAttended[p] = 0;
            m_aSmartAttendMerchs.Add(CSmartAttendMerch(p, EDSTPrice));
            bNew = true;
        }
    }
    UpdateGridRows(u, true, nullptr, nullptr);
    // Each answer's merchandise are followed as it comes: an answer that never comes keeps
    // no other grid from going live.
    if (bNew)
        RequestRealtimeData();
}

// Sends the whole attended list as one request, not just the newcomers. The first security fills
// the request's own fields and the others go to m_aMerchMore: of three securities, one is in the
// head and two are in the list.
void CIoViewHongKongHot::RequestRealtimeData()
{
    CMmiReqRealtimePrice req;
    int n = 0;
    for (INT_PTR i = 0; i < m_aSmartAttendMerchs.GetSize(); ++i) {
        CMerch* p = m_aSmartAttendMerchs[i].m_pMerch;
        if (!p)
            continue;
        if (n++ == 0) {
            req.m_iMarketId = p->GetMarketId();
            req.m_StrMerchCode = p->GetCode();
        } else {
            req.m_aMerchMore.Add(CMerchKey(p->GetMarketId(), p->GetCode()));
        }
        // Securities without finance data are also asked for their F10 file, one request each.
        // Until the data arrives, the next call asks again.
        if (!p->m_pFinanceData || p->m_pFinanceData->IsEmpty()) {
            CMmiReqPublicFile file;
            file.m_iMarketId = p->GetMarketId();
            file.m_StrMerchCode = p->GetCode();
            file.m_ePublicFileType = EPFTF10;
            DoRequestViewData(file, 1, 1);
        }
    }
    // With no security the request would have an empty head, so nothing is sent.
    if (n == 0)
        return;
    DoRequestViewData(req, 0, 1);
    ++m_iRealtimeRequests;
    if (m_pAbsCenterManager)
        m_pAbsCenterManager->OnAttendChanged();
}

// The map test quickly turns away pushes for securities the board does not show. The loop runs
// through all units because one security may appear in several rankings.
void CIoViewHongKongHot::UpdateMerch(CMerch* pMerch, const T_QuotePushFlag* pFlags)
{
    if (!pMerch || !m_mapAttended.count(pMerch))
        return;
    for (auto& u : m_aUnits)
        if (u->HasMerch(pMerch))
            UpdateGridRows(*u, false, pMerch, pFlags);
}

// ---- rows ---------------------------------------------------------------------------------------

void CIoViewHongKongHot::FillNameCell(CGridCellBase* pCell, CMerch* pMerch)
{
    GV_DRAWMARK_ITEM Item;
    T_MarkData Mark;
    // Both the mark and its drawing data must be found; otherwise the cell is treated as unmarked.
    if (CMarkManager::Instance().QueryMark(pMerch, Mark) && InitDrawMarkItem(pMerch, Item)) {
        if (Mark.m_eType == EMT_Text) {
            // Cells outlive the security they show, so each path sets or clears this state bit
            // explicitly. Otherwise a mark would stay behind when another security moves into the
            // row.
            pCell->SetState(pCell->GetState() | GVIS_MARKTEXT);
            pCell->SetMarkText(Mark.m_StrTip);
            CString StrTip;
            // A translated text has to keep both %s, name first and code second, since the
            // arguments are passed as plain string pointers.
            StrTip.Format(CLanguage::GetInistance().TranslateText(L"IoViewReport_4756_0", L"%s(%s)\tCtrl+Q修改标记文字"),
                          CUtilTool::GetMerchNameUseLanguage(pMerch, 0).GetString(), pMerch->GetCode().GetString());
            pCell->SetTipText(StrTip);
        } else {
            pCell->SetState(pCell->GetState() & ~UINT(GVIS_MARKTEXT));
        }
    } else {
        // A zero flag makes the SetDrawMarkItem below replace the mark of the cell's former
        // security with none.
        Item.eDrawMarkFlag = 0;
        pCell->SetState(pCell->GetState() & ~UINT(GVIS_MARKTEXT));
    }
    pCell->SetDrawMarkItem(Item);
    CUserBlockManager* pUbm = CUserBlockManager::Instance();
    // Overrides the name colour that UpdateGridRows set just before the call, so that order must
    // stay. A block without a colour of its own takes the normal text colour.
    if (const T_Block* pBlock = pUbm ? pUbm->GetBlock(pMerch) : nullptr)
        pCell->SetTextClr(pBlock->m_clrBlock == CLR_DEFAULT ? GetIoViewColor(ESCText) : pBlock->m_clrBlock);
}

// Has two modes. With bAll it rewrites every row and refreshes the grid; otherwise it rewrites the
// first row of pMerch and repaints just that row's cells. Nothing is written while the view is
// hidden.
void CIoViewHongKongHot::UpdateGridRows(_GridUnit& u, bool bAll, CMerch* pMerch, const T_QuotePushFlag* pFlags)
{
    if (!m_hWnd || !IsWindowVisible())
        return;
    // While a splitter or a panel is being dragged, redrawing is locked and the update dropped;
    // when neither is, the lock of an earlier drag is lifted.
    if (GetBiSplitTrackDelFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    if (GetParentPlexarViewDragFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    if (!bAll && !pMerch)
        return;
    // Without flags there is nothing to filter by, so a single-row update then writes all columns.
    const bool bPush = !bAll && pFlags;
    CGridCtrlSys& g = u.Grid();
    if (u.Types().IsEmpty() || !g.GetSafeHwnd() || g.GetColumnCount() <= 0)
        return;
    const int iCols = std::min(g.GetColumnCount(), int(u.Types().GetSize()));
    int iDoneRow = -1;
    // Starts below the title and caption rows.
    for (int r = 2; r < g.GetRowCount(); ++r) {
        // Blank rows carry no pointer and are passed over.
        CMerch* p = reinterpret_cast<CMerch*>(g.GetItemData(r, 0));
        if (!p || (!bAll && p != pMerch))
            continue;
        const CRealtimePrice R = p->m_pRealtimePrice ? *p->m_pRealtimePrice : CRealtimePrice();
        const int iKind = GetMerchKind(p);
        // Kind 0 is measured against the previous settlement, other kinds against the previous
        // close. The reference is handed to the price columns.
        const float fRef = iKind == 0 ? R.GetPreSettle() : R.m_fPricePrevClose;
        const bool bHk = CReportScheme::IsHKMerch(iKind);
        const bool bFuture = CReportScheme::IsFuture(iKind);
        const int d = p->m_MerchInfo.m_iSaveDec;
        for (int j = 0; j < iCols; ++j) {
            const int t = u.Types()[j];
            // A push rewrites only the columns its flags name. Types 34 and 124 are written on
            // every push.
            if (bPush && !IsReportHeaderChanged(CReportScheme::E_ReportHeader(t), bFuture, pFlags) && t != 34 && t != 124)
                continue;
            float v = 0;
            GetMerchFieldFloat(p, t, &v);
            auto symbol = [&](int iShow) -> CGridCellSymbol* {
                // The cell is changed to the symbol class when it has another, then fetched again
                // so that the pointer returned is the one now in the grid.
                if (!dynamic_cast<CGridCellSymbol*>(g.GetCell(r, j)))
                    g.SetCellType(r, j, RUNTIME_CLASS(CGridCellSymbol));
                auto* c = dynamic_cast<CGridCellSymbol*>(g.GetCell(r, j));
                if (c)
                    c->SetShowSymbol(iShow);
                return c;
            };
            CGridCellBase* pCell = nullptr;
            CString s;
            float fSort = v;
            bool bSort = true;
            switch (t) {
            case 1:
                pCell = g.GetCell(r, j);
                if (pCell)
                    pCell->SetTextClr(GetIoViewColor(ESCReportCode));
                s = p->GetCode();
                // Code and name have no number to compare, so they get the same constant in all
                // rows.
                fSort = FLT_MAX;
                break;
            case 2:
                pCell = g.GetCell(r, j);
                if (pCell) {
                    pCell->SetTextClr(GetIoViewColor(ESCReportName));
                    FillNameCell(pCell, p);
                }
                s = CUtilTool::GetMerchNameUseLanguage(p, 0);
                fSort = FLT_MAX;
                break;
            case 6: pCell = symbol(0); s = Float2SymbolString(v, fRef, d, false, true, false, false); break;
            case 12:
                pCell = g.GetCell(r, j);
                if (auto* pSys = dynamic_cast<CGridCellSys*>(pCell))
                    pSys->SetDefaultTextColor(10);
                s = bHk ? Float2DelvoString2(BeShortShow() != 0, v, 4, true, false) : Float2String(v, 4, true, true, false);
                break;
            case 14: pCell = symbol(4); s = Float2SymbolString(v, 0, d, false, false, false, false); break;
            case 15: case 16: pCell = symbol(4); s = Float2SymbolString(v, 0, 2, false, true, false, false); break;
            case 17: pCell = symbol(0); s = Float2SymbolString(v, 1, d, !bFuture, true, false, false); break;
            // The field is a fraction here: 0.35 is shown as 35. The comparison value is scaled in
            // the same way, so it agrees with the text.
            case 24: pCell = symbol(0); fSort = v * 100; s = Float2SymbolString(v * 100, 0, d, false, true, false, false); break;
            case 194: pCell = symbol(4); s = Float2SymbolString(v, 0, d, false, true, false, false); break;
            case 28: case 29:
                pCell = symbol(0);
                if (auto* c = dynamic_cast<CGridCellSys*>(pCell))
                    c->SetOwnCursor(nullptr);
                s = Float2SymbolString(v, fRef, d, false, true, false, false);
                break;
            default:
                // A type with no case of its own shows a formatted zero and leaves the comparison
                // value untouched.
                pCell = symbol(0);
                s = Float2SymbolString(0, 0, d, false, true, false, false);
                bSort = false;
                break;
            }
            if (!pCell)
                continue;
            if (t != 1 && t != 2)
                pCell->SetFormat(kHotCentred);
            else
                pCell->SetFormat(t == 2 ? kHotLeft : kHotCentred);
            if (bSort)
                pCell->SetCompareFloat(fSort);
            pCell->SetText(s);
        }
        // One ranking lists a security once, so the search ends at the first match.
        if (!bAll) {
            iDoneRow = r;
            break;
        }
    }
    if (bAll) {
        g.Refresh();
        return;
    }
    // A row scrolled out of view needs no repaint, as its text is already stored in the cell.
    // iDoneRow is still -1 when no row matched.
    const CCellRange range = g.GetVisibleNonFixedCellRange();
    if (iDoneRow < 0 || !range.IsValid() || iDoneRow < range.GetMinRow() || iDoneRow > range.GetMaxRow())
        return;
    for (int j = 0; j < iCols; ++j) {
        const int t = u.Types()[j];
        if (!bPush || IsReportHeaderChanged(CReportScheme::E_ReportHeader(t), false, pFlags) || t == 34 || t == 124)
            g.InvalidateCellRect(iDoneRow, j);
    }
}

// ---- user actions -------------------------------------------------------------------------------

DWORD CIoViewHongKongHot::OnLButtonDown2(CPoint, long iTab)
{
    SelectTab(int(iTab));
    return 0;
}

void CIoViewHongKongHot::SelectTab(int iTab)
{
    if (iTab < 0 || iTab >= int(std::size(kHongKongHotTabs)))
        return;
    // The value stored in the tab comes first; the table serves when the strip does not exist or
    // has fewer tabs.
    m_StrMarkets = m_TabWnd.GetSafeHwnd() && iTab < m_TabWnd.GetCount() ? m_TabWnd.GetTabsValue(iTab)
                                                                       : CString(kHongKongHotTabs[iTab].markets);
    // The other market's rows would stand under this tab until its answers come.
    CArray<CMerch*, CMerch*> aNone;
    for (auto& u : m_aUnits) {
        u->SetMerchs(aNone);
        CGridCtrlSys& g = u->Grid();
        if (g.GetSafeHwnd() && g.GetRowCount() > 2) {
            // Shrinking to the two fixed rows drops the data rows together with their security
            // pointers; growing again adds blank ones. Setting the final count alone would keep
            // the old rows when the count is unchanged.
            g.SetRowCount(2);
            g.SetRowCount(2 + u->Count());
            g.ExpandToFit(TRUE);
            g.Refresh();
        }
    }
    RequestViewData();
}

BOOL CIoViewHongKongHot::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    // Double clicks and selection changes from the board's own grids are handled here; everything
    // else goes to the base class.
    if (!pHdr || pHdr->idFrom < kFirstGridId || pHdr->idFrom > kLastGridId ||
        (pHdr->code != UINT(NM_DBLCLK) && pHdr->code != UINT(LVN_ITEMCHANGED) && pHdr->code != UINT(GVN_SELCHANGED)))
        return CIoViewBase::OnNotify(wParam, lParam, pResult);
    _GridUnit* pUnit = FindGridUnit(UINT(pHdr->idFrom));
    if (!pUnit)
        return CIoViewBase::OnNotify(wParam, lParam, pResult);
    const auto* pGrid = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
    const int r = pGrid->iRow;
    CGridCtrlSys& g = pUnit->Grid();
    // Clicks on the title, the captions or outside the rows give null, and so does a blank row.
    // The notification still counts as handled, but no security is chosen.
    CMerch* p = r >= g.GetFixedRowCount() && r < g.GetRowCount() ? reinterpret_cast<CMerch*>(g.GetItemData(r, 0)) : nullptr;
    if (pHdr->code == UINT(NM_DBLCLK)) {
        // Only a double click makes a grid the active one, and GetNextMerch and GetMerchArray then
        // work on its ranking.
        m_nActiveGridId = pUnit->CtrlId();
        if (p) {
            m_pMerchXml = p;
            if (CMainFrame* pMain = HotMainFrame())
                pMain->ShowMerchChart(33351, p->GetCode(), p->GetMarketId(), true);
        }
    } else if (p) {
        // A mere selection remembers the security, which ToXml saves, without opening the chart.
        m_pMerchXml = p;
    }
    if (pResult)
        *pResult = 1;
    return TRUE;
}

// Steps through the active ranking in a circle. Adding n before the remainder avoids a negative
// index: in a list of 10, going back from 0 gives (0 - 1 + 10) % 10 = 9. A security that is not in
// the list leads to the first entry.
CMerch* CIoViewHongKongHot::GetNextMerch(CMerch* pMerch, DWORD dwPrev)
{
    _GridUnit* pUnit = FindGridUnit(m_nActiveGridId);
    if (!pUnit || pUnit->Merchs().IsEmpty())
        return nullptr;
    const auto& a = pUnit->Merchs();
    const int n = int(a.GetSize());
    for (int i = 0; i < n; ++i)
        if (a[i] == pMerch)
            return dwPrev ? a[(i - 1 + n) % n] : a[(i + 1) % n];
    return a[0];
}

bool CIoViewHongKongHot::GetMerchArray(CArray<CMerch*, CMerch*>& aMerchs)
{
    aMerchs.RemoveAll();
    if (_GridUnit* pUnit = FindGridUnit(m_nActiveGridId))
        aMerchs.Append(pUnit->Merchs());
    return true;
}

void CIoViewHongKongHot::SetChildFrameTitle() {}

void CIoViewHongKongHot::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerRefresh) {
        // The timer keeps running while the view is not shown, but its ticks send no requests.
        if (m_bShowFlag)
            RequestViewData();
        return;
    }
    CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewHongKongHot::OnPaint()
{
    // Constructed before the visibility test because it validates the window; without it Windows
    // would go on sending WM_PAINT.
    CPaintDC dc(this);
    if (!IsWindowVisible())
        return;
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag())
        LockRedraw();
    else
        UnLockRedraw();
}

BOOL CIoViewHongKongHot::OnEraseBkgnd(CDC* pDC)
{
    if (pDC) {
        pDC->SetBkColor(GetIoViewColor(ESCBackground));
        // The gaps between the grids show the background.
        CRect rc;
        GetClientRect(&rc);
        pDC->FillSolidRect(rc, GetIoViewColor(ESCBackground));
    }
    // Tells Windows that the background has been dealt with, so it does no erasing of its own.
    return TRUE;
}

bool CIoViewHongKongHot::UiNotifyUpdate()
{
    for (auto& u : m_aUnits)
        ApplyGridFaces(*u, true, true);
    return true;
}

void CIoViewHongKongHot::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    const int iKind = int(eUpdate);
    // Kind 0 renews the fonts, kinds 1 and 2 the colours; after any kind the grids are refreshed.
    if (iKind == 0) {
        if (m_TabWnd.GetSafeHwnd())
            m_TabWnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        for (auto& u : m_aUnits)
            ApplyGridFaces(*u, true, false);
    } else if (iKind == 1 || iKind == 2) {
        SetTabColors();
        // The rows' colours are the skin's too.
        for (auto& u : m_aUnits) {
            ApplyGridFaces(*u, false, true);
            // UpdateGridRows sets some text colours cell by cell, so the defaults applied above do
            // not reach those cells and the rows must be written again.
            UpdateGridRows(*u, true, nullptr, nullptr);
        }
    }
    for (auto& u : m_aUnits)
        if (u->Grid().GetSafeHwnd())
            u->Grid().Refresh();
}

// ---- XML ----------------------------------------------------------------------------------------

bool CIoViewHongKongHot::FromXml(TiXmlElement* pElement)
{
    // Both the element name and the view type must match before anything is changed; a refusal
    // leaves the view as it was.
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || CString(Utf8ToUnicode(pszType).c_str()) != GetIoViewXmlName())
        return false;
    const char* pszMarket = pElement->Attribute(GetXmlElementAttrMarketId());
    const char* pszCode = pElement->Attribute(GetXmlElementAttrMerchCode());
    const int iMarketId = pszMarket ? std::atoi(pszMarket) : -1;
    const CString StrCode = pszCode ? CString(Utf8ToUnicode(pszCode).c_str()) : CString();
    if (const char* p = pElement->Attribute("RelativeId"))
        SetRelativeID(CString(Utf8ToUnicode(p).c_str()));
    // A saved layout must hold the nine rankings and a period must be positive; anything else
    // keeps the defaults.
    int iHor = m_iHorGrids, iVer = m_iVerGrids;
    if (const char* p = pElement->Attribute("HorGrids"))
        iHor = std::atoi(p);
    if (const char* p = pElement->Attribute("VerGrids"))
        iVer = std::atoi(p);
    if (iHor > 0 && iVer > 0 && iHor <= 20 && iVer <= 20 && iHor * iVer >= 9) {
        // The two counts are taken together or not at all: 2 by 4 gives 8 places and is refused,
        // while 2 by 5 gives 10 and leaves the tenth blank.
        m_iHorGrids = iHor;
        m_iVerGrids = iVer;
    }
    if (const char* p = pElement->Attribute("PeriodUpdate")) {
        char* pEnd = nullptr;
        // strtod leaves pEnd at the start when there is no number, which tells "abc" from a real
        // value. Infinity and NaN parse as numbers and are turned away by isfinite.
        const double f = std::strtod(p, &pEnd);
        // At most a day: the timer's milliseconds stay in range.
        if (pEnd != p && std::isfinite(f) && f > 0 && f <= 1440)
            m_fPeriodUpdate = float(f);
    }
    if (const char* p = pElement->Attribute("ShowTab"))
        m_bShowTab = std::atoi(p) != 0;
    // Fonts and colours are read before Initialise, since CreateGrids applies them to the new
    // grids.
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);
    if (m_pAbsCenterManager && m_pAbsCenterManager->GetMerchManager() && !StrCode.IsEmpty()) {
        CMerch* pMerch = nullptr;
        // The saved security is taken over only if it can be found, and then with the market and
        // code the object itself reports.
        if (m_pAbsCenterManager->GetMerchManager()->FindMerch(StrCode, iMarketId, pMerch) && pMerch) {
            m_iMarketIdXml = pMerch->GetMarketId();
            m_StrMerchCodeXml = pMerch->GetCode();
        }
    }
    // Comes last because it reads the grid counts, the period and the tab setting taken from the
    // element above.
    Initialise();
    return true;
}

CString CIoViewHongKongHot::ToXml()
{
    TiXmlElement Element(GetXmlElementValue());
    Element.SetAttribute(GetXmlElementAttrIoViewType(), UnicodeToUtf8(GetIoViewXmlName().GetString()).c_str());
    Element.SetAttribute(GetXmlElementAttrMerchCode(),
                         UnicodeToUtf8((m_pMerchXml ? m_pMerchXml->GetCode() : CString()).GetString()).c_str());
    // With no security chosen both code and market are written empty; FromXml then sees an empty
    // code and skips the search.
    if (m_pMerchXml)
        Element.SetAttribute(GetXmlElementAttrMarketId(), m_pMerchXml->GetMarketId());
    else
        Element.SetAttribute(GetXmlElementAttrMarketId(), "");
    Element.SetAttribute("RelativeId", UnicodeToUtf8(GetRelativeID().GetString()).c_str());
    char szPeriod[64];
    // Even the largest float needs 39 digits plus a point and six decimals, so 64 bytes are
    // enough.
    std::snprintf(szPeriod, sizeof szPeriod, "%f", double(m_fPeriodUpdate));
    Element.SetAttribute("PeriodUpdate", szPeriod);
    Element.SetAttribute("HorGrids", m_iHorGrids);
    Element.SetAttribute("VerGrids", m_iVerGrids);
    Element.SetAttribute("ShowTab", m_bShowTab ? 1 : 0);
    return FinishIoViewXml(Element);
}
