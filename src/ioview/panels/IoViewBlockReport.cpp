#include "ioview/panels/IoViewBlockReport.h"
#include "line5/Line5Blocks.h"
#include "line5/Line5Program.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockDataPseudo.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/report/IoViewReport.h"
#include "line5/Line5Program.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "stores/BlockDesc.h"

#include <tinyxml.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <set>
#include <string>

IMPLEMENT_DYNCREATE(CIoViewBlockReport, CIoViewBase)

CIoViewBlockReport* CIoViewBlockReport::s_pSortingView = nullptr;

namespace {

std::string BlockReportUtf8(const CString& Str)
{
    return std::string(CW2A(Str, CP_UTF8));
}

CString BlockReportWide(const char* psz)
{
    return psz ? CString(CA2W(psz, CP_UTF8)) : CString();
}

// A flag attribute: nonzero gives 1. Absent: unchanged.
void ReadBlockReportFlag(const TiXmlElement* p, const char* pszName, int& iFlag)
{
    if (const char* v = p->Attribute(pszName))
        iFlag = atoi(v) != 0 ? 1 : 0;
}

int CompareBlockNames(const CString& a, const CString& b)
{
    return CompareStringW(LOCALE_SYSTEM_DEFAULT, 0, a, a.GetLength(), b, b.GetLength()) - CSTR_EQUAL;
}

}  // namespace

CIoViewBlockReport::CIoViewBlockReport()
{
    m_ReqBlockSort.m_iCollectionId = m_iCurCollectionId;
    m_ReqBlockSort.m_bDescSort = TRUE;
    m_ReqBlockSort.m_iStart = 0;
    m_ReqBlockSort.m_iCount = -1;
    m_ReqBlockSort.m_iSortField = EBSRisePercent;
}

CIoViewBlockReport::~CIoViewBlockReport()
{
    if (s_pSortingView == this)
        s_pSortingView = nullptr;
    if (m_bListening)
        if (CBlockConfig* pConfig = CBlockConfig::PureInstance())
            pConfig->RemoveListener(this);
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        if (pMain->GetHotKeyTarget() == this)
            pMain->SetHotKeyTarget(nullptr, 6);
}

// ---- the frame's side ----------------------------------------------------------------------------

DWORD CIoViewBlockReport::SendViewRequest(CMmiQuotePluginBase& Req)
{
    return DoRequestViewData(Req, 0, 1);
}

bool CIoViewBlockReport::HasMainFrame() const
{
    return CMainFrame::GetGlobal() != nullptr;
}

void CIoViewBlockReport::LinkMerch(CMerch* pMerch, CIoViewBase* pExcept)
{
    CMainFrame* pMain = CMainFrame::GetGlobal();
    if (!pMain || !pMerch)
        return;
    pMain->AddRecentMerch(pMerch);
    if (m_bUpdateTrend && pMain->FindFirstIoViewInFrame(pMain->MDIGetActive(), this))
        pMain->OnViewMerchChanged(this, pMerch, pExcept);
}

void CIoViewBlockReport::OpenBlockInReport(const T_BlockDesc& Desc)
{
    CMainFrame* pMain = CMainFrame::GetGlobal();
    if (!pMain)
        return;
    auto* pReport = dynamic_cast<CIoViewReport*>(
        pMain->FindIoViewInFrame(33358, pMain->MDIGetActive(), false, true, GetIoViewGroupId()));
    if (!pReport)
        return;
    pReport->OpenBlock(Desc, 73);
    pReport->SetTabByName(Desc.m_StrBlockName, true);
}

void CIoViewBlockReport::ShowChart(CMerch* pMerch)
{
    if (CMainFrame* pMain = CMainFrame::GetGlobal(); pMain && pMerch)
        pMain->ShowMerchChart(33351, pMerch->m_MerchInfo.m_StrMerchCode, pMerch->m_MerchInfo.m_iMarketId, 1);
}

time_t CIoViewBlockReport::GetServerTime()
{
    return m_pAbsCenterManager ? time_t(m_pAbsCenterManager->GetServerTime().GetTime()) : time(nullptr);
}

// ---- columns ------------------------------------------------------------------------------------

void CIoViewBlockReport::GetColumnHeaders(CArray<int, int>& aHeaders) const
{
    if (IsLine5Program())
        CBlockDataPseudo::GetColArrayByClassId(int(m_iCurCollectionId), aHeaders);
    else
        CBlockDataPseudo::GetDefaultColArray(aHeaders);
}

void CIoViewBlockReport::GetColumnNames(CStringArray& aNames) const
{
    if (IsLine5Program())
        CBlockDataPseudo::GetColNamesByClassId(int(m_iCurCollectionId), aNames);
    else
        CBlockDataPseudo::GetDefaultColNames(aNames);
}

int CIoViewBlockReport::HeaderOfColumn(int iCol) const
{
    CArray<int, int> aHeaders;
    GetColumnHeaders(aHeaders);
    return iCol >= 0 && iCol < int(aHeaders.GetSize()) ? aHeaders[iCol] : -1;
}

// ---- blocks of rows --------------------------------------------------------------------------------

CBlockLikeMarket* CIoViewBlockReport::GetRowBlock(int iRow) const
{
    const int id = GetRowBlockId(iRow);
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    return id != CBlockInfo::GetInvalidId() && pConfig ? pConfig->FindBlock(id) : nullptr;
}

int CIoViewBlockReport::GetRowBlockId(int iRow) const
{
    // Grid rows shown map to the row list through the grid's order.
    const int iData = m_GridCtrl.GetDataRowNO(iRow);
    if (iRow < 1 || iData < 1 || iData > int(m_aShowBlockIds.GetSize()))
        return CBlockInfo::GetInvalidId();
    return int(m_aShowBlockIds[iData - 1]);
}

int CIoViewBlockReport::GetSelectedBlockId() const
{
    const CCellRange Range = m_GridCtrl.GetSelectedCellRange();
    return Range.IsValid() ? GetRowBlockId(Range.GetMinRow()) : CBlockInfo::GetInvalidId();
}

CMerch* CIoViewBlockReport::GetBlockIndexMerch(int iBlockId) const
{
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    CBlockLikeMarket* pBlock = pConfig ? pConfig->FindBlock(iBlockId) : nullptr;
    return pBlock ? pBlock->m_blockInfo.m_pIndexMerch : nullptr;
}

int CIoViewBlockReport::GetCurTab() const
{
    return m_GuiTabWnd.GetCurtab();
}

bool CIoViewBlockReport::IsCurTabValid() const
{
    const int i = GetCurTab();
    return i >= 0 && i < int(m_aTabs.GetSize());
}

// ---- tabs -------------------------------------------------------------------------------------------

void CIoViewBlockReport::BuildTabList(const CBlockConfig& Config,
                                      CArray<T_BlockReportTab, const T_BlockReportTab&>& aTabs)
{
    aTabs.RemoveAll();
    CArray<int, int> aIds;
    if (IsLine5Program()) {
        // The classes are the tree's top blocks of industries, concepts, territories and styles.
        line5::GetBlockReportClassIds(aIds);
        for (int i = 0; i < int(aIds.GetSize()); ++i) {
            T_BlockReportTab Tab;
            Tab.m_iCollectionId = aIds[i];
            Tab.m_StrName = Config.GetBlockName(aIds[i]);
            aTabs.Add(Tab);
        }
        aIds.RemoveAll();
    } else {
        Config.GetCollectionIdArray(aIds);
    }
    const int iMarketClass = Config.GetMarketClassCollectionId();
    for (int i = 0; i < int(aIds.GetSize()); ++i) {
        const int id = aIds[i];
        if (id == iMarketClass || id == kCollectionNever)
            continue;
        const CBlockCollection* pCollection = Config.GetBlockCollectionById(id);
        if (!pCollection || pCollection->m_aBlocks.empty() || !pCollection->m_aBlocks[0])
            continue;
        const int iType = pCollection->m_aBlocks[0]->m_blockInfo.GetBlockType();
        if (iType != 0 && iType != 10000)
            continue;
        const CString StrName = Config.GetCollectionName(id);
        if (StrName == L"自定义")
            continue;
        T_BlockReportTab Tab;
        Tab.m_iCollectionId = id;
        Tab.m_StrName = StrName;
        aTabs.Add(Tab);
    }
    for (int i = 1; i < int(aTabs.GetSize()); ++i) {
        if (aTabs[i - 1].m_iCollectionId == 4 && aTabs[i].m_iCollectionId == 5) {
            const T_BlockReportTab Four = aTabs[i - 1];
            aTabs[i - 1] = aTabs[i];
            aTabs[i] = Four;
            break;
        }
    }
}

void CIoViewBlockReport::GetTabClassIds(CArray<int, int>& aIds) const
{
    aIds.RemoveAll();
    for (int i = 0; i < int(m_aTabs.GetSize()); ++i)
        aIds.Add(int(m_aTabs[i].m_iCollectionId));
}

void CIoViewBlockReport::RebuildTabs()
{
    SetupColumns();
    m_GuiTabWnd.DeleteAll();
    m_aTabs.RemoveAll();
    if (CBlockConfig* pConfig = CBlockConfig::PureInstance())
        BuildTabList(*pConfig, m_aTabs);
    int iCur = -1;
    for (int i = 0; i < int(m_aTabs.GetSize()); ++i) {
        const CString& StrName = m_aTabs[i].m_StrName;
        m_GuiTabWnd.Addtab(StrName, CLanguage::ConvertTS(StrName, FALSE), CLanguage::ConvertTS(StrName, TRUE), L"");
        if (m_aTabs[i].m_iCollectionId == m_iCurCollectionId && iCur < 0)
            iCur = i;
    }
    if (m_aTabs.IsEmpty())
        return;
    if (iCur < 0) {
        m_iCurCollectionId = kNoCollection;
        iCur = 0;
    }
    // The strip reports the change only from its window: without one the tab loads here.
    const int iLoadsBefore = m_iTabLoads;
    m_GuiTabWnd.SetCurtab(iCur, FALSE);
    if (m_iTabLoads == iLoadsBefore)
        LoadCurTab();
}

void CIoViewBlockReport::LoadCurTab()
{
    ++m_iTabLoads;
    if (!IsCurTabValid())
        return;
    T_BlockReportTab& Tab = m_aTabs[GetCurTab()];
    const bool bNewClass = m_iCurCollectionId != Tab.m_iCollectionId;
    m_iCurCollectionId = Tab.m_iCollectionId;
    // Each class has its own columns in line 5.
    if (IsLine5Program() && bNewClass)
        SetupColumns();
    m_bServerSort = 0;
    m_iSortColumn = -1;
    m_aShowBlockIds.RemoveAll();
    if (IsLine5Program()) {
        CArray<int, int> aIds, aTabIds;
        GetTabClassIds(aTabIds);
        line5::GetBlockReportRows(int(Tab.m_iCollectionId), aTabIds, aIds);
        for (int i = 0; i < int(aIds.GetSize()); ++i)
            m_aShowBlockIds.Add(aIds[i]);
    } else if (CBlockConfig* pConfig = CBlockConfig::PureInstance())
        if (CBlockCollection* pCollection = pConfig->GetBlockCollectionById(Tab.m_iCollectionId)) {
            CArray<int, int> aIds;
            pCollection->GetValidBlockIdArray2(aIds);
            for (int i = 0; i < int(aIds.GetSize()); ++i)
                m_aShowBlockIds.Add(aIds[i]);
        }
    Tab.m_aBlockIds.Copy(m_aShowBlockIds);

    // A new tab shows its collection's own order.
    if (m_hWnd)
        KillTimer(kTimerServerSort);
    m_GridCtrl.SetSortColumn(-1);
    m_GridCtrl.SetHeaderSort(FALSE);
    m_GridCtrl.DeleteNonFixedRows();
    m_GridCtrl.ResetVirtualOrder();
    m_GridCtrl.SetRowCount(1 + int(m_aShowBlockIds.GetSize()));

    const int iFixedRows = m_GridCtrl.GetFixedRowCount();
    const int iFixedCols = m_GridCtrl.GetFixedColumnCount();
    int iTop = Tab.m_iTopRow, iLeft = Tab.m_iLeftCol;
    if (iTop < iFixedRows || iLeft < iFixedCols || !m_GridCtrl.IsValid(iTop, iLeft)) {
        iTop = iFixedRows;
        iLeft = iFixedCols;
    }
    if (m_GridCtrl.IsValid(iTop, iLeft)) {
        m_GridCtrl.EnsureTopLeftCell(iTop, iLeft);
        m_GridCtrl.SetFocusCell(iTop, iLeft);
        m_GridCtrl.SetSelectedRange(iTop, 0, iTop, m_GridCtrl.GetColumnCount() - 1);
    }

    RequestBlockData();
    if (m_hWnd && !m_rcTitle.IsRectEmpty())
        InvalidateRect(m_rcTitle);

    if (m_GridCtrl.GetRowCount() > iFixedRows && !m_aShowBlockIds.IsEmpty()) {
        m_GridCtrl.SetSelectedRange(iFixedRows, 0, iFixedRows, m_GridCtrl.GetColumnCount() - 1);
        m_GridCtrl.SetFocusCell(iFixedRows, std::max(iFixedCols, m_GridCtrl.GetFocusCell().col));
        LinkSelectedBlock(int(m_aShowBlockIds[0]), false);
    }
    if (m_GridCtrl.GetSafeHwnd())
        m_GridCtrl.Refresh();
}

void CIoViewBlockReport::OnBlockConfigInitialize(int iFlag)
{
    if (iFlag != 1)
        return;
    RebuildTabs();
    RecalcLayout();
}

// ---- requests and replies -----------------------------------------------------------------------

void CIoViewBlockReport::RequestBlockData()
{
    if (IsLine5Program()) {
        RequestBlockDataLine5();
        return;
    }
    if (!IsCurTabValid())
        return;
    const T_BlockReportTab& Tab = m_aTabs[GetCurTab()];
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    const CBlockCollection* pCollection = pConfig ? pConfig->GetBlockCollectionById(Tab.m_iCollectionId) : nullptr;
    if ((pCollection && pCollection->IsUserBlockCollection()) || Tab.m_aBlockIds.IsEmpty())
        return;
    if (IsLine5Program() && pConfig && pConfig->IsUserBlock(int(Tab.m_iCollectionId)))
        return;
    CMmiReqLogicBlock Req;
    Req.m_iBlockId = int32_t(Tab.m_aBlockIds[0]);
    for (int i = 1; i < int(Tab.m_aBlockIds.GetSize()); ++i)
        Req.m_aBlockIds.Add(int32_t(Tab.m_aBlockIds[i]));
    SendViewRequest(Req);
}

void CIoViewBlockReport::RequestServerSort()
{
    if (!m_bServerSort || !IsCurTabValid())
        return;
    m_ReqBlockSort.m_iCollectionId = int32_t(m_aTabs[GetCurTab()].m_iCollectionId);
    m_ReqBlockSort.m_iStart = 0;
    m_ReqBlockSort.m_iCount = -1;
    SendViewRequest(m_ReqBlockSort);
}

void CIoViewBlockReport::OnVDataForceUpdate()
{
    if (m_bServerSort)
        RequestServerSort();
    else
        RequestBlockData();
}

void CIoViewBlockReport::MergeSortReply(const CArray<int32_t, int32_t>& aReply, const CArray<long, long>& aTab,
                                        CArray<long, long>& aOut)
{
    aOut.RemoveAll();
    const std::set<long> tab(aTab.GetData(), aTab.GetData() + aTab.GetSize());
    std::set<long> taken;
    for (int i = 0; i < int(aReply.GetSize()); ++i) {
        const long id = aReply[i];
        if (tab.count(id) && taken.insert(id).second)
            aOut.Add(id);
    }
    for (int i = 0; i < int(aTab.GetSize()); ++i)
        if (!taken.count(aTab[i]))
            aOut.Add(aTab[i]);
}

void CIoViewBlockReport::OnVDataPluginResp(const CMmiQuotePluginBase* pResp)
{
    if (!pResp)
        return;
    if (pResp->GetCommType() == EPCTRespBlockSort) {
        const auto* pSort = dynamic_cast<const CMmiRespBlockSort*>(pResp);
        // Only the answer to the kept request: an older click's answer is dropped.
        if (!pSort || pSort->m_iStart != m_ReqBlockSort.m_iStart || pSort->m_iSortField != m_ReqBlockSort.m_iSortField ||
            (pSort->m_bDescSort != FALSE) != (m_ReqBlockSort.m_bDescSort != FALSE) || !IsCurTabValid() ||
            pSort->m_aBlockIds.IsEmpty())
            return;
        const T_BlockReportTab& Tab = m_aTabs[GetCurTab()];
        // An answer for the collection of a tab left since is no order of this one.
        if (pSort->m_iCollectionId != Tab.m_iCollectionId)
            return;
        MergeSortReply(pSort->m_aBlockIds, Tab.m_aBlockIds, m_aShowBlockIds);
        m_GridCtrl.SetRowCount(1 + int(m_aShowBlockIds.GetSize()));
        m_GridCtrl.ResetVirtualOrder();
        m_GridCtrl.SetSortColumn(m_iSortColumn);
        m_GridCtrl.SetSortAscending(m_ReqBlockSort.m_bDescSort == FALSE);
        if (m_GridCtrl.GetSafeHwnd())
            m_GridCtrl.Refresh();
        RequestBlockData();
        return;
    }
    if (pResp->GetCommType() != EPCTRespLogicBlock && pResp->GetCommType() != EPCTRespLogicBlockPush)
        return;
    const auto* pData = dynamic_cast<const CMmiRespLogicBlock*>(pResp);
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    if (!pData || !pConfig)
        return;
    std::set<long> changed;
    for (int i = 0; i < int(pData->m_aLogicBlocks.GetSize()); ++i) {
        const T_LogicBlock& Rec = pData->m_aLogicBlocks[i];
        if (CBlockLikeMarket* pBlock = pConfig->FindBlock(Rec.m_iBlockId)) {
            pBlock->SetLogicBlockData(Rec);
            if (IsLine5Program())
                if (CMerch* pIndex = GetBlockIndexMerch(Rec.m_iBlockId))
                    ApplyIndexQuote(*pBlock, pIndex->m_pRealtimePrice);
            changed.insert(Rec.m_iBlockId);
        }
    }
    if (changed.empty())
        return;
    const CCellRange Visible = GetVisibleRows();
    if (!Visible.IsValid())
        return;
    std::vector<long> shown;
    for (int i = 0; i < int(m_aShowBlockIds.GetSize()); ++i)
        if (changed.count(m_aShowBlockIds[i]))
            shown.push_back(m_aShowBlockIds[i]);
    if (shown.size() > 20) {
        RefreshGrid();
        return;
    }
    for (long id : shown)
        for (int r = Visible.GetMinRow(); r <= Visible.GetMaxRow(); ++r)
            if (GetRowBlockId(r) == id) {
                RedrawGridRow(r);
                break;
            }
}

CCellRange CIoViewBlockReport::GetVisibleRows()
{
    return m_GridCtrl.GetSafeHwnd() ? m_GridCtrl.GetVisibleNonFixedCellRange() : CCellRange();
}

void CIoViewBlockReport::RefreshGrid()
{
    if (m_GridCtrl.GetSafeHwnd())
        m_GridCtrl.Refresh();
}

void CIoViewBlockReport::RedrawGridRow(int iRow)
{
    if (m_GridCtrl.GetSafeHwnd())
        m_GridCtrl.DeferRedrawRow(iRow);  // painted with the other rows of the same pushes
}

void CIoViewBlockReport::GetAttendMarketDataArray(CAttendMarketDataArray& aAttends)
{
    aAttends.RemoveAll();
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    if (!pConfig || !IsCurTabValid())
        return;
    if (IsLine5Program()) {
        CArray<int, int> aRows, aMarkets, aTabIds;
        GetTabClassIds(aTabIds);
        line5::GetBlockReportRows(int(m_aTabs[GetCurTab()].m_iCollectionId), aTabIds, aRows);
        line5::GetBlockReportMarkets(aRows, aMarkets);
        for (INT_PTR i = 0; i < aMarkets.GetSize(); ++i) {
            T_AttendMarketData d;
            d.m_iMarketId = aMarkets[i];
            d.m_iEDSTypes = 1;
            aAttends.Add(d);
        }
        return;
    }
    const CBlockCollection* pCollection = pConfig->GetBlockCollectionById(m_aTabs[GetCurTab()].m_iCollectionId);
    if (!pCollection)
        return;
    std::set<int> markets;
    for (const CBlockLikeMarket* pBlock : pCollection->m_aBlocks) {
        const int t = pBlock ? pBlock->m_blockInfo.GetBlockType() : -1;
        if (t != 0 && t != 1 && t != 10000 && t != 10001)
            continue;
        for (int i = 0; i < int(pBlock->m_blockInfo.m_aSubMerchs.GetSize()); ++i)
            if (const CMerch* pMerch = pBlock->m_blockInfo.m_aSubMerchs[i])
                markets.insert(pMerch->m_MerchInfo.m_iMarketId);
    }
    for (int iMarket : markets) {
        T_AttendMarketData d;
        d.m_iMarketId = iMarket;
        d.m_iEDSTypes = 1;
        aAttends.Add(d);
    }
}

// ---- sorting ---------------------------------------------------------------------------------------

int CIoViewBlockReport::GetSortOrder() const
{
    if (m_iSortColumn < 0)
        return -1;
    if (m_bServerSort)
        return m_ReqBlockSort.m_bDescSort ? 1 : 0;
    return m_GridCtrl.GetSortAscending() ? 0 : 1;
}

void CIoViewBlockReport::SortByColumn(int iColumn, int /*iOrder*/)
{
    CStringArray aNames;
    GetColumnNames(aNames);
    if (iColumn >= 0 && iColumn <= int(aNames.GetSize()) - 1)
        OnHeaderClick(iColumn);
}

void CIoViewBlockReport::OnHeaderClick(int iCol)
{
    if (!m_GridCtrl.IsValid(0, iCol))
        return;
    if (iCol == 0) {
        if (m_iSortColumn != -1 || m_bServerSort)
            RestoreNaturalOrder(true);
        m_iSortColumn = -1;
        return;
    }
    const int eHeader = HeaderOfColumn(iCol);
    if (eHeader == CBlockDataPseudo::EHRiseOfAll)
        return;
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    E_BlockSort eSort = EBSRisePercent;
    const bool bServer = iCol != 1 && m_iCurCollectionId != kNoCollection && pConfig &&
                         !(IsLine5Program() ? pConfig->IsUserBlock(int(m_iCurCollectionId))
                                            : pConfig->IsUserCollection(int(m_iCurCollectionId))) &&
                         CBlockDataPseudo::ConvertNativeHeaderToSortHeader(eHeader, eSort);
    if (bServer) {
        if (m_hWnd)
            SetTimer(kTimerServerSort, kTimerMs, nullptr);
        m_ReqBlockSort.m_iSortField = eSort;
        m_bServerSort = 1;
        if (iCol == m_iSortColumn) {
            m_ReqBlockSort.m_bDescSort = !m_ReqBlockSort.m_bDescSort;
        } else {
            m_iSortColumn = iCol;
            m_ReqBlockSort.m_bDescSort = TRUE;
        }
        RequestServerSort();
        if (m_GridCtrl.GetRowCount() > 1)
            m_GridCtrl.EnsureVisible(1, iCol);
        RefreshGrid();
        return;
    }
    // The grid's own header sort stays off (it would sort before telling the view of the
    // click); the view sorts it as that sort would: descending on a new column, reversed on
    // the same one.
    const bool bSame = !m_bServerSort && m_iSortColumn == iCol && m_GridCtrl.GetSortColumn() == iCol;
    const BOOL bAscending = bSame ? !m_GridCtrl.GetSortAscending() : FALSE;
    if (m_iSortColumn != iCol && m_iSortColumn != -1)
        RestoreNaturalOrder(false);
    m_bServerSort = 0;
    s_pSortingView = this;
    m_iSortColumn = iCol;
    m_GridCtrl.SortItems(iCol, bAscending);
    m_GridCtrl.EnsureVisible(0, iCol);
    RefreshGrid();
}

void CIoViewBlockReport::RestoreNaturalOrder(bool bResetTopLeft)
{
    if (!IsCurTabValid())
        return;
    if (m_hWnd)
        KillTimer(kTimerServerSort);
    m_iSortColumn = -1;
    m_bServerSort = 0;
    m_GridCtrl.SetSortColumn(-1);
    m_GridCtrl.SetHeaderSort(FALSE);
    T_BlockReportTab& Tab = m_aTabs[GetCurTab()];
    m_aShowBlockIds.Copy(Tab.m_aBlockIds);
    if (bResetTopLeft) {
        Tab.m_iTopRow = m_GridCtrl.GetFixedRowCount();
        Tab.m_iLeftCol = m_GridCtrl.GetFixedColumnCount();
        m_GridCtrl.DeleteNonFixedRows();
        m_GridCtrl.ResetVirtualOrder();
        m_GridCtrl.SetRowCount(1 + int(m_aShowBlockIds.GetSize()));
        if (m_GridCtrl.IsValid(Tab.m_iTopRow, Tab.m_iLeftCol))
            m_GridCtrl.EnsureTopLeftCell(Tab.m_iTopRow, Tab.m_iLeftCol);
    } else {
        m_GridCtrl.SetRowCount(1 + int(m_aShowBlockIds.GetSize()));
        m_GridCtrl.ResetVirtualOrder();
    }
}

void CIoViewBlockReport::RestoreSavedSort()
{
    if (m_iSavedSortColumn != -1)
        SortByColumn(m_iSavedSortColumn, m_iSavedSortDirection);
}

LRESULT CIoViewBlockReport::OnMsgLoadTabAndSort(WPARAM, LPARAM)
{
    LoadCurTab();
    RestoreSavedSort();
    return 0;
}

bool CIoViewBlockReport::CompareRows(int iRow1, int iRow2)
{
    CIoViewBlockReport* pView = s_pSortingView;
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    if (!pView || !pConfig)
        return false;
    auto blockOf = [&](int iRow) -> CBlockLikeMarket* {
        if (iRow < 1 || iRow > int(pView->m_aShowBlockIds.GetSize()))
            return nullptr;
        return pConfig->FindBlock(int(pView->m_aShowBlockIds[iRow - 1]));
    };
    const CBlockLikeMarket* a = blockOf(iRow1);
    const CBlockLikeMarket* b = blockOf(iRow2);
    if (!a || !b)
        return a != nullptr;  // an existing block before a missing one; two missing ones are equal
    const int eHeader = pView->HeaderOfColumn(pView->m_GridCtrl.GetSortColumn());
    if (IsLine5Program() && eHeader == CBlockDataPseudo::EHRise) {
        // Both in per cent: the figures hold a fraction, the index's rise is a percentage.
        auto riseOf = [pView](const CBlockLikeMarket* p) {
            float f = 0;
            if (p->IsValidLogicBlockData() && CBlockDataPseudo(p->GetLogicBlockData()).GetColValue(CBlockDataPseudo::EHRise, f))
                return f * 100.f;
            const CMerch* pIndex = pView->GetBlockIndexMerch(p->m_blockInfo.m_iBlockId);
            return IndexRisePercent(pIndex ? pIndex->m_pRealtimePrice : nullptr);
        };
        return riseOf(a) < riseOf(b);
    }
    switch (eHeader) {
    case CBlockDataPseudo::EHId: return a->m_blockInfo.m_iBlockId < b->m_blockInfo.m_iBlockId;
    case CBlockDataPseudo::EHName: return CompareBlockNames(a->m_blockInfo.m_StrBlockName, b->m_blockInfo.m_StrBlockName) < 0;
    case CBlockDataPseudo::EHLeadName:
        return CompareBlockNames(a->GetLogicBlockData().m_StrLeadName, b->GetLogicBlockData().m_StrLeadName) < 0;
    default: break;
    }
    auto valueOf = [eHeader](const CBlockLikeMarket* p) {
        float f = 0;
        if (!p->IsValidLogicBlockData() || !CBlockDataPseudo(p->GetLogicBlockData()).GetColValue(eHeader, f))
            return FLT_MIN;
        return f;
    };
    return valueOf(a) < valueOf(b);
}

// ---- links -------------------------------------------------------------------------------------------

void CIoViewBlockReport::LinkSelectedBlock(int iBlockId, bool bReLink)
{
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    if (!HasMainFrame() || !pConfig || !pConfig->FindBlock(iBlockId))
        return;
    CMerch* pMerch = GetBlockIndexMerch(GetSelectedBlockId());
    if (!pMerch)
        pMerch = GetMerchXml();
    if (pMerch)
        LinkMerch(pMerch, bReLink ? this : nullptr);
    if (m_bUpdateReport) {
        ShowBlockInReport(iBlockId);
        if (m_GridCtrl.GetSafeHwnd())
            m_GridCtrl.SetFocus();
    }
}

void CIoViewBlockReport::ShowBlockInReport(int iBlockId)
{
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    CBlockLikeMarket* pBlock = pConfig ? pConfig->FindBlock(iBlockId) : nullptr;
    if (!pBlock || !HasMainFrame())
        return;
    const T_BlockDesc Desc = T_BlockDesc::OfConfigBlock(*pBlock, pConfig->IsUserBlock(iBlockId));
    OpenBlockInReport(Desc);
}

void CIoViewBlockReport::OpenBlockChart()
{
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    const int id = GetSelectedBlockId();
    if (!pConfig || !pConfig->FindBlock(id) || !HasMainFrame())
        return;
    CMerch* pMerch = GetBlockIndexMerch(id);
    if (!pMerch)
        pMerch = GetMerchXml();
    if (pMerch)
        ShowChart(pMerch);
}

void CIoViewBlockReport::OnFromXmlDone()
{
    const int id = GetSelectedBlockId();
    if (m_bUpdateReport && id != CBlockInfo::GetInvalidId())
        ShowBlockInReport(id);
}

int CIoViewBlockReport::OnContainer_ShowLayout(BOOL)
{
    CMainFrame* pMain = CMainFrame::GetGlobal();
    if (!pMain || !pMain->FindFirstIoViewInFrame(pMain->MDIGetActive(), this) || m_aShowBlockIds.IsEmpty() ||
        m_GridCtrl.GetRowCount() <= m_GridCtrl.GetFixedRowCount())
        return 0;
    const CCellRange Range = m_GridCtrl.GetSelectedCellRange();
    const int id = Range.IsValid() ? GetRowBlockId(Range.GetMaxRow()) : CBlockInfo::GetInvalidId();
    if (id != CBlockInfo::GetInvalidId())
        LinkSelectedBlock(id, true);
    return 1;
}

// ---- merchandise ---------------------------------------------------------------------------------

void CIoViewBlockReport::OnVDataMerchChanged(int, const CString&, CMerch* pMerch)
{
    if (pMerch != m_pMerchXml)
        m_pMerchXml = pMerch;
}

CMerch* CIoViewBlockReport::GetMerchXml()
{
    if (const CBlockLikeMarket* pBlock = GetRowBlock(m_GridCtrl.GetSelectedCellRange().GetMinRow())) {
        const CString& StrLead = pBlock->GetLogicBlockData().m_StrLeadName;
        if (pBlock->IsValidLogicBlockData() && !StrLead.IsEmpty())
            if (CMerch* pMerch = pBlock->m_blockInfo.FindMerchByCnName(StrLead))
                return pMerch;
    }
    return CIoViewBase::GetMerchXml();
}

CMerch* CIoViewBlockReport::GetNextMerch(CMerch* pMerch, DWORD dwPrev)
{
    const int iRows = m_GridCtrl.GetRowCount();
    if (!pMerch || iRows <= 1)
        return nullptr;
    int iAnchor = -1;
    for (int r = 1; r < iRows && iAnchor < 0; ++r)
        if (const int id = GetRowBlockId(r); id != CBlockInfo::GetInvalidId() && GetBlockIndexMerch(id) == pMerch)
            iAnchor = r;
    if (iAnchor < 0)
        return nullptr;
    int iTarget = dwPrev ? iAnchor - 1 : iAnchor + 1;
    if (iTarget < 1)
        iTarget = iRows - 1;
    else if (iTarget >= iRows)
        iTarget = 1;
    const int id = GetRowBlockId(iTarget);
    return id != CBlockInfo::GetInvalidId() ? GetBlockIndexMerch(id) : nullptr;
}

bool CIoViewBlockReport::GetMerchArray(CArray<CMerch*, CMerch*>& aMerchs)
{
    aMerchs.RemoveAll();
    for (int r = 1; r < m_GridCtrl.GetRowCount(); ++r)
        if (CMerch* pMerch = GetBlockIndexMerch(GetRowBlockId(r)))
            aMerchs.Add(pMerch);
    return true;
}

void CIoViewBlockReport::OnIoViewActive()
{
    CIoViewBase::OnIoViewActive();
    m_bActive = IsActiveInFrame() ? TRUE : FALSE;
    RequestLastIgnoredReqData();
    SetChildFrameTitle();
    if (m_GridCtrl.GetSafeHwnd())
        m_GridCtrl.SetFocus();
}

void CIoViewBlockReport::SetChildFrameTitle()
{
    const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(this);
    if (auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()); pFrame && pObject)
        pFrame->SetChildFrameTitle(pObject->m_StrShowName);
}

// ---- trading day --------------------------------------------------------------------------------

void CIoViewBlockReport::RefreshTradingDay(bool bRedraw)
{
    // The server time's local date, unless the market names its trading day (kept as the
    // date's 00:00 UTC).
    const time_t tServer = GetServerTime();
    std::tm tmDay{};
    CTime(tServer).GetLocalTm(&tmDay);
    CMerchManager* pManager = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager() : nullptr;
    CMerch* pMerch = nullptr;
    if (pManager && pManager->FindMerch(CString(L"600000"), 1, pMerch) && pMerch) {
        CMarketIOCTimeInfo Info;
        if (pMerch->m_Market.GetRecentTradingDay(CGmtTime(int64_t(tServer)), Info, pMerch)) {
            const time_t tDay = time_t(Info.m_TimeTradingDay.GetTime());
            gmtime_r(&tDay, &tmDay);
        }
    }
    if (tmDay.tm_yday == m_tmTradingDay.tm_yday && tmDay.tm_year == m_tmTradingDay.tm_year && m_tmTradingDay.tm_year != 0)
        return;
    m_tmTradingDay = tmDay;
    if (bRedraw && m_hWnd && !m_rcTitle.IsRectEmpty())
        InvalidateRect(m_rcTitle);
}

// ---- layout element ---------------------------------------------------------------------------------

bool CIoViewBlockReport::FromXml(TiXmlElement* pElement)
{
    if (!pElement || std::strcmp(GetXmlElementValue(), pElement->Value()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || BlockReportWide(pszType) != GetIoViewXmlName())
        return false;
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);
    SetDefaultCellFonts(0);
    m_GridCtrl.SetDefCellHeight(28);
    if (const char* v = pElement->Attribute("CURCLASSID"))
        m_iCurCollectionId = atol(v);
    ReadBlockReportFlag(pElement, "SHOWTAB", m_bShowTab);
    if (const char* v = pElement->Attribute("SORTHEADER"))
        m_iSavedSortColumn = atoi(v);
    if (m_iSavedSortColumn != -1)
        if (const char* v = pElement->Attribute("SORTHEADER_DESC"))
            m_iSavedSortDirection = atoi(v);
    ReadBlockReportFlag(pElement, "SHOWTITLE", m_bShowTitle);
    ReadBlockReportFlag(pElement, "UPDATEKLINE", m_bUpdateKLine);
    ReadBlockReportFlag(pElement, "UPDATETREND", m_bUpdateTrend);
    ReadBlockReportFlag(pElement, "UPDATEREPORT", m_bUpdateReport);
    ReadBlockReportFlag(pElement, "GridDbclick", m_bGridDblClick);
    ReadBlockReportFlag(pElement, "GridClick", m_bGridClick);
    if (const char* v = pElement->Attribute("SHOWGRIDVERTSCROOL"))
        m_bShowVertScroll = atoi(v);
    if (const char* v = pElement->Attribute("BindViewID"))
        SetBindRelativeViewId(BlockReportWide(v));
    if (IsLine5Program()) {
        // Line 5 reloads its blocks on its own message, which then asks for the indexes.
        if (m_hWnd)
            PostMessage(kMsgReloadLine5, 0, 0);
        return true;
    }
    RebuildTabs();
    if (m_hWnd)
        RecalcLayout();
    return true;
}

CString CIoViewBlockReport::ToXml()
{
    TiXmlElement Element(GetXmlElementValue());
    auto set = [&Element](const char* pszName, long lValue) { Element.SetAttribute(pszName, std::to_string(lValue).c_str()); };
    Element.SetAttribute(GetXmlElementAttrIoViewType(), BlockReportUtf8(GetIoViewXmlName()).c_str());
    Element.SetAttribute("BindViewID", BlockReportUtf8(ToBindViewIdString()).c_str());
    set("CURCLASSID", m_iCurCollectionId);
    set("SHOWGRIDVERTSCROOL", m_bShowVertScroll);
    set("SORTHEADER", m_iSortColumn);
    Element.SetAttribute("SORTHEADER_DESC", m_ReqBlockSort.m_bDescSort ? "1" : "-1");
    set("SHOWTITLE", m_bShowTitle);
    set("UPDATEKLINE", m_bUpdateKLine);
    set("UPDATETREND", m_bUpdateTrend);
    set("UPDATEREPORT", m_bUpdateReport);
    set("SHOWTAB", m_bShowTab);
    return FinishIoViewXml(Element);
}

CString CIoViewBlockReport::GetDefaultXML()
{
    return GetDefaultXmlSimple(GetIoViewXmlName());
}
