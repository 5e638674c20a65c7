// The ranking board: its boards, requests and answers, the layout element, the refresh timer
// and the life of the view.
#include "ioview/panels/IoViewSort20.h"

#include "app/MainFrm.h"
#include "app/TabTables.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/XmlHelper.h"
#include "quotemodel/Merch.h"

#include <tinyxml.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cwchar>

IMPLEMENT_DYNCREATE(CIoViewSort20, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewSort20, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_COMMAND(CIoViewSort20::kCmdExport, &CIoViewSort20::OnExportData)
    ON_COMMAND_RANGE(CIoViewSort20::kCmdBoardFirst, CIoViewSort20::kCmdBoardLast, &CIoViewSort20::OnSortTypeMenu)
END_MESSAGE_MAP()

namespace {

const wchar_t kDefaultAMarkets[] = L"1,1001,1004,1008";
// Periods are in minutes: 0.5 becomes a timer of 30000 ms, and the minimum of 0.1 becomes 6000 ms.
constexpr float kDefaultPeriodSort = 0.5f;
constexpr float kMinPeriodSort = 0.1f;

// The columns the boards start from (report column types).
const int kBaseColumns[] = {0, 33, 1, 2, 6, 28, 29, 5, 8, 9, 3, 14, 11, 12, 15, 10};
// Added after the base columns on boards 1 to 3.
const int kWarrantColumns[] = {49, 60};

std::string S20Utf8(const CString& s)
{
    // The converted buffer lasts only until the end of this statement, so it is copied into the
    // returned string.
    return std::string(CW2A(s, CP_UTF8));
}

CString S20Wide(const char* psz)
{
    return psz ? CString(CA2W(psz, CP_UTF8)) : CString();
}

CString S20Esc(const CString& s)
{
    return CString(XmlEscape(std::wstring(s.GetString())).c_str());
}

// A whole decimal integer (blanks around it allowed); false for anything else.
bool S20ParseInt(const CString& StrText, int& iValue)
{
    CString Str = StrText;
    Str.Trim();
    if (Str.IsEmpty())
        return false;
    wchar_t* pEnd = nullptr;
    // wcstol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    const long l = std::wcstol(Str.GetString(), &pEnd, 10);
    if (!pEnd || *pEnd != 0 || errno == ERANGE || l < INT32_MIN || l > INT32_MAX)
        return false;
    iValue = int(l);
    return true;
}

// "widths" and "flags": every entry is written followed by a comma, so the last comma ends
// the list rather than starting an entry.
void S20ParseNumberList(const CString& StrText, CArray<long, long>& aValues)
{
    // An empty text returns before the list is cleared, so the former values stay.
    if (StrText.IsEmpty())
        return;
    aValues.RemoveAll();
    CStringArray aParts;
    SplitString(StrText, L",", aParts);
    INT_PTR n = aParts.GetSize();
    // "80,120," holds two entries; the empty part after the last comma is dropped here and does
    // not become a third.
    if (n > 0 && aParts[n - 1].IsEmpty() && StrText.Right(1) == L",")
        --n;
    for (INT_PTR i = 0; i < n; ++i) {
        const CString& StrPart = aParts[i];
        // An empty entry between two commas counts as 100, while a text that does not begin with a
        // number gives 0.
        aValues.Add(StrPart.IsEmpty() ? 100L : long(std::atoi(S20Utf8(StrPart).c_str())));
    }
}

CMainFrame* S20MainFrame()
{
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

}  // namespace

// ---- the boards ----------------------------------------------------------------------------------

int CIoViewSort20::GetSortMarketId(int iSortType)
{
    // Gives the single market a board is requested from; unlisted numbers fall to 2002. Boards 23
    // to 25 get 1001 here, but their request goes out with the market list instead.
    switch (iSortType) {
    case 1: case 2: case 3: case 5: case 7: return 2003;
    case 8: case 9: case 10: return 2004;
    case 11: case 12: case 13: return 1;
    case 14: case 15: case 16: case 23: case 24: case 25: return 1001;
    default: return 2002;
    }
}

bool CIoViewSort20::GetBoardDef(int iSortType, T_BoardDef& Def)
{
    // A refused number leaves Def as the caller passed it.
    if (iSortType < 0 || iSortType > kLastBoard)
        return false;
    Def = T_BoardDef();
    Def.m_iMarketId = GetSortMarketId(iSortType);
    // From 23 on, a board spans several markets: SetSortType then fills the request with the
    // market list, and RequestViewData sends that one.
    Def.m_bMultiMarket = iSortType >= 23;
    // The rankings by change, volume and amount repeat per market class.
    const int kByKind[3][2] = {{EMRFRisePercent, 15}, {EMRFVolumeTotal, 11}, {EMRFAmountTotal, 12}};
    // Sets the sort field together with the column that shows it: Kind(0) ranks by EMRFRisePercent
    // and puts column 15 in the ranked place.
    auto Kind = [&](int k) {
        Def.m_iField = kByKind[k][0];
        Def.m_aRanked[0] = kByKind[k][1];
    };
    switch (iSortType) {
    case 0: case 1: case 8: case 11: case 14: case 23: Kind(0); break;
    case 4: case 5: case 9: case 12: case 15: case 24: Kind(1); break;
    case 6: case 7: case 10: case 13: case 16: case 25: Kind(2); break;
    case 2:
        Def.m_iField = EMRFWarrantPremium;
        // The one ranking here that runs upwards: the lowest premium comes first.
        Def.m_bDesc = false;
        Def.m_aRanked[0] = 49;
        break;
    case 3:
        Def.m_iField = EMRFWarrantLeverage;
        Def.m_aRanked[0] = 60;
        break;
    case kSelectionBoard:
        Def.m_iField = EMRFVolumeTotal;
        Def.m_iCount = kSelectionCount;
        Def.m_aRanked[0] = 11;
        // Two columns are moved to the front on this board, 11 first and 15 after it.
        Def.m_aRanked[1] = 15;
        break;
    default:  // 17 to 21: no named board
        Def.m_iField = EMRFRisePercent;
        // This column is only inserted. No base column is taken out for it, so these boards show
        // one column more than the base set.
        Def.m_aRanked[0] = kColumnWithoutCells;
        Def.m_bInsertOnly = true;
        break;
    }
    Def.m_bWarrantColumns = iSortType >= 1 && iSortType <= 3;
    return true;
}

int CIoViewSort20::GetMenuEntryBoard(int iEntry)
{
    // An entry outside the table yields kNoBoard, which SelectSortType does not open as a board.
    return iEntry >= 0 && iEntry < kSort20BoardCount ? int(gSort20Boards[size_t(iEntry)].boardId) : int(kNoBoard);
}

int CIoViewSort20::GetColumnFont(int iReportHeader)
{
    if (iReportHeader == 0 || iReportHeader == 1)
        return ESFSmall;
    if (iReportHeader == 2 || iReportHeader == 125)
        return ESFNormal;
    return ESFBig;
}

// ---- life ------------------------------------------------------------------------------------------

CIoViewSort20::CIoViewSort20() : m_StrAMarkets(kDefaultAMarkets)
{
    m_bShowGridLine = FALSE;
}

CIoViewSort20::~CIoViewSort20()
{
    // Still set only if OnDestroy did not run after the registration; OnDestroy clears the
    // pointer, so the view is not removed twice.
    if (m_pDataListnerCenter)
        m_pDataListnerCenter->DelDataListner(this);
}

int CIoViewSort20::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);
    // The pointer records the centre the view registered with, so the view registers once and is
    // later removed from that same centre.
    if (m_pAbsCenterManager && !m_pDataListnerCenter) {
        m_pAbsCenterManager->AddDataListner(this);
        m_pDataListnerCenter = m_pAbsCenterManager;
    }
    if (!m_GuiTabWnd.GetSafeHwnd())
        CreateTabStrip();
    return 0;
}

void CIoViewSort20::OnDestroy()
{
    KillTimer(kTimerRefresh);
    if (m_pDataListnerCenter) {
        m_pDataListnerCenter->DelDataListner(this);
        m_pDataListnerCenter = nullptr;
    }
    CIoViewBase::OnDestroy();
}

void CIoViewSort20::DoInitNoXml()
{
    SelectSortType(0);
    RecalcLayout();
}

// ---- boards and requests -------------------------------------------------------------------------

void CIoViewSort20::SetSortType(int iSortType)
{
    T_BoardDef Def;
    // The board already shown is not set up or requested again, and an unknown number changes
    // nothing.
    if (iSortType == m_iSortType || !GetBoardDef(iSortType, Def))
        return;
    // Both requests return to their defaults first. Otherwise the upward order of board 2 or the
    // count of the selection board would carry over to the next board.
    m_ReqReport.m_eMerchReportField = EMRFRisePercent;
    m_ReqReport.m_bDescSort = TRUE;
    m_ReqReport.m_iCount = kBoardCount;
    m_ReqReport.m_iMarketId = GetSortMarketId(iSortType);
    m_ReqReport.m_iStart = 0;
    m_ReqMultiMarketReport.m_eMerchReportField = EMRFRisePercent;
    m_ReqMultiMarketReport.m_bDescSort = TRUE;
    m_ReqMultiMarketReport.m_iCount = kBoardCount;
    m_ReqMultiMarketReport.m_StrMarketList = m_StrAMarkets;
    m_ReqMultiMarketReport.m_iStart = 0;
    m_iSortType = iSortType;

    // A board over several markets sets only its field; the downward order and kBoardCount set
    // above remain.
    if (Def.m_bMultiMarket) {
        m_ReqMultiMarketReport.m_eMerchReportField = E_MerchReportField(Def.m_iField);
    } else {
        m_ReqReport.m_eMerchReportField = E_MerchReportField(Def.m_iField);
        m_ReqReport.m_bDescSort = Def.m_bDesc ? TRUE : FALSE;
        m_ReqReport.m_iCount = Def.m_iCount;
    }

    m_aColumnFlags.RemoveAll();
    m_aReportHeaders.RemoveAll();
    // Each column gets a zero flag, but a ranked column is left out of the headers here because it
    // is inserted at the front below. On board 0, 16 base columns give 16 flags; column 15 is
    // skipped and put back, which makes 16 headers again.
    auto Take = [&](int t) {
        m_aColumnFlags.Add(0);
        if (Def.m_bInsertOnly || (t != Def.m_aRanked[0] && t != Def.m_aRanked[1]))
            m_aReportHeaders.Add(t);
    };
    for (int t : kBaseColumns)
        Take(t);
    if (Def.m_bWarrantColumns)
        for (int t : kWarrantColumns)
            Take(t);
    // The second ranked column goes in first. The insertion below at the same index then pushes it
    // one place right, so the selection board reads 11, 15.
    if (Def.m_aRanked[1] >= 0)
        m_aReportHeaders.InsertAt(kRankedColumn, Def.m_aRanked[1]);
    m_aReportHeaders.InsertAt(kRankedColumn, Def.m_aRanked[0]);

    // The headers are rebuilt before the request goes out, so the answer finds the new board's
    // columns.
    UpdateTableHeader();
    RequestViewData();
}

// The entry point for opening a board: marks the tab, sets the board up and starts the refresh
// timer. For kNoBoard only the tab is marked; the board and its timer stay as they were.
void CIoViewSort20::SelectSortType(int iSortType)
{
    MakeTabCurrent(iSortType);
    if (iSortType == kNoBoard || iSortType < 0 || iSortType > kLastBoard)
        return;
    SetSortType(iSortType);
    // Setting a timer under the same number replaces the running one, so the full period counts
    // from this choice and a changed period takes effect, even if the board is the same.
    if (m_hWnd)
        SetTimer(kTimerRefresh, GetRefreshPeriodMs(), nullptr);
}

void CIoViewSort20::MakeTabCurrent(int iSortType)
{
    if (!m_GuiTabWnd.GetSafeHwnd() || m_GuiTabWnd.GetCount() <= 0)
        return;
    int iFound = -1;
    for (int i = 0; i < m_GuiTabWnd.GetCount(); ++i) {
        int v = 0;
        // A tab whose value is not a whole number never matches. The search does not stop at a
        // match, so the last tab with this value wins.
        if (S20ParseInt(m_GuiTabWnd.GetTabsValue(i), v) && v == iSortType)
            iFound = i;
    }
    // The A-share boards have no tab of their own: they are chosen under "更多".
    if (iFound < 0)
        for (const T_RankBoardInfo& Board : gSort20Boards)
            if (Board.aShare && Board.boardId == iSortType)
                for (int i = 0; i < m_GuiTabWnd.GetCount(); ++i) {
                    int v = 0;
                    // An A-share board marks the tab that carries kNoBoard.
                    if (S20ParseInt(m_GuiTabWnd.GetTabsValue(i), v) && v == kNoBoard)
                        iFound = i;
                }
    // With no match the current tab stays marked.
    if (iFound >= 0)
        m_GuiTabWnd.SetCurtab(iFound, TRUE);
}

UINT CIoViewSort20::GetRefreshPeriodMs() const
{
    // The period was made sound when it was read; the product still stays within a timer's range.
    const double fMs = double(m_fPeriodSort) * 60.0 * 1000.0;
    // The limits are applied while the value is still a double, because converting one too large
    // for UINT is undefined.
    return UINT(std::clamp(fMs, 1.0, double(0x7FFFFFFF)));
}

// Asks for the current ranking, then for the F10 files of the merchandise listed so far. That list
// still comes from the previous answer, so a first call finds it empty and sends only the ranking
// request.
void CIoViewSort20::RequestViewData()
{
    CMainFrame* pMain = S20MainFrame();
    CAbsCenterManager* pCenter = pMain ? pMain->GetCenterManager() : nullptr;
    CRequestService* pService = pCenter ? pCenter->GetRequestService() : nullptr;
    // Without a main frame, a centre or a request service the ranking request is skipped, while
    // the loop below still runs.
    if (pService && m_iSortType >= 0 && m_iSortType < kNoBoard) {
        CReqNodeArray aNodes;
        const bool bSent = m_iSortType >= 23 ? pService->RequestData(m_ReqMultiMarketReport, aNodes, 0, -1)
                                             : pService->RequestData(m_ReqReport, aNodes, 0, -1);
        if (bSent && aNodes.GetSize() > 0) {
            // OnSortReportUpdate accepts only answers with this number. If the sending fails, the
            // earlier number stays, so an answer still under way for it is accepted.
            m_iCommReqId = aNodes[0].m_iCommunicationId;
            ++m_iReportRequests;
        }
    }
    for (INT_PTR i = 0; i < m_aSmartAttendMerchs.GetSize(); ++i) {
        CMerch* pMerch = m_aSmartAttendMerchs[i].m_pMerch;
        if (!pMerch)
            continue;
        CMmiReqPublicFile Req;
        Req.m_ePublicFileType = EPFTF10;
        Req.m_iMarketId = pMerch->GetMarketId();
        Req.m_StrMerchCode = pMerch->GetCode();
        DoRequestViewData(Req, FALSE, TRUE);
    }
}

void CIoViewSort20::OnVDataReportUpdate(int iCommunicationId, int, E_MerchReportField, DWORD bDescSort, long, long,
                                        const CMerchPtrArray& aMerchs)
{
    // Answers for one market and for several markets differ only in how they arrive; both are
    // handled in one place.
    OnSortReportUpdate(iCommunicationId, bDescSort, aMerchs);
}

void CIoViewSort20::OnVDataReportNoSignleMarketUpdate(int iCommunicationId, const std::map<long, long>&,
                                                      E_MerchReportField, DWORD bDescSort, long, long,
                                                      const CMerchPtrArray& aMerchs)
{
    OnSortReportUpdate(iCommunicationId, bDescSort, aMerchs);
}

// Turns a ranking answer into rows: rebuilds the attention list, matches the grid rows to it,
// fills them and then asks for live prices. An empty answer for the current request clears the
// rows.
void CIoViewSort20::OnSortReportUpdate(int iCommunicationId, DWORD bDescSort, const CMerchPtrArray& aMerchs)
{
    // Once another request has been sent, a late answer to the former one is dropped, so it cannot
    // fill the new board with the old board's merchandise.
    if (iCommunicationId != m_iCommReqId)
        return;
    // A merchandise listed twice takes one row, at its first place, so that the rows, their
    // item data and the attention list stay in step.
    m_mapMerchRow.clear();
    m_aSmartAttendMerchs.RemoveAll();
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
        CMerch* pMerch = aMerchs[i];
        // emplace reports false for a merchandise already entered, so A, B, A gives the rows A, B.
        // The map and the attention list therefore have the same size, which the row count below
        // relies on.
        if (!pMerch || !m_mapMerchRow.emplace(pMerch, 0).second)
            continue;
        m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, 8, 0));
    }
    if (m_GridCtrl.GetSafeHwnd()) {
        const int iFixed = m_GridCtrl.GetFixedRowCount();
        // The same number of rows: the answer repaints only what it changes (a periodic
        // answer mostly lists the same merchandise in the same order).
        const bool bSameRows = m_GridCtrl.GetRowCount() == iFixed + int(m_mapMerchRow.size());
        // The old count was compared above, before this call changes it. With one fixed row and 20
        // merchandise the grid gets 21 rows.
        m_GridCtrl.SetRowCount(iFixed + int(m_mapMerchRow.size()));
        std::vector<int> aRenewed;
        for (INT_PTR i = 0; i < m_aSmartAttendMerchs.GetSize(); ++i) {
            const int iRow = iFixed + int(i);
            CMerch* pMerch = m_aSmartAttendMerchs[i].m_pMerch;
            // A row that shows another merchandise now starts afresh: its price does not flash.
            if (reinterpret_cast<CMerch*>(m_GridCtrl.GetItemData(iRow, 0)) != pMerch) {
                // The old texts are emptied so that the new merchandise is not compared with the
                // figures of the one that stood here before.
                for (int iCol = 0; iCol < m_GridCtrl.GetColumnCount(); ++iCol)
                    if (CGridCellBase* pCell = m_GridCtrl.GetCell(iRow, iCol))
                        pCell->SetText(L"", FALSE);
                aRenewed.push_back(iRow);
            }
            // Stored only after the comparison, which needs the former pointer. GetRowMerch reads
            // the row's merchandise back from this first column.
            m_GridCtrl.SetItemData(iRow, 0, reinterpret_cast<LPARAM>(pMerch));
        }
        FillRows(nullptr, bSameRows, aRenewed);
        // A mark only: the rows keep the answer's order.
        m_GridCtrl.SetSortColumn(kRankedColumn);
        // The request counts in descending order and the grid in ascending order, so the flag is
        // turned round.
        m_GridCtrl.SetSortAscending(bDescSort == 0 ? TRUE : FALSE);
        SetColumnFonts();
        // Column sizing is left out while redrawing is locked.
        if (!m_RedrawLock.m_bLocked)
            SizeColumns(bSameRows);
    }
    // Outside the grid block, so prices are requested even when no grid exists yet.
    RequestRealtimePrices();
    if (m_bLinkAfterUpdate) {
        // Cleared before the call: the link is made once for the answer that was waited for and
        // not again at each periodic refresh.
        m_bLinkAfterUpdate = false;
        LinkSelectedMerch();
    }
}

// Gathers the whole list into one price request and asks separately for each missing F10 text.
// With 20 merchandise, 3 of them without a text, that makes 3 file requests and one price request.
void CIoViewSort20::RequestRealtimePrices()
{
    CMmiReqRealtimePrice Req;
    bool bAny = false;
    for (INT_PTR i = 0; i < m_aSmartAttendMerchs.GetSize(); ++i) {
        CMerch* pMerch = m_aSmartAttendMerchs[i].m_pMerch;
        if (!pMerch)
            continue;
        AddRequestMerch(Req, pMerch->GetKey());
        bAny = true;
        if (!pMerch->m_pFinanceData || pMerch->m_pFinanceData->m_StrText.IsEmpty()) {
            CMmiReqPublicFile ReqFile;
            ReqFile.m_ePublicFileType = EPFTF10;
            ReqFile.m_iMarketId = pMerch->GetMarketId();
            ReqFile.m_StrMerchCode = pMerch->GetCode();
            DoRequestViewData(ReqFile, TRUE, TRUE);
        }
    }
    // An empty list sends no price request and does not report a changed attention list.
    if (!bAny)
        return;
    DoRequestViewData(Req, TRUE, TRUE);
    if (m_pAbsCenterManager)
        m_pAbsCenterManager->OnAttendChanged();
}

CMerch* CIoViewSort20::GetNextMerch(CMerch* pMerch, DWORD dwPrev)
{
    const INT_PTR n = m_aSmartAttendMerchs.GetSize();
    if (n == 0)
        return nullptr;
    for (INT_PTR i = 0; i < n; ++i)
        if (m_aSmartAttendMerchs[i].m_pMerch == pMerch) {
            // Stops at the ends and does not wrap round: in a list of three, the step after index
            // 2 stays at 2 and the step before index 0 stays at 0.
            const INT_PTR j = dwPrev ? std::max<INT_PTR>(i - 1, 0) : std::min<INT_PTR>(i + 1, n - 1);
            return m_aSmartAttendMerchs[j].m_pMerch;
        }
    // A merchandise that is not listed, for instance one that dropped out of the ranking, leads to
    // the first row.
    return m_aSmartAttendMerchs[0].m_pMerch;
}

CMerch* CIoViewSort20::GetRowMerch(int iRow) const
{
    // Header rows and numbers outside the grid give null, so callers can pass the row of a click
    // unchecked.
    if (!m_GridCtrl.GetSafeHwnd() || iRow < m_GridCtrl.GetFixedRowCount() || iRow >= m_GridCtrl.GetRowCount())
        return nullptr;
    return reinterpret_cast<CMerch*>(m_GridCtrl.GetItemData(iRow, 0));
}

void CIoViewSort20::OnVDataMerchChanged(int, const CString&, CMerch* pMerch)
{
    // Only merchandise flagged for the Hong Kong panel is passed on; others, and null, are
    // ignored.
    if (pMerch && (pMerch->m_MerchInfo.m_dwFlag & CMerchInfo::EMFHkPanel))
        SyncMerchToSingleReportEx(pMerch);
}

void CIoViewSort20::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerRefresh) {
        // The timer keeps running while the view is hidden, but sends nothing; requests resume
        // with the first tick after it is shown again.
        if (IsWindowVisible())
            RequestViewData();
        return;
    }
    CIoViewBase::OnTimer(nIDEvent);
}

// ---- the layout element ----------------------------------------------------------------------------

void CIoViewSort20::ParseColumnWidths(const CString& StrText)
{
    S20ParseNumberList(StrText, m_aColumnWidths);
}

void CIoViewSort20::ParseColumnFlags(const CString& StrText)
{
    S20ParseNumberList(StrText, m_aColumnFlags);
}

// Reads the layout and then opens the board it names. The element's name and type are checked
// before anything is changed, and a missing optional attribute mostly leaves the current setting
// alone.
bool CIoViewSort20::FromXml(TiXmlElement* pElement)
{
    if (!pElement || !pElement->Value() || std::string(pElement->Value()) != GetXmlElementValue())
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || S20Wide(pszType) != GetIoViewXmlName())
        return false;
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);

    (void)pElement->Attribute(GetXmlElementAttrMarketId());
    (void)pElement->Attribute(GetXmlElementAttrMerchCode());
    if (const char* psz = pElement->Attribute("showline")) {
        m_bShowGridLine = std::atoi(psz) ? TRUE : FALSE;
        if (m_GridCtrl.GetSafeHwnd())
            m_GridCtrl.ShowGridLine(m_bShowGridLine);
    }
    if (const char* psz = pElement->Attribute("widths"))
        ParseColumnWidths(S20Wide(psz));
    if (const char* psz = pElement->Attribute("AMarkets")) {
        // An empty list falls back to the default markets. This has to be settled before
        // SelectSortType below, which copies the list into the request.
        m_StrAMarkets = S20Wide(psz);
        if (m_StrAMarkets.IsEmpty())
            m_StrAMarkets = kDefaultAMarkets;
    }
    // A board number outside the boards (and "更多") is refused: the default board opens.
    int iSortType = 0;
    if (const char* psz = pElement->Attribute("sortype")) {
        int v = 0;
        // kNoBoard itself is let through; SelectSortType then marks its tab but opens no board.
        if (S20ParseInt(S20Wide(psz), v) && v >= 0 && v <= kNoBoard)
            iSortType = v;
    }
    if (const char* psz = pElement->Attribute("flags"))
        ParseColumnFlags(S20Wide(psz));
    if (const char* psz = pElement->Attribute("PeriodSort")) {
        // Not a number, zero or less: the default period; never faster than every 6 seconds.
        char* pEnd = nullptr;
        const double f = std::strtod(psz, &pEnd);
        // The pointer moves only if a number was read. Blanks after it are accepted, any other
        // rest is not.
        bool bNumber = pEnd && pEnd != psz;
        while (bNumber && *pEnd == ' ')
            ++pEnd;
        bNumber = bNumber && *pEnd == 0 && std::isfinite(f);
        // "2" gives 2 minutes, "0.02" is raised to 0.1, and "abc", "2x", "inf" or "-1" give the
        // default 0.5.
        m_fPeriodSort = !bNumber || f <= 0 ? kDefaultPeriodSort : std::max(float(f), kMinPeriodSort);
    }
    if (const char* psz = pElement->Attribute("ShowTab"))
        m_bShowTab = std::atoi(psz) != 0;
    if (const char* psz = pElement->Attribute(GetXmlElementAttrBindRelavtiveViewID()))
        SetBindRelativeViewId(S20Wide(psz));

    // Comes after the attributes because it sends the request with the market list and starts the
    // timer with the period read above.
    SelectSortType(iSortType);
    RecalcLayout();
    return true;
}

// Writes the attributes that FromXml reads, under the same names, with the widths taken from the
// live grid.
CString CIoViewSort20::ToXml()
{
    CString StrWidths;
    // Without a grid the widths stay empty, and reading an empty list back keeps the widths
    // already held. Columns of 80 and 120 are written as "80,120,".
    if (m_GridCtrl.GetSafeHwnd())
        for (int i = 0; i < m_GridCtrl.GetColumnCount(); ++i) {
            CString StrOne;
            StrOne.Format(L"%d,", m_GridCtrl.GetColumnWidth(i));
            StrWidths += StrOne;
        }
    CString StrFlags;
    for (INT_PTR i = 0; i < m_aColumnFlags.GetSize(); ++i) {
        CString StrOne;
        StrOne.Format(L"%d,", int(m_aColumnFlags[i]));
        StrFlags += StrOne;
    }
    CString StrCode, StrMarket;
    // Without a merchandise, code and market are written as empty attributes.
    if (m_pMerchXml) {
        StrCode = m_pMerchXml->GetCode();
        StrMarket.Format(L"%d", m_pMerchXml->GetMarketId());
    }
    CString StrNumbers;
    StrNumbers.Format(L"sortype=\"%d\" showline=\"%d\" ", m_iSortType, m_bShowGridLine ? 1 : 0);
    CString StrTail;
    // The text ends inside the opening quote of AMarkets; the escaped list and the closing quote
    // are added when the element is put together. The period gets six decimals, such as 0.500000.
    StrTail.Format(L"  ShowTab=\"%d\"  PeriodSort=\"%f\"  AMarkets=\"", m_bShowTab ? 1 : 0, double(m_fPeriodSort));

    CString Str = L"<" + CString(GetXmlElementValue()) + L" " + CString(GetXmlElementAttrIoViewType()) + L"=\"" +
                  S20Esc(GetIoViewXmlName()) + L"\" " + CString(GetXmlElementAttrBindRelavtiveViewID()) + L"=\"" +
                  S20Esc(ToBindViewIdString()) + L"\" " + CString(GetXmlElementAttrMerchCode()) + L"=\"" +
                  S20Esc(StrCode) + L"\" " + CString(GetXmlElementAttrMarketId()) + L"=\"" + S20Esc(StrMarket) +
                  L"\" " + StrNumbers + L"widths=\"" + S20Esc(StrWidths) + L"\" flags=\"" + S20Esc(StrFlags) + L"\"" +
                  StrTail + S20Esc(m_StrAMarkets) + L"\" ";
    // Added before the closing bracket, so that colours and fonts belong to the start tag.
    Str += SaveColorsToXml();
    Str += SaveFontsToXml();
    Str += L">\n</" + CString(GetXmlElementValue()) + L">\n";
    return Str;
}
