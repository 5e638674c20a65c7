/*
 * Shows a short ranking of merchandise from a set of markets in a small grid and asks for it again
 * on a timer. FromXml sets markets, sort column, direction and period and prepares two requests;
 * RequestViewData sends the one that fits the column and remembers its communication id. The
 * answer with that id binds merchandise to rows, rebuilds the lists derived from them and asks for
 * real-time prices, whose updates then refresh the cells of one merchandise at a time. The row
 * map, the item data of column 0 and m_aMerchs describe the same rows, so a change to how rows are
 * bound must cover all three.
 */
#include "ioview/report/IoViewTinyReport.h"
#include "ioview/panels/BigOrderCommon.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "common/MemDC.h"
#include "commonlib/XmlHelper.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "ctrlpack/XScrollBar.h"
#include "ioview/report/IoViewReport.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchData.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tinyxml.h>

// Lets MFC create the view from its runtime class, which needs the constructor without arguments.
IMPLEMENT_DYNCREATE(CIoViewTinyReport, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewTinyReport, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
END_MESSAGE_MAP()

const wchar_t* const CIoViewTinyReport::kDefaultMarkets = L"1,1001,1004,1008";

namespace {

// Null becomes an empty string, which FromXml treats like a missing attribute when it picks
// defaults.
CString TrWide(const char* psz)
{
    return psz ? CString(CA2W(psz, CP_UTF8)) : CString();
}

// An integer attribute written as a whole number; false (nothing read) otherwise.
bool TrReadInt(const TiXmlElement* pElement, const char* pszName, int& iOut)
{
    const char* psz = pElement->Attribute(pszName);
    if (!psz || !*psz)
        return false;
    char* pEnd = nullptr;
    const long l = std::strtol(psz, &pEnd, 10);
    // The whole text must be a number: "12" is taken, while "12px" and "12 " are refused and iOut
    // keeps its value.
    if (pEnd == psz || *pEnd != '\0')
        return false;
    iOut = int(l);
    return true;
}

CString TrEsc(const CString& Str)
{
    return CString(XmlEscape(std::wstring(Str.GetString())).c_str());
}

// Null when there is no main window or when it is of another class, so callers test the result.
CMainFrame* TrMainFrame()
{
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

} // namespace

// Both requests ask for the first kDataRows places in descending order until FromXml sets the
// direction. The field of m_reqFiveRise stays as set here; that of m_reqReport is replaced
// according to the sort column.
CIoViewTinyReport::CIoViewTinyReport()
{
    m_reqReport.m_eMerchReportField = E_MerchReportField(0);
    m_reqReport.m_bDescSort = TRUE;
    m_reqReport.m_iStart = 0;
    m_reqReport.m_iCount = kDataRows;
    m_reqFiveRise.m_eMerchReportField = E_MerchReportField(22);
    m_reqFiveRise.m_bDescSort = TRUE;
    m_reqFiveRise.m_iStart = 0;
    m_reqFiveRise.m_iCount = kDataRows;
}

// Defined here, where the grid and scroll bar classes are complete, as their unique_ptr members
// need for deletion.
CIoViewTinyReport::~CIoViewTinyReport() = default;

// ---- window ---------------------------------------------------------------------------------------

int CIoViewTinyReport::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The base goes first; -1 from here makes the creation of the window fail.
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);
    const CRect rcEmpty(0, 0, 0, 0);
    // The view owns both bars; the grid only gets plain pointers to them in SetScrollBar below, so
    // they have to exist by then.
    m_pVert = std::make_unique<CXScrollBar>();
    m_pHorz = std::make_unique<CXScrollBar>();
    m_pVert->Create(WS_CHILD | SBS_VERT, this, rcEmpty, kIdVertBar);
    m_pVert->SetScrollRange(0, 10);
    m_pHorz->Create(WS_CHILD, this, rcEmpty, kIdHorzBar);
    m_pHorz->SetScrollRange(0, 10);
    m_pGrid = std::make_unique<CGridCtrlSys>();
    if (!m_pGrid->Create(rcEmpty, this, kIdGrid, WS_CHILD | WS_VISIBLE | WS_TABSTOP))
        return -1;
    m_pGrid->SetIoViewBase(this);
    // The default cell for the data area: big font, aligned to the right. Header cells get the
    // normal font in the loop below.
    if (CGridCellBase* pCell = m_pGrid->GetDefaultCell(FALSE, FALSE)) {
        pCell->SetTextClr(0xA0A0A0);
        pCell->SetFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        pCell->SetFont(GetIoViewFont(ESFBig));
    }
    // The three pairs are fixed row, fixed column and the corner where both meet.
    for (const auto& [bRow, bCol] : {std::pair{TRUE, FALSE}, std::pair{FALSE, TRUE}, std::pair{TRUE, TRUE}})
        if (CGridCellBase* pCell = m_pGrid->GetDefaultCell(bRow, bCol))
            pCell->SetFont(GetIoViewFont(ESFNormal));
    m_pGrid->EnablePolygonCorner(FALSE);
    m_pGrid->SetHeaderSort(FALSE);
    m_pGrid->SetUserCB(this);
    m_pGrid->ShowGridLine(FALSE);
    m_pGrid->SetDrawFixedCellGridLineAsNormal(TRUE);
    m_pGrid->SetRowHeightFixed(TRUE);
    m_pGrid->SetSingleRowSelection(FALSE);
    m_pGrid->SetDrawSelectedCellStyle(FALSE);
    m_pGrid->SetFixedRowCount(m_nFixedRows);
    // The data rows match the count the requests ask for, so a full answer fills the grid exactly.
    m_pGrid->SetRowCount(m_nFixedRows + kDataRows);
    m_pGrid->SetAutoHideFragmentaryCell(FALSE);
    m_pGrid->AutoSize();
    m_pGrid->SetScrollBar(m_pHorz.get(), m_pVert.get());
    SetGridHeader();
    return 0;
}

// Sizes can arrive before OnCreate has made the grid, hence the test. FromXml also comes through
// here to apply a changed tab switch.
void CIoViewTinyReport::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    CRect rc;
    GetClientRect(&rc);
    // The margin keeps the grid off the frame that OnPaint draws. In a client area of 200 by 100
    // with a tab 20 high, the grid runs from (4, 24) to (196, 96).
    rc.DeflateRect(4, 4);
    if (m_bShowTab)
        rc.top += m_nTabHeight;
    // In a very low window the height becomes zero instead of negative.
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
    m_pGrid->MoveWindow(rc);
    m_pGrid->ShowWindow(SW_SHOW);
    // Columns are first fitted to their contents and then widened to fill the grid; the reverse
    // order would undo the filling.
    m_pGrid->AutoSizeColumns();
    m_pGrid->ExpandColumnsToFit(TRUE);
    m_pGrid->Refresh();
}

void CIoViewTinyReport::OnPaint()
{
    // Constructed before the early returns because it validates the update region; without it
    // Windows would keep sending WM_PAINT.
    CPaintDC dcPaint(this);
    if (!IsWindowVisible())
        return;
    if (m_bLockRedraw || GetParentPlexarViewDragFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    CRect rc;
    GetClientRect(&rc);
    // Declared after dcPaint and so destroyed before it, while the paint context it draws for
    // still exists.
    CMemDC dc(&dcPaint, &rc);
    dc.FillSolidRect(rc, GetIoViewColor(ESCBackground));
    CBrush Frame(GetIoViewColor(ESCBorder));
    dc.FrameRect(rc, &Frame);
    if (m_bShowTab) {
        CRect rcTab = rc;
        // One pixel in on each side, so that the tab's background does not cover the frame drawn
        // just before.
        rcTab.DeflateRect(1, 1);
        rcTab.bottom = rcTab.top + m_nTabHeight;
        COLORREF clrTab = GetIoViewColor(ESCBackground);
        if (CSkinManager* pSkin = CSkinManager::Ins())
            clrTab = pSkin->GetOneColor(0);
        dc.FillSolidRect(rcTab, clrTab);
        CFont* pOld = dc.SelectObject(GetIoViewFontObject(ESFSmall));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(GetIoViewColor(ESCText));
        CRect rcText = rcTab;
        rcText.left += 4;
        dc.DrawText(LgConvertTS(m_StrTabName), rcText, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
        dc.SelectObject(pOld);
    }
}

BOOL CIoViewTinyReport::OnEraseBkgnd(CDC* pDC)
{
    if (pDC)
        pDC->SetBkColor(GetIoViewColor(ESCBackground));
    // Reports the background as erased: OnPaint fills the whole client area itself, and erasing
    // first would flicker.
    return TRUE;
}

void CIoViewTinyReport::OnTimer(UINT_PTR nIDEvent)
{
    // A hidden view skips its request but the timer keeps running, so asking resumes at the next
    // tick after it is shown. The base sees the timer either way.
    if (nIDEvent == kTimerRequest && IsWindowVisible())
        RequestViewData();
    CIoViewBase::OnTimer(nIDEvent);
}

// ---- the layout element ---------------------------------------------------------------------------

bool CIoViewTinyReport::FromXml(TiXmlElement* pElement)
{
    // Both tests come before any change, so an element meant for another view leaves this one as
    // it was.
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || TrWide(pszType) != GetIoViewXmlName())
        return false;
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);

    m_StrMarkets = TrWide(pElement->Attribute("Markets"));
    if (m_StrMarkets.IsEmpty())
        m_StrMarkets = kDefaultMarkets;
    int iValue = 0;
    // A missing or malformed Desc, like ShowTab below, keeps the present value, whereas markets
    // and sort column fall back to their defaults.
    if (TrReadInt(pElement, "Desc", iValue))
        m_bDesc = iValue != 0;
    m_eSortColumn = kDefaultSortColumn;
    if (TrReadInt(pElement, "sortColumnType", iValue))
        m_eSortColumn = iValue;
    if (const char* psz = pElement->Attribute("PeriodSort")) {
        // Not a number, zero or less: the default; a tiny period is held at the minimum so the
        // view never asks the service many times a second.
        char* pEnd = nullptr;
        // Texts such as "abc", "2x", "nan" and "-1" all end at the default; a missing attribute
        // keeps the period already set.
        const double d = std::strtod(psz, &pEnd);
        if (pEnd == psz || *pEnd != '\0' || !std::isfinite(d) || d <= 0)
            m_fPeriodSort = kDefaultPeriod;
        else
            m_fPeriodSort = d < kMinPeriod ? kMinPeriod : float(d);
    }
    if (TrReadInt(pElement, "ShowTab", iValue))
        m_bShowTab = iValue != 0;

    bool bFound = false;
    // Translates the column into the field the service sorts by; a column without one falls back
    // to field 0.
    const int iField = CIoViewReport::GetServerSortKey(m_eSortColumn, bFound);
    m_reqReport.m_eMerchReportField = E_MerchReportField(bFound ? iField : 0);
    // Both requests get the same markets and direction, so RequestViewData can choose between them
    // by column alone.
    m_reqReport.m_StrMarketList = m_StrMarkets;
    m_reqFiveRise.m_StrMarketList = m_StrMarkets;
    m_reqReport.m_bDescSort = m_bDesc ? TRUE : FALSE;
    m_reqFiveRise.m_bDescSort = m_bDesc ? TRUE : FALSE;

    m_StrTabName = TrWide(pElement->Attribute("TabName"));
    // Depends on the sort column read above: without a name of its own, the tab shows that
    // column's heading.
    if (m_StrTabName.IsEmpty())
        m_StrTabName = CReportScheme::GetReportHeaderCnName(m_eSortColumn);

    SetGridHeader();
    if (m_hWnd) {
        CRect rc;
        GetClientRect(&rc);
        // Showing or hiding the tab moves the grid's top without any change in window size, so
        // OnSize is run by hand.
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
    }
    // Asked for at once; otherwise the grid would stay without data for a whole period.
    RequestViewData();
    // The period is in minutes and the timer in milliseconds: 0.5 becomes 30000. Setting the same
    // timer id again replaces the earlier timer, so a repeated FromXml does not add a second one.
    m_uTimerPeriod = UINT(m_fPeriodSort * 60.f * 1000.f);
    if (m_hWnd)
        SetTimer(kTimerRequest, m_uTimerPeriod, nullptr);
    return true;
}

CString CIoViewTinyReport::ToXml()
{
    CString StrCode, StrMarket;
    // The merchandise last picked by a right click, as BuildContextMenu stores it; without one,
    // code and market are written empty.
    if (m_pMerchXml) {
        StrCode = m_pMerchXml->GetCode();
        StrMarket.Format(L"%d", m_pMerchXml->GetMarketId());
    }
    CString Str;
    Str.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%s\"     %s=\"%d\"  %s=\"%s\"  %s=\"%d\"   %s=\"%d\"  %s=\"%f\"  %s=\"%s\"  ",
               L"IoView", L"IoViewType", TrEsc(GetIoViewXmlName()).GetString(), L"MerchCode",
               TrEsc(StrCode).GetString(), L"MakretId", TrEsc(StrMarket).GetString(), L"ShowTab", m_bShowTab ? 1 : 0,
               L"TabName", TrEsc(m_StrTabName).GetString(), L"Desc", m_bDesc ? 1 : 0, L"sortColumnType", m_eSortColumn,
               L"PeriodSort", double(m_fPeriodSort), L"Markets", TrEsc(m_StrMarkets).GetString());
    // Colours and fonts go in as attributes, so they must precede the end of the start tag.
    Str += SaveColorsToXml();
    Str += SaveFontsToXml();
    Str += L">\n</IoView>\n";
    return Str;
}

// ---- requests and answers -------------------------------------------------------------------------

bool CIoViewTinyReport::SendToRequestChannel(const CMmiCommBase& Req, CReqNodeArray& aNodes)
{
    // Any missing link from main frame to request service gives false and nothing is sent.
    CMainFrame* pMain = TrMainFrame();
    CAbsCenterManager* pCenter = pMain ? pMain->GetCenterManager() : nullptr;
    CRequestService* pChannel = pCenter ? pCenter->GetRequestService() : nullptr;
    return pChannel && pChannel->RequestData(Req, aNodes, 0, -1);
}

void CIoViewTinyReport::RequestViewData()
{
    // Forgetting the earlier id makes a late answer to the previous request be ignored, so it
    // cannot overwrite the rows of the newer one.
    m_mapAwaitedReqId.clear();
    m_mapMerchRow.clear();
    if (!TrMainFrame())
        return;
    // One request is sent per call; the answer handler counts this down and finishes its work at
    // zero.
    m_nPendingReports = 1;
    CReqNodeArray aNodes;
    const CMmiCommBase& Req = m_eSortColumn == kFiveRiseColumn ? static_cast<const CMmiCommBase&>(m_reqFiveRise)
                                                                : static_cast<const CMmiCommBase&>(m_reqReport);
    if (SendToRequestChannel(Req, aNodes) && aNodes.GetSize() > 0) {
        // The answer carries this id back. If sending fails, nothing is awaited and the rows stay
        // until a later request succeeds.
        const int iId = aNodes[0].m_iCommunicationId;
        m_mapAwaitedReqId[iId] = iId;
    }
}

void CIoViewTinyReport::OnVDataReportUpdate(int iCommunicationId, int iMarketId, E_MerchReportField eField,
                                            DWORD bDescSort, long lStart, long lCount, const CMerchPtrArray& aMerchs)
{
    // Only an answer not tied to one market, marked by -1, is of use here. The empty map is a
    // filler that the other handler ignores.
    if (iMarketId == -1)
        OnVDataReportNoSignleMarketUpdate(iCommunicationId, std::map<long, long>(), eField, bDescSort, lStart, lCount,
                                          aMerchs);
}

void CIoViewTinyReport::OnVDataReportNoSignleMarketUpdate(int iCommunicationId, const std::map<long, long>& mapMarkets,
                                                          E_MerchReportField eField, DWORD bDescSort, long lStart,
                                                          long lCount, const CMerchPtrArray& aMerchs)
{
    (void)mapMarkets, (void)eField, (void)bDescSort, (void)lStart, (void)lCount;
    auto it = m_mapAwaitedReqId.find(iCommunicationId);
    if (it == m_mapAwaitedReqId.end())
        return;
    // Each id is accepted once, so a repeated answer is dropped by the test above.
    m_mapAwaitedReqId.erase(it);
    --m_nPendingReports;
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    const int iRows = m_pGrid->GetRowCount() - m_nFixedRows;
    // With 8 data rows, an answer of 5 fills five and blanks three, and one of 10 loses its last
    // two.
    const int iTaken = std::min<int>(int(aMerchs.GetSize()), iRows);
    for (int i = 0; i < iRows; ++i) {
        const int iRow = m_nFixedRows + i;
        CMerch* pMerch = i < iTaken ? aMerchs[i] : nullptr;
        // The row keeps a plain pointer to its merchandise, or null for an empty row. A null entry
        // inside the answer therefore blanks its row too.
        m_pGrid->SetItemData(iRow, 0, reinterpret_cast<LPARAM>(pMerch));
        if (pMerch) {
            m_mapMerchRow[pMerch] = iRow;
            continue;
        }
        // A shorter answer: the rows below it show nothing rather than the last answer's rows.
        for (int iCol = 0; iCol < m_pGrid->GetColumnCount(); ++iCol) {
            // The type is set before the cell is fetched, since changing it may replace the cell
            // object. Text, mark and tip are then cleared one by one so that no trace of the
            // former row remains.
            m_pGrid->SetCellType(iRow, iCol, RUNTIME_CLASS(CGridCellSys));
            if (CGridCellBase* pCell = m_pGrid->GetCell(iRow, iCol)) {
                pCell->SetText(L"");
                pCell->SetState(pCell->GetState() & ~DWORD(GVIS_MARKTEXT));
                pCell->SetDrawMarkItem(GV_DRAWMARK_ITEM());
                pCell->SetTipText(L"");
            }
        }
    }
    UpdateCells(nullptr, false);
    if (m_nPendingReports > 0)
        return;
    m_aSmartAttendMerchs.RemoveAll();
    // Built from the map, so a merchandise appears once even if the answer held it twice. The
    // order is that of the map, not of the screen.
    for (const auto& [pMerch, iRow] : m_mapMerchRow) {
        (void)iRow;
        m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, kAttendKind));
    }
    m_aMerchs.RemoveAll();
    // Read from the grid from top to bottom instead, because GetNextMerch needs the order the user
    // sees.
    for (int iRow = m_nFixedRows; iRow < m_pGrid->GetRowCount(); ++iRow)
        if (CMerch* pMerch = GetRowMerch(iRow))
            m_aMerchs.Add(pMerch);
    SetCellFonts();
    // Last, as it walks the attend list just rebuilt.
    RequestRealtimePrices();
}

// Collects the merchandise into a single price request. Finance files are asked for one by one,
// and only for merchandise that has no finance data yet, so later refreshes do not fetch them
// again.
void CIoViewTinyReport::RequestRealtimePrices()
{
    CMmiReqRealtimePrice Req;
    for (INT_PTR i = 0; i < m_aSmartAttendMerchs.GetSize(); ++i) {
        CMerch* pMerch = m_aSmartAttendMerchs[i].m_pMerch;
        if (!pMerch)
            continue;
        AddRequestMerch(Req, pMerch->GetKey());
        if (!pMerch->m_pFinanceData || pMerch->m_pFinanceData->IsEmpty()) {
            CMmiReqPublicFile File;
            File.m_iMarketId = pMerch->GetMarketId();
            File.m_StrMerchCode = pMerch->GetCode();
            File.m_ePublicFileType = EPFTF10;
            DoRequestViewData(File, TRUE, TRUE);
        }
    }
    // No merchandise was added, so there is neither a price request nor a notice of changed
    // attendance.
    if (Req.m_StrMerchCode.IsEmpty())
        return;
    DoRequestViewData(Req, TRUE, TRUE);
    if (m_pAbsCenterManager)
        m_pAbsCenterManager->OnAttendChanged();
}

void CIoViewTinyReport::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    if (pMerch)
        UpdateCells(pMerch, true);
}

void CIoViewTinyReport::OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag* pFlags)
{
    if (pMerch)
        UpdateCells(pMerch, true, pFlags);
}

// ---- merchandise --------------------------------------------------------------------------------

CMerch* CIoViewTinyReport::GetNextMerch(CMerch* pMerch, DWORD dwPrev)
{
    const INT_PTR n = m_aMerchs.GetSize();
    // Steps through the displayed order without wrapping: of five entries, the one after the last
    // is the last itself, and the one before the first is the first. A merchandise that is not
    // shown here is left to the base.
    for (INT_PTR i = 0; i < n; ++i)
        if (m_aMerchs[i] == pMerch)
            return m_aMerchs[dwPrev ? std::max<INT_PTR>(i - 1, 0) : std::min<INT_PTR>(i + 1, n - 1)];
    return CIoViewBase::GetNextMerch(pMerch, dwPrev);
}

bool CIoViewTinyReport::GetMerchArray(CArray<CMerch*, CMerch*>& aMerchs)
{
    // The caller gets its own copy of the list; the result is true even when it is empty.
    aMerchs.Copy(m_aMerchs);
    return true;
}

// ---- notices --------------------------------------------------------------------------------------

bool CIoViewTinyReport::UiNotifyUpdate()
{
    // Rows are reset before the cells are filled again, and the grid is redrawn once at the end.
    ResetRows();
    UpdateCells(nullptr, false);
    if (m_pGrid && m_pGrid->GetSafeHwnd())
        m_pGrid->Refresh();
    return false;
}

void CIoViewTinyReport::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    ResetRows();
    UpdateCells(nullptr, false);
    if (m_pGrid && m_pGrid->GetSafeHwnd())
        m_pGrid->Refresh();
    // The grid's refresh does not cover the frame and the tab, which OnPaint draws in the skin's
    // colours.
    if (m_hWnd)
        Invalidate();
}

void CIoViewTinyReport::OnUserBlockUpdate(int iKind)
{
    // Only a change in which merchandise belongs to a block matters here; other kinds leave the
    // colours alone.
    if (iKind != CSubjectUserBlock::EUBUMerch || !m_pAbsCenterManager || !m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    for (int iRow = m_nFixedRows; iRow < m_pGrid->GetRowCount(); ++iRow) {
        CMerch* pMerch = GetRowMerch(iRow);
        CGridCellBase* pCell = m_pGrid->GetCell(iRow, 0);
        if (!pMerch || !pCell)
            continue;
        const T_Block* pBlock = CUserBlockManager::Instance()->GetBlock(pMerch);
        // The first column takes the colour of the merchandise's block. Without a block, or with
        // 0xFF000000, which counts here as no colour, the normal text colour returns, so a
        // merchandise taken out of its block loses the old one.
        pCell->SetTextClr(pBlock && pBlock->m_clrBlock != 0xFF000000 ? pBlock->m_clrBlock : GetIoViewColor(ESCText));
    }
    m_pGrid->Refresh();
}

// ---- grid notices ---------------------------------------------------------------------------------

BOOL CIoViewTinyReport::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The base sees each notice first, and its result is returned for whatever is not handled
    // below.
    const BOOL bBase = CIoViewBase::OnNotify(wParam, lParam, pResult);
    const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!pHdr || pHdr->idFrom != kIdGrid)
        return bBase;
    // Read as a grid notice only after the id test; notices of other controls need not have this
    // layout.
    const auto* pGrid = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
    if (pHdr->code == UINT(NM_DBLCLK)) {
        OnGridDblClick(pGrid->iRow);
        return TRUE;
    }
    if (pHdr->code == UINT(NM_RCLICK)) {
        OnGridRClick(pGrid->iRow);
        return TRUE;
    }
    return bBase;
}

void CIoViewTinyReport::OnGridDblClick(int iRow)
{
    CMerch* pMerch = GetRowMerch(iRow);
    CMainFrame* pMain = TrMainFrame();
    // A row without merchandise does nothing.
    if (pMerch && pMain)
        pMain->ShowMerchChart(kCmdKLine, pMerch->GetCode(), pMerch->GetMarketId(), 1);
}

CNewMenu* CIoViewTinyReport::BuildContextMenu(CNewMenu& Menu, int iRow)
{
    CMerch* pMerch = GetRowMerch(iRow);
    // Replaced only when the row has merchandise, so a click on an empty row keeps the earlier
    // choice, which ToXml writes.
    if (pMerch)
        m_pMerchXml = pMerch;
    CNewMenu* pPopup = BuildStdPopupMenu(Menu);
    if (!pPopup)
        return nullptr;
    // Entries are removed by command id, so their position does not matter, and an id that is
    // absent simply removes nothing.
    for (UINT nId : {34003u, 34005u, 34004u, 32881u, 32780u})
        pPopup->DeleteMenu(nId, MF_BYCOMMAND);
    OfferWatchListRemoval(pPopup, pMerch);
    // This command stays only for merchandise that belongs to one of the user's blocks.
    if (!pMerch || !CUserBlockManager::Instance()->GetBlock(pMerch))
        pPopup->DeleteMenu(35148, MF_BYCOMMAND);
    return pPopup;
}

void CIoViewTinyReport::OnGridRClick(int iRow)
{
    CNewMenu Menu;
    // TrackPopupMenu returns only after the menu has closed, so the local Menu outlives its use.
    // It is destroyed even when no popup could be built.
    if (BuildContextMenu(Menu, iRow))
        TrackContextMenu(Menu);
    Menu.DestroyMenu();
}

void CIoViewTinyReport::TrackContextMenu(CNewMenu& Menu)
{
    CNewMenu* pPopup = Menu.GetSubMenu(0);
    if (!pPopup)
        return;
    CPoint pt;
    ::GetCursorPos(&pt);
    CWnd* pOwner = TrMainFrame();
    // The chosen command goes to the owner window, so the main frame, and not this view, receives
    // it first.
    pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, pOwner ? pOwner : AfxGetMainWnd());
}
