// The ranking view: the nine rankings, the layout element, the ranking and price requests,
// the answers and the timers.
#include "ioview/panels/IoViewReportRank.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "quotemodel/Merch.h"

#include <tinyxml.h>

#include <cstdlib>
#include <string>

IMPLEMENT_DYNCREATE(CIoViewReportRank, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewReportRank, CIoViewBase)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(CIoViewReportRank::kMsgStartRequest, &CIoViewReportRank::OnStartRequest)
END_MESSAGE_MAP()

CArray<CIoViewReportRank::T_Header, const CIoViewReportRank::T_Header&> CIoViewReportRank::s_aHeaders;

namespace {

std::string RankUtf8(const CString& s)
{
    // Copied out at once, because the converter's buffer ends with the statement.
    return std::string(CW2A(s, CP_UTF8));
}

}  // namespace

// ---- life -------------------------------------------------------------------------------------------

CIoViewReportRank::CIoViewReportRank()
    : m_iBlockId(CBlockConfig::GetDefaultMarketlClassBlockPseudoId()), m_iScreenHeight(GetSystemMetrics(SM_CYSCREEN))
{
    // The table is shared by all views of this class: the first one constructed fills it and the
    // later ones find it ready. Row order matters, since SetHeaderIndex picks by position and row
    // 0 is the starting ranking. A field may appear twice with opposite directions, as the rise
    // and fall rankings do, so only field and direction together identify a row.
    if (s_aHeaders.IsEmpty()) {
        const struct {
            const wchar_t* name;
            int field;
            int desc;
        } kRows[] = {
            {L"今日涨幅排名", EMRFRisePercent, 1},   {L"今日跌幅排名", EMRFRisePercent, 0},
            {L"今日振幅排名", EMRFAmplitude, 1},     {L"5分钟涨速排名", EMRFRiseRate, 1},
            {L"5分钟跌速排名", EMRFRiseRate, 0},     {L"今日量比排名", EMRFVolumeRate, 1},
            {L"今日委比前排名", EMRFBuySellRate, 1}, {L"今日委比后排名", EMRFBuySellRate, 0},
            {L"今日总金额排名", EMRFAmountTotal, 1},
        };
        for (const auto& r : kRows) {
            T_Header h;
            h.m_eField = r.field;
            h.m_bDesc = r.desc;
            h.m_StrName = r.name;
            s_aHeaders.Add(h);
        }
    }
    m_HeaderCur = s_aHeaders[0];
}

CIoViewReportRank::~CIoViewReportRank()
{
    // Repeats the cleanup of OnDestroy for a view deleted without it. After OnDestroy m_bListening
    // is false and the listener is not removed twice.
    ReleaseHotKey();
    if (m_bListening)
        if (CBlockConfig* pConfig = CBlockConfig::PureInstance())
            pConfig->RemoveListener(this);
}

void CIoViewReportRank::ReleaseHotKey()
{
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        if (pMain->GetHotKeyTarget() == this)
            pMain->SetHotKeyTarget(nullptr, 6);
}

void CIoViewReportRank::OnDestroy()
{
    // The frame and the block configuration keep pointers to the view, so both are let go here
    // before the base finishes the window.
    ReleaseHotKey();
    if (m_bListening) {
        if (CBlockConfig* pConfig = CBlockConfig::PureInstance())
            pConfig->RemoveListener(this);
        m_bListening = false;
    }
    CIoViewBase::OnDestroy();
}

LRESULT CIoViewReportRank::OnStartRequest(WPARAM, LPARAM)
{
    // The first request is made here: SetBlock runs with the block the view already has, either
    // the default or the one FromXml restored.
    m_bInitialized = TRUE;
    SetBlock(m_iBlockId);
    return 0;
}

void CIoViewReportRank::OnTimer(UINT_PTR nIDEvent)
{
    // A view out of sight asks nothing, not even through the base's timers.
    if (!m_bShowFlag)
        return;
    // The periodic refresh runs only in trading time, judged by the block's first member alone. An
    // unknown or empty block, or a null first member, therefore asks nothing.
    if (nIDEvent == kTimerRank) {
        CBlockConfig* pConfig = CBlockConfig::PureInstance();
        CBlockLikeMarket* pBlock = pConfig ? pConfig->FindBlock(m_iBlockId) : nullptr;
        CMerch* pFirst = pBlock && pBlock->m_blockInfo.m_aSubMerchs.GetSize() > 0 ? pBlock->m_blockInfo.m_aSubMerchs[0] : nullptr;
        if (pFirst && IsNowInTradeTimes(pFirst, 1))
            RequestRank(FALSE);
    } else if (nIDEvent == kTimerGrow) {
        // No trading-time check here, because new rows need data at any hour. It fires once:
        // RequestRank kills this timer first.
        RequestRank(FALSE);
    }
    CIoViewBase::OnTimer(nIDEvent);
}

// ---- host operations ---------------------------------------------------------------------------------

BOOL CIoViewReportRank::SetHeaderIndex(int n)
{
    // With the nine rows of the table 0 to 8 are valid. Any other index returns FALSE and keeps
    // the current ranking.
    if (n < 0 || n >= int(s_aHeaders.GetSize()))
        return FALSE;
    SetHeader(s_aHeaders[n]);
    return TRUE;
}

void CIoViewReportRank::SetHeader(const T_Header& Header)
{
    m_HeaderCur = Header;
    // Going through SetBlock with the same id drops the attended prices and forces a request in
    // the new order.
    SetBlock(m_iBlockId);
}

void CIoViewReportRank::SetBlock(int iBlockId)
{
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    CBlockLikeMarket* pBlock = pConfig ? pConfig->FindBlock(iBlockId) : nullptr;
    // An unknown block changes nothing: the old id, rows and attended prices stay.
    if (!pBlock)
        return;
    m_iBlockId = pBlock->m_blockInfo.m_iBlockId;
    // Price attention for the old rows ends now, while m_aMerchs is kept. The old rows stay until
    // a matching answer replaces them.
    m_aSmartAttendMerchs.RemoveAll();
    RequestRank(TRUE);
    if (m_hWnd)
        Invalidate();
}

void CIoViewReportRank::SetShowBlockName(BOOL bShow)
{
    // Brought to TRUE or FALSE before comparing; otherwise a caller passing 2 would look like a
    // change from TRUE and repaint for nothing.
    bShow = bShow ? TRUE : FALSE;
    if (bShow == m_bShowBlockName)
        return;
    m_bShowBlockName = bShow;
    if (m_hWnd)
        Invalidate();
}

void CIoViewReportRank::OpenSelectedMerch()
{
    CMerch* pMerch = GetSelectedMerch();
    if (!pMerch)
        return;
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        pMain->ChangeViewMerch(pMerch, this);
}

CMerch* CIoViewReportRank::GetSelectedMerch()
{
    if (!m_GridRank.m_hWnd)
        return nullptr;
    // The topmost selected row counts, and its number is used directly as the index into
    // m_aMerchs. The range check covers both an empty selection and a grid with more rows than
    // merchandise.
    const CCellRange Sel = m_GridRank.GetSelectedCellRange();
    const int iRow = Sel.GetMinRow();
    if (iRow < 0 || Sel.GetRowSpan() < 0 || iRow >= int(m_aMerchs.GetSize()))
        return nullptr;
    // What column 0 of the row carries as its item data.
    return m_aMerchs[iRow];
}

BOOL CIoViewReportRank::GetVisibleCellSpan(int& iRows, int& iCols)
{
    // Zeroed first, so a caller that ignores FALSE still reads 0 and 0.
    iRows = iCols = 0;
    if (!m_GridRank.m_hWnd)
        return FALSE;
    const CCellRange Range = m_GridRank.GetVisibleNonFixedCellRange();
    if (!Range.IsValid())
        return FALSE;
    iRows = Range.GetRowSpan();
    iCols = Range.GetColSpan();
    return TRUE;
}

BOOL CIoViewReportRank::GetFocusCell(int& iRow, int& iCol)
{
    if (!m_GridRank.m_hWnd)
        return FALSE;
    const CCellID Cell = m_GridRank.GetFocusCell();
    // On FALSE the caller's iRow and iCol are left untouched, unlike in GetVisibleCellSpan.
    if (!m_GridRank.IsValid(Cell))
        return FALSE;
    iRow = Cell.row;
    iCol = Cell.col;
    return TRUE;
}

BOOL CIoViewReportRank::SelectRow(int iRow, int iCol, BOOL bFocus)
{
    if (!m_GridRank.m_hWnd)
        return FALSE;
    const CCellRange Range = m_GridRank.GetVisibleNonFixedCellRange();
    // Only a cell now in view can be selected; the method does not scroll to reach one.
    if (!Range.IsValid() || !Range.InRange(iRow, iCol))
        return FALSE;
    if (bFocus)
        m_GridRank.SetFocus();
    m_GridRank.SetFocusCell(iRow, iCol);
    // The focus sits on one cell but the selection spans the row from column 0 to the last, which
    // GetSelectedMerch then reads back.
    m_GridRank.SetSelectedRange(iRow, 0, iRow, m_GridRank.GetColumnCount() - 1, FALSE, TRUE);
    return TRUE;
}

// ---- requests and answers -------------------------------------------------------------------------------

void CIoViewReportRank::RequestRank(BOOL bForce)
{
    // This request already uses the current row count, so a pending growth request would only
    // repeat it.
    if (m_hWnd)
        KillTimer(kTimerGrow);
    // The request is filled in even when it is not sent below, because OnVDataReportInBlockUpdate
    // compares answers with these fields. Changing m_HeaderCur alone would let answers for the old
    // ranking through.
    m_ReqBlockReport.m_eMerchReportField = E_MerchReportField(m_HeaderCur.m_eField);
    m_ReqBlockReport.m_bDescSort = m_HeaderCur.m_bDesc ? TRUE : FALSE;
    m_ReqBlockReport.m_iStart = 0;
    m_ReqBlockReport.m_iCount = m_iVisibleRows;
    m_ReqBlockReport.m_iBlockId = m_iBlockId;
    // No row to fill yet (no window, or no height): a count of 0 would fetch the whole block.
    if (m_iVisibleRows <= 0)
        return;
    // Counts only the requests that DoRequestViewData reports as made.
    if (DoRequestViewData(m_ReqBlockReport, bForce, TRUE))
        ++m_iRankRequests;
}

void CIoViewReportRank::OnVDataReportInBlockUpdate(int iBlockId, E_MerchReportField eField, DWORD bDescSort, long lStart,
                                                   long lCount, const CMerchPtrArray& aMerchs)
{
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    CBlockLikeMarket* pBlock = pConfig ? pConfig->FindBlock(m_iBlockId) : nullptr;
    if (!pBlock)
        return;
    const CMmiReqBlockReport& Req = m_ReqBlockReport;
    // Drops answers meant for another ranking, such as a late one for the header just left. The
    // directions are compared as yes or no since their types differ. The count may be larger but
    // not smaller: with 20 rows asked, an answer for 30 is used and one for 15 is not.
    if (iBlockId != Req.m_iBlockId || eField != Req.m_eMerchReportField || (bDescSort != 0) != (Req.m_bDescSort != 0) ||
        lStart != Req.m_iStart || lCount < Req.m_iCount)
        return;
    // One row more than the window shows, so a part row at the bottom is filled too.
    CArray<CMerch*, CMerch*> aNew;
    // With 20 visible rows at most 21 entries are looked at. Nulls and merchandise outside the
    // block use up a place, so the result can be shorter.
    for (INT_PTR i = 0; i < aMerchs.GetSize() && i <= m_iVisibleRows; ++i)
        if (aMerchs[i] && pBlock->IsMerchInBlock(aMerchs[i]))
            aNew.Add(aMerchs[i]);
    // The list is replaced before the two calls below, as RequestRealtimePrices builds its request
    // from it.
    m_aMerchs.Copy(aNew);
    RebuildGrid();
    RequestRealtimePrices();
}

void CIoViewReportRank::RequestRealtimePrices()
{
    // Cleared before the empty check, so an empty ranking also ends the attention to the previous
    // rows.
    m_aSmartAttendMerchs.RemoveAll();
    if (m_aMerchs.IsEmpty())
        return;
    // Starts from a fresh request; otherwise the keys of the previous ranking would stay in
    // m_aMerchMore and be asked for again.
    m_ReqRealtime = CMmiReqRealtimePrice();
    bool bFirst = true;
    for (INT_PTR i = 0; i < m_aMerchs.GetSize(); ++i) {
        CMerch* pMerch = m_aMerchs[i];
        if (!pMerch)
            continue;
        m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, 8));
        // The first merchandise goes into the request's own fields and the rest into the extra
        // list. For rows A, B, C the request names A and carries the keys of B and C.
        if (bFirst) {
            m_ReqRealtime.m_iMarketId = pMerch->GetMarketId();
            m_ReqRealtime.m_StrMerchCode = pMerch->GetCode();
            bFirst = false;
        } else {
            m_ReqRealtime.m_aMerchMore.Add(CMerchKey(pMerch->GetMarketId(), pMerch->GetCode()));
        }
    }
    // Still true means that each entry was null, so there is nothing to ask for.
    if (bFirst)
        return;
    if (DoRequestViewData(m_ReqRealtime, FALSE, TRUE))
        ++m_iRealtimeRequests;
}

void CIoViewReportRank::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    if (!pMerch || !m_GridRank.m_hWnd)
        return;
    // Counts the data rows only. The loop stops at the shorter of list and grid, since the two can
    // differ in length, and redraws just the rows that show this merchandise.
    const int iRows = m_GridRank.GetRowCount() - m_GridRank.GetFixedRowCount();
    for (int i = 0; i < int(m_aMerchs.GetSize()) && i < iRows; ++i)
        if (m_aMerchs[i] == pMerch)
            m_GridRank.RedrawRow(i);
}

void CIoViewReportRank::GetAttendMarketDataArray(CAttendMarketDataArray& aAttends)
{
    // Emptied first, so an unknown block or an unsupported type gives an empty result and not the
    // caller's old entries.
    aAttends.RemoveAll();
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    CBlockLikeMarket* pBlock = pConfig ? pConfig->FindBlock(m_iBlockId) : nullptr;
    if (!pBlock)
        return;
    const int iType = pBlock->m_blockInfo.GetBlockType();
    if (iType != 0 && iType != 1 && iType != 10000 && iType != 10001)
        return;
    // The markets the block's members belong to, in the order the members first name them.
    CArray<int, int> aSeen;
    const auto& aMembers = pBlock->m_blockInfo.m_aSubMerchs;
    for (INT_PTR i = 0; i < aMembers.GetSize(); ++i) {
        if (!aMembers[i])
            continue;
        const int iMarket = aMembers[i]->GetMarketId();
        // Each market is added once: members of markets 5, 7, 5 give two entries, 5 and then 7.
        bool bSeen = false;
        for (INT_PTR k = 0; k < aSeen.GetSize() && !bSeen; ++k)
            bSeen = aSeen[k] == iMarket;
        if (bSeen)
            continue;
        aSeen.Add(iMarket);
        T_AttendMarketData Attend;
        Attend.m_iMarketId = iMarket;
        Attend.m_iEDSTypes = 1;
        aAttends.Add(Attend);
    }
}

void CIoViewReportRank::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    (void)iMarketId, (void)StrMerchCode;
    // The ranking does not depend on the merchandise: it is only remembered.
    if (pMerch && pMerch != m_pMerchXml)
        m_pMerchXml = pMerch;
}

CMerch* CIoViewReportRank::GetMerchXml()
{
    // A selected row takes precedence; without one the merchandise remembered by
    // OnVDataMerchChanged is left to the base to supply.
    if (CMerch* pMerch = GetSelectedMerch())
        return pMerch;
    return CIoViewBase::GetMerchXml();
}

void CIoViewReportRank::OnBlockConfigChange(long, int)
{
    // The title names the block.
    if (m_hWnd)
        Invalidate();
}

// ---- activation -------------------------------------------------------------------------------------------

void CIoViewReportRank::SetChildFrameTitle()
{
    if (!m_hWnd)
        return;
    CString StrTitle;
    // A view that is not registered gets an empty title.
    if (const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(this))
        StrTitle = pObject->m_StrShowName;
    if (auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()))
        pFrame->SetChildFrameTitle(StrTitle);
}

void CIoViewReportRank::OnIoViewActive()
{
    m_bActive = IsActiveInFrame();
    RequestLastIgnoredReqData();
    SetChildFrameTitle();
    if (m_GridRank.m_hWnd)
        m_GridRank.SetFocus();
    if (m_hWnd)
        Invalidate();
}

void CIoViewReportRank::OnIoViewDeactive()
{
    // Must be tested before the flag is cleared, so that only a view that really was active is
    // repainted.
    if (m_bActive && m_hWnd)
        Invalidate();
    m_bActive = FALSE;
}

// ---- the layout element -----------------------------------------------------------------------------------

bool CIoViewReportRank::FromXml(TiXmlElement* pElement)
{
    // Both the element's name and its view type must fit before anything is read, so a foreign
    // element leaves the view unchanged.
    if (!pElement || !pElement->Value() || std::string(pElement->Value()) != GetXmlElementValue())
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || CString(CA2W(pszType, CP_UTF8)) != GetIoViewXmlName())
        return false;
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);
    if (const char* psz = pElement->Attribute("BLOCKID")) {
        const int iBlock = std::atoi(psz);
        CBlockConfig* pConfig = CBlockConfig::PureInstance();
        // A saved block that no longer exists is passed over and the view keeps the block it has.
        if (pConfig && pConfig->FindBlock(iBlock))
            m_iBlockId = iBlock;
    }
    T_Header Header;
    if (const char* psz = pElement->Attribute("RANKFIELD"))
        Header.m_eField = std::atoi(psz);
    // Any nonzero number becomes 1 so that it can equal the table's direction, which is 0 or 1.
    if (const char* psz = pElement->Attribute("RANKDESC"))
        Header.m_bDesc = std::atoi(psz) != 0 ? 1 : 0;
    // Only a pair found in the table is taken, and it is copied from there because the name is not
    // read from the element. Amplitude with direction 0 has no row, so the current ranking would
    // stay.
    for (INT_PTR i = 0; i < s_aHeaders.GetSize(); ++i)
        if (s_aHeaders[i].m_eField == Header.m_eField && s_aHeaders[i].m_bDesc == Header.m_bDesc) {
            m_HeaderCur = s_aHeaders[i];
            break;
        }
    // Applies the restored block and ranking together, with one forced request.
    SetBlock(m_iBlockId);
    return true;
}

CString CIoViewReportRank::ToXml()
{
    TiXmlElement Element(GetXmlElementValue());
    Element.SetAttribute(GetXmlElementAttrIoViewType(), RankUtf8(GetIoViewXmlName()).c_str());
    Element.SetAttribute(GetXmlElementAttrShowTabName(), RankUtf8(m_StrTabName).c_str());
    Element.SetAttribute(GetXmlElementAttrShowTabTradName(), RankUtf8(m_StrTabTradName).c_str());
    Element.SetAttribute(GetXmlElementAttrMerchCode(), "");
    Element.SetAttribute(GetXmlElementAttrMarketId(), "-1");
    // These three attributes are what FromXml reads back, so names and number formats must change
    // in both places.
    Element.SetAttribute("BLOCKID", m_iBlockId);
    Element.SetAttribute("RANKFIELD", m_HeaderCur.m_eField);
    Element.SetAttribute("RANKDESC", m_HeaderCur.m_bDesc ? 1 : 0);
    return FinishIoViewXml(Element);
}

CString CIoViewReportRank::GetDefaultXML()
{
    return GetDefaultXmlSimple(GetIoViewXmlName());
}
