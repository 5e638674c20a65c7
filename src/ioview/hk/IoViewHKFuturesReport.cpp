// The futures report: search, requests, realtime updates, XML and lifecycle.
#include "ioview/hk/IoViewHKFuturesReport.h"

#include "app/CfmManager.h"
#include "app/FrameState.h"
#include "app/MainFrm.h"
#include "app/PlexarView.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/HotKey.h"
#include "commonlib/ImageUtil.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/blocks/KeyBoardDlg.h"
#include "gdiplus.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/hk/FieldMaskBit.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "stores/ReportHeaderChanged.h"
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Gives null when the main window is missing or is no CMainFrame, so callers test the result
// before using it.
CMainFrame* FuturesMainFrame()
{
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

const UINT kFuturesMenu = 763;

}  // namespace

IMPLEMENT_DYNCREATE(CIoViewHKFuturesReport, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewHKFuturesReport, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_MESSAGE(CIoViewHKFuturesReport::kMsgInitialSearch, &CIoViewHKFuturesReport::OnInitialSearch)
    ON_MESSAGE(CIoViewHKFuturesReport::kMsgGridRClick, &CIoViewHKFuturesReport::OnGridRClick)
    ON_MESSAGE(CIoViewHKFuturesReport::kMsgSearchButton, &CIoViewHKFuturesReport::OnSearchButton)
    ON_MESSAGE(0x600, &CIoViewHKFuturesReport::OnHotKeyChosen)
    ON_MESSAGE(0x642, &CIoViewHKFuturesReport::OnHotKeyRelease)
    ON_MESSAGE(0x700, &CIoViewHKFuturesReport::OnScrollBarMsg)
END_MESSAGE_MAP()

void CIoViewHKFuturesReport::ImageDeleter::operator()(Gdiplus::Image* p) const
{
    // The delete stands in this file because gdiplus.h makes the type complete here; deleting
    // through a mere forward declaration would not run the destructor.
    delete p;
}

// True when the last character is a futures delivery month letter, F for January to Z for
// December. "HSIZ" passes, while "HSI1" and the lower-case "hsiz" do not. The totals use this to
// pick the contracts they add up.
bool IsFuturesMonthCode(const CString& StrCode)
{
    if (StrCode.IsEmpty())
        return false;
    const wchar_t c = StrCode[StrCode.GetLength() - 1];
    // wcschr also finds the terminating null of the letter list, so the extra test on c keeps a
    // null character from counting as a month.
    return std::wcschr(L"FGHJKMNQUVXZ", c) != nullptr && c != 0;
}

CIoViewHKFuturesReport::CIoViewHKFuturesReport() : m_aSpotColumns(gHKFuturesColumns)
{
    m_pImageEdit.reset(ImageFromFile(CSkinManager::Ins()->GetImagePath(ESIPSearch, CString())));
    CReportScheme::Instance()->AddNotify(this);
}

CIoViewHKFuturesReport::~CIoViewHKFuturesReport()
{
    // Pairs with AddNotify in the constructor: the scheme is a singleton that outlives a view, and
    // it must not keep a pointer to a destroyed one.
    CReportScheme::Instance()->DelNotify(this);
}

// ---- search -------------------------------------------------------------------------------------

int CIoViewHKFuturesReport::SearchFutures()
{
    // ClearSearch also empties StrCode and StrLastInput, so it has to run before they are filled
    // below. With no text in the edit the view therefore stays blank and the result is 0.
    ClearSearch();
    const CString StrText = m_Edit.GetTipText();
    if (StrText.IsEmpty())
        return 0;
    m_Search.StrCode = StrText;
    CMerchManager* pManager = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager() : nullptr;
    CArray<CMerch*, CMerch*> aKept;
    if (pManager) {
        for (INT_PTR b = 0; b < pManager->m_BreedListPtr.GetSize(); ++b) {
            CBreed* pBreed = pManager->m_BreedListPtr[b];
            for (INT_PTR k = 0; pBreed && k < pBreed->m_MarketListPtr.GetSize(); ++k) {
                CMarket* pMarket = pBreed->m_MarketListPtr[k];
                if (!pMarket || pMarket->GetReportType() != ERTFuturesForeign)
                    continue;
                for (INT_PTR i = 0; i < pMarket->m_MerchsPtr.GetSize(); ++i) {
                    CMerch* p = pMarket->m_MerchsPtr[i];
                    // The product code is compared without regard to case. The contract kind is
                    // stored as text; an empty or non-numeric one converts to 0 and so leaves the
                    // merchandise out.
                    if (p && p->m_MerchInfo.m_StrProductCode.CompareNoCase(StrText) == 0 &&
                        _wtoi(p->m_MerchInfo.m_StrContractKind) == 4)
                        aKept.Add(p);
                }
            }
        }
    }
    if (!aKept.IsEmpty()) {
        // The spot row comes from the underlying of the first contract found, in market order,
        // because this runs before the sort. It stays null when that contract names no underlying
        // or the manager does not know it.
        const CString& StrUnder = aKept[0]->m_MerchInfo.m_StrUnderlyingCode;
        CMerch* pSpot = nullptr;
        if (!StrUnder.IsEmpty() && pManager && pManager->FindMerch(StrUnder, pSpot))
            m_Search.pSpot = pSpot;
        // The sort is stable, so contracts with equal sort numbers keep their market order: A(2),
        // B(1), C(1) becomes B, C, A.
        std::stable_sort(aKept.GetData(), aKept.GetData() + aKept.GetSize(), [](CMerch* a, CMerch* b) {
            return a->m_MerchInfo.m_iSortNo < b->m_MerchInfo.m_iSortNo;
        });
        m_Search.aContracts.Copy(aKept);
    }
    int iResult = 1;
    // A spot without contracts cannot occur here, since the spot is looked up through a contract.
    // The message thus appears when no contract matched.
    if (!m_Search.pSpot && m_Search.aContracts.IsEmpty()) {
        m_Search.StrMessage = CLanguage::GetInistance().TranslateText(L"IoViewHKFuturesReport_2561_0", L"没有找到商品");
        iResult = 0;
    }
    // Stored even when nothing was found, so ToXml still saves the text and the same search is
    // tried again after loading.
    m_Search.StrLastInput = StrText;
    // Needs the new contract list in place, as the row count is taken from it. The two requests
    // follow: first for contracts that have no price yet, then for the whole list.
    ResetRows();
    RequestSnapshots();
    RequestRealtimeData();
    if (m_hWnd)
        InvalidateRect(m_rcTitle);
    return iResult;
}

int CIoViewHKFuturesReport::SearchProduct(const CString& StrProduct)
{
    // SearchFutures reads its product from the edit, so the text must be set first. It is set even
    // when the edit has no window yet.
    m_Edit.SetTipText(StrProduct);
    if (m_Edit.GetSafeHwnd())
        m_Edit.Invalidate();
    // Called for every product, so that searching another one after HSI switches the caption back.
    SetSpotCaption5(StrProduct.CompareNoCase(L"HSI") == 0);
    return SearchFutures();
}

void CIoViewHKFuturesReport::ClearSearch()
{
    m_Search.aContracts.RemoveAll();
    m_Search.pSpot = nullptr;
    m_Search.StrMessage.Empty();
    m_Search.StrLastInput.Empty();
    m_Search.StrCode.Empty();
    // Flash items are addressed by row, and the rows are about to hold other contracts; the cell
    // cache goes for the same reason.
    m_Flash.ClearItems();
    m_Cache.Clear();
    if (m_Grid.GetSafeHwnd()) {
        // The contract list was emptied above, so this leaves kMinRows blank rows under the
        // header.
        m_Grid.SetRowCount(m_Grid.GetFixedRowCount() + std::max(int(m_Search.aContracts.GetSize()), kMinRows));
        m_Grid.EnsureTopLeftCell(m_Grid.GetFixedRowCount(), m_Grid.GetFixedColumnCount());
    }
    RefreshSpotRow();
    RefreshAll();
}

void CIoViewHKFuturesReport::ResetRows()
{
    // Cells are redrawn on a push only when the cache reports an update, so values from the former
    // rows must not remain in it.
    m_Cache.Clear();
    if (m_Grid.GetSafeHwnd()) {
        // Short lists are padded with blank rows up to kMinRows. A row number can therefore lie
        // past the contract list, which is why RowMerch and UpdateMerchCells check the index.
        m_Grid.SetRowCount(m_Grid.GetFixedRowCount() + std::max(int(m_Search.aContracts.GetSize()), kMinRows));
        m_Grid.Refresh();
    }
    RefreshSpotRow();
    // With the totals at 0, the next push that yields a non-zero sum counts as a change and
    // repaints the spot area.
    m_Search.fTotalVolume = 0;
    m_Search.fTotalHold = 0;
}

void CIoViewHKFuturesReport::RefreshAll()
{
    // Each control is tested for a window because a refresh may come before the controls are
    // created.
    if (m_Grid.GetSafeHwnd())
        m_Grid.Refresh();
    if (m_GridSpot.GetSafeHwnd())
        m_GridSpot.Refresh();
    if (m_Edit.GetSafeHwnd())
        m_Edit.Invalidate();
    for (CXScrollBar* p : {&m_ScrollV, &m_ScrollH})
        if (p->GetSafeHwnd())
            p->Invalidate();
    if (m_hWnd)
        Invalidate();
}

// ---- requests -----------------------------------------------------------------------------------

CMerch* CIoViewHKFuturesReport::GetRelatedMerch(CMerch* pMerch) const
{
    // Finds the underlying of a contract. Null stands for several cases alike: no merchandise, no
    // manager, no underlying code, or a code the manager cannot find.
    if (!pMerch || !m_pAbsCenterManager || !m_pAbsCenterManager->GetMerchManager())
        return nullptr;
    const CString& StrUnder = pMerch->m_MerchInfo.m_StrUnderlyingCode;
    CMerch* p = nullptr;
    if (StrUnder.IsEmpty() || !m_pAbsCenterManager->GetMerchManager()->FindMerch(StrUnder, p))
        return nullptr;
    return p;
}

bool CIoViewHKFuturesReport::HasBasisColumn() const
{
    // Type 122 is the column whose value also depends on the underlying. While it is shown,
    // requests include the underlyings, and a push for an underlying updates this column in its
    // contracts' rows.
    for (INT_PTR i = 0; i < m_aHeads.GetSize(); ++i)
        if (m_aHeads[i].m_eReportHeader == 122)
            return true;
    return false;
}

namespace {

// Appends a merchandise to a realtime request: the first one is the request's own key.
void AddToFuturesRequest(CMmiReqRealtimePrice& req, CMerch* p, int& iCount)
{
    // A null is skipped without being counted, so the first real merchandise still becomes the
    // key. The caller starts iCount at 0 for each new request; after three additions one is the
    // key and two are in m_aMerchMore.
    if (!p)
        return;
    if (iCount == 0) {
        req.m_iMarketId = p->GetMarketId();
        req.m_StrMerchCode = p->GetCode();
    } else {
        req.m_aMerchMore.Add(CMerchKey(p->GetMarketId(), p->GetCode()));
    }
    ++iCount;
}

bool FuturesNeedsFinance(const CMerch* p)
{
    // True when the finance data is absent or present but empty; in both cases the F10 file has to
    // be requested.
    return p && (!p->m_pFinanceData || p->m_pFinanceData->IsEmpty());
}

}  // namespace

void CIoViewHKFuturesReport::RequestRealtimeData()
{
    CArray<CMerch*, CMerch*> aList;
    aList.Copy(m_Search.aContracts);
    if (m_Search.pSpot)
        aList.Add(m_Search.pSpot);
    // The attend list is rebuilt from scratch on each call, so contracts of the previous search
    // drop out of it.
    m_aSmartAttendMerchs.RemoveAll();
    const bool bBasis = HasBasisColumn();
    CMmiReqRealtimePrice req;
    int iCount = 0;
    for (INT_PTR i = 0; i < aList.GetSize(); ++i) {
        CMerch* p = aList[i];
        if (!p)
            continue;
        m_aSmartAttendMerchs.Add(CSmartAttendMerch(p, EDSTPrice));
        AddToFuturesRequest(req, p, iCount);
        if (bBasis)
            AddToFuturesRequest(req, GetRelatedMerch(p), iCount);
        // Asked for again on each call, the refresh timer's included, until the finance data has
        // arrived.
        if (FuturesNeedsFinance(p)) {
            CMmiReqPublicFile file;
            file.m_iMarketId = p->GetMarketId();
            file.m_StrMerchCode = p->GetCode();
            file.m_ePublicFileType = EPFTF10;
            DoRequestViewData(file, 1, 1);
        }
    }
    if (iCount == 0)
        return;
    // Sent once for the whole list, after the loop has collected it. The center manager is told
    // afterwards, when the attend list is complete.
    DoRequestViewData(req, 0, 1);
    if (m_pAbsCenterManager)
        m_pAbsCenterManager->OnAttendChanged();
}

void CIoViewHKFuturesReport::RequestSnapshots()
{
    const bool bBasis = HasBasisColumn();
    CMmiReqRealtimePrice req;
    int iCount = 0;
    for (INT_PTR i = 0; i < m_Search.aContracts.GetSize(); ++i) {
        CMerch* p = m_Search.aContracts[i];
        if (!p)
            continue;
        // Only contracts without any price are asked for, so a repeated search over known
        // contracts may send no price request at all.
        if (!p->m_pRealtimePrice)
            AddToFuturesRequest(req, p, iCount);
        // The underlying is judged on its own: it can lack a price although the contract already
        // has one.
        if (bBasis)
            if (CMerch* pRel = GetRelatedMerch(p); pRel && !pRel->m_pRealtimePrice)
                AddToFuturesRequest(req, pRel, iCount);
        if (FuturesNeedsFinance(p)) {
            CMmiReqPublicFile file;
            file.m_iMarketId = p->GetMarketId();
            file.m_StrMerchCode = p->GetCode();
            file.m_ePublicFileType = EPFTF10;
            DoRequestViewData(file, 1, 1);
        }
    }
    if (iCount > 0)
        DoRequestViewData(req, 1, 1);
}

void CIoViewHKFuturesReport::OnVDataForceUpdate()
{
    InitialGrids(false);
    ResetRows();
    if (m_pMerchXml)
        RequestRealtimeData();
    RefreshAll();
}

// ---- realtime updates ---------------------------------------------------------------------------

void CIoViewHKFuturesReport::UpdateMerchCells(CMerch* pMerch, const T_QuotePushFlag* pFlags)
{
    // A null pFlags means that it is not known which fields changed, so each visible column is
    // then compared through the cache.
    if (!pMerch)
        return;
    const bool bBasis = HasBasisColumn();
    // The spot has a row of its own. The contract rows depend on it only through the basis column,
    // so without that column the work ends here.
    if (pMerch == m_Search.pSpot) {
        RefreshSpotRow();
        if (!bBasis)
            return;
    }
    if (!m_Grid.GetSafeHwnd())
        return;
    const CCellRange range = m_Grid.GetVisibleNonFixedCellRange();
    if (!range.IsValid())
        return;
    const int iFixedCols = m_Grid.GetFixedColumnCount();
    const int iFixedRows = m_Grid.GetFixedRowCount();
    bool bListed = false;
    const DWORD* pMask = pFlags ? pFlags->m_adwFlags : nullptr;
    for (int r = range.GetMinRow(); r <= range.GetMaxRow(); ++r) {
        // The grid may show rows in another order than the data, so the display row is mapped
        // first. With one fixed row, data row 3 is contract 2; padding rows fall outside the list
        // and are skipped.
        const int i = m_Grid.GetDataRowNO(r) - iFixedRows;
        if (i < 0 || i >= int(m_Search.aContracts.GetSize()))
            continue;
        CMerch* pRow = m_Search.aContracts[i];
        if (!pRow)
            continue;
        CMerch* pRel = bBasis ? GetRelatedMerch(pRow) : nullptr;
        if (pMerch != pRow && pMerch != pRel)
            continue;
        if (pMerch == pRow)
            bListed = true;
        // The row matched through its underlying only, so nothing but its basis cell can have
        // changed.
        const bool bOnlyBasis = bBasis && pMerch != pRow;
        const bool bFuture = CReportScheme::IsFuture(GetMerchKind(pRow));
        for (int c = 0; c < int(m_aHeads.GetSize()); ++c) {
            const int t = m_aHeads[c].m_eReportHeader;
            if (t == 0 || (bOnlyBasis && t != 122))
                continue;
            if (pFlags && !IsReportHeaderChanged(CReportScheme::E_ReportHeader(t), bFuture, pFlags))
                continue;
            // Fixed columns stay on screen while the others scroll, and they lie outside the
            // visible non-fixed range, hence the separate test.
            if (c < iFixedCols || (c >= range.GetMinCol() && c <= range.GetMaxCol())) {
                T_CellValue cell;
                cell.row = r;
                cell.col = c;
                GetCellValue(pRow, t, cell);
                // A redraw is queued only when the cache reports an update, so a push that leaves
                // the displayed value alone costs no painting.
                if (m_Cache.Update(pRow, t, cell))
                    m_Grid.DeferRedrawCell(r, c);
            } else {
                // A column scrolled out of sight is not computed. Its cached value is dropped so
                // that it is not compared with an outdated one later.
                m_Cache.Erase(pRow, t);
            }
        }
        // A contract has one row, so the search can stop. An underlying may serve several
        // contracts, so for it the loop goes on.
        if (pMerch == pRow)
            break;
    }
    // The totals add up contracts, so an update that matched rows only as their underlying ends
    // here.
    if (!bListed)
        return;
    // Open interest is bit 14 of this market's push mask besides the gross figure of bit 33.
    if (pMask && !TestFieldMaskBit(pMask, 10) && !TestFieldMaskBit(pMask, 33) && !TestFieldMaskBit(pMask, 14))
        return;
    // Both updates run before the test below. Called inside the || they would be short-circuited,
    // and a changed volume would leave the open interest total outdated.
    const bool bVol = UpdateTotalVolume();
    const bool bHold = UpdateTotalOpenInterest();
    if ((bVol || bHold) && m_hWnd) {
        ++m_iTotalsUpdates;
        InvalidateRect(m_rcSpot);
    }
}

void CIoViewHKFuturesReport::OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType eType)
{
    if (eType != EPFTF10 || !pMerch || !m_Grid.GetSafeHwnd())
        return;
    const CCellRange range = m_Grid.GetVisibleNonFixedCellRange();
    // An invalid range has negative rows, and the test for r >= 0 ends the loop at once in that
    // case.
    for (int r = range.GetMinRow(); r <= range.GetMaxRow() && r >= 0; ++r)
        if (RowMerch(r) == pMerch) {
            m_Grid.DeferRedrawRow(r);
            break;
        }
}

// ---- totals -------------------------------------------------------------------------------------

float CIoViewHKFuturesReport::GetTotalVolume() const
{
    float f = 0;
    // Counts only contracts whose code ends in a month letter and that have a price. With HSIF at
    // 100, HSIG at 50 and HSI1 at 30 the total is 150.
    for (INT_PTR i = 0; i < m_Search.aContracts.GetSize(); ++i)
        if (const CMerch* p = m_Search.aContracts[i]; p && p->m_pRealtimePrice && IsFuturesMonthCode(p->GetCode()))
            f += p->m_pRealtimePrice->m_fVolumeTotal;
    return f;
}

float CIoViewHKFuturesReport::GetTotalOpenInterest() const
{
    float f = 0;
    // The same filter as for the volume, so both totals cover the same contracts.
    for (INT_PTR i = 0; i < m_Search.aContracts.GetSize(); ++i)
        if (const CMerch* p = m_Search.aContracts[i]; p && p->m_pRealtimePrice && IsFuturesMonthCode(p->GetCode()))
            f += p->m_pRealtimePrice->m_fHoldTotal;
    return f;
}

bool CIoViewHKFuturesReport::UpdateTotalVolume()
{
    const float f = GetTotalVolume();
    // Exact comparison of floats is enough here: adding unchanged values in the same order gives
    // the same sum again.
    if (f == m_Search.fTotalVolume)
        return false;
    m_Search.fTotalVolume = f;
    return true;
}

bool CIoViewHKFuturesReport::UpdateTotalOpenInterest()
{
    const float f = GetTotalOpenInterest();
    if (f == m_Search.fTotalHold)
        return false;
    m_Search.fTotalHold = f;
    return true;
}

// ---- merchandise, keys and menus ----------------------------------------------------------------

void CIoViewHKFuturesReport::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    // Only remembers the merchandise for the base view and for ToXml. The contract list does not
    // follow it, as no search is started here.
    if (pMerch == m_pMerchXml)
        return;
    m_pMerchXml = pMerch;
    m_iMarketIdXml = iMarketId;
    m_StrMerchCodeXml = StrMerchCode;
}

void CIoViewHKFuturesReport::OnVDataGridHeaderChanged(E_ReportType eReportType)
{
    if (int(eReportType) == m_iReportType)
        LoadColumns();
}

void CIoViewHKFuturesReport::OnReportSchemeChanged(int iReportType, int)
{
    if (iReportType == m_iReportType)
        LoadColumns();
}

CMerch* CIoViewHKFuturesReport::RowMerch(int iDisplayRow) const
{
    if (!m_Grid.GetSafeHwnd())
        return nullptr;
    // Header rows give a negative index and padding rows one past the list, and both return null.
    // With one fixed row and three contracts, data row 0 gives -1 and data row 4 gives 3.
    const int i = m_Grid.GetDataRowNO(iDisplayRow) - m_Grid.GetFixedRowCount();
    return i >= 0 && i < int(m_Search.aContracts.GetSize()) ? m_Search.aContracts[i] : nullptr;
}

CMerch* CIoViewHKFuturesReport::GetMerchXml()
{
    // The selected contract takes precedence. Without a selection, or with a blank row selected,
    // the base view's merchandise is returned.
    if (m_Grid.GetSafeHwnd()) {
        const CCellRange sel = m_Grid.GetSelectedCellRange();
        if (sel.IsValid())
            if (CMerch* p = RowMerch(sel.GetMinRow()))
                return p;
    }
    return CIoViewBase::GetMerchXml();
}

void CIoViewHKFuturesReport::OpenMerch(CMerch* pMerch)
{
    CMainFrame* pMain = FuturesMainFrame();
    // A null merchandise is accepted and does nothing; TestKeyDown relies on this when a padding
    // row is selected.
    if (!pMerch || !pMain)
        return;
    pMain->OnViewMerchChanged(this, pMerch);
    if (auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame())) {
        pMain->MDIActivate(pFrame);
        // The page view around this one becomes the frame's active view.
        for (CWnd* p = GetParent(); p; p = p->GetParent())
            if (auto* pView = DYNAMIC_DOWNCAST(CPlexarView, p)) {
                pFrame->SetActiveView(pView, TRUE);
                break;
            }
    }
}

BOOL CIoViewHKFuturesReport::TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // 13 is Enter. Flags 28 is the scan code of the main key, and 284 is the same plus the
    // extended bit 256, the one on the numeric pad. A held key sets the previous-state bit as
    // well, so its repeats match neither value.
    if (!m_hWnd || !IsWindowVisible() || nChar != 13 || nRepCnt != 1 || (nFlags != 28 && nFlags != 284))
        return FALSE;
    if (!m_Grid.GetSafeHwnd())
        return FALSE;
    const CCellRange sel = m_Grid.GetSelectedCellRange();
    const int r = sel.GetMinRow();
    if (!sel.IsValid() || r < m_Grid.GetFixedRowCount() || r >= m_Grid.GetRowCount())
        return FALSE;
    OpenMerch(RowMerch(r));
    // The key counts as handled even when the selected row is blank and nothing was opened.
    return TRUE;
}

LRESULT CIoViewHKFuturesReport::OnHotKeyChosen(WPARAM wParam, LPARAM)
{
    CMerch* pMerch = TakeSpiritMerch(wParam);
    if (!pMerch)
        return 0;
    const CString StrProduct = pMerch->m_MerchInfo.m_StrProductCode;
    if (StrProduct.IsEmpty())
        return 0;
    SearchProduct(StrProduct);
    // The frame hears of the new merchandise only when its product has contracts; otherwise the
    // rest of the page keeps what it shows.
    if (!m_Search.aContracts.IsEmpty())
        if (CMainFrame* pMain = FuturesMainFrame())
            pMain->OnViewMerchChanged(this, pMerch);
    return 1;
}

void CIoViewHKFuturesReport::ReleaseHotKeyTarget()
{
    // Deactivation, the release message and destruction all come here. The flag makes sure that
    // one registration is released once, whichever comes first.
    if (m_bHotKeyTarget) {
        RegisterHotKeyTarget(0, E_HotKeyType(6));
        m_bHotKeyTarget = false;
    }
}

LRESULT CIoViewHKFuturesReport::OnHotKeyRelease(WPARAM, LPARAM)
{
    ReleaseHotKeyTarget();
    return 1;
}

LRESULT CIoViewHKFuturesReport::OnSearchButton(WPARAM, LPARAM)
{
    DisplayKeyboardDlg(m_rcEdit);
    return 0;
}

void CIoViewHKFuturesReport::OnIoViewActive()
{
    CIoViewBase::OnIoViewActive();
    // The base call may run for a view that is not the active one in its frame; only the active
    // one takes the hot keys.
    if (IsActiveInFrame()) {
        RegisterHotKeyTarget(1, E_HotKeyType(0));
        m_bHotKeyTarget = true;
    }
    if (m_hWnd)
        Invalidate();
}

void CIoViewHKFuturesReport::OnIoViewDeactive()
{
    CIoViewBase::OnIoViewDeactive();
    ReleaseHotKeyTarget();
    if (m_hWnd)
        Invalidate();
}

BOOL CIoViewHKFuturesReport::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F7) {
        if (CMainFrame* pMain = FuturesMainFrame())
            pMain->ToggleViewZoom(nullptr);
        return TRUE;
    }
    // Caught before dispatch, so a right click on the grids, the edit or a scroll bar opens the
    // same menu. Returning TRUE keeps the message from reaching the clicked window.
    if (pMsg->message == WM_RBUTTONDOWN && m_hWnd && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
        ShowContextMenu();
        return TRUE;
    }
    return CIoViewBase::PreTranslateMessage(pMsg);
}

void CIoViewHKFuturesReport::ShowContextMenu()
{
    CNewMenu Menu;
    if (!Menu.LoadMenu(kFuturesMenu))
        return;
    LoadCommonMenuImages(Menu);
    CNewMenu* pPopup = DYNAMIC_DOWNCAST(CNewMenu, Menu.GetSubMenu(0));
    if (!pPopup)
        return;
    // The insert item is found by its caption, so this translation must equal the text in the
    // menu. If they differ, its submenu is simply not filled.
    const CString StrInsert = CLanguage::GetInistance().TranslateText(L"IoViewTimeSale_710_0", L"插入内容");
    for (int i = 0; i < int(pPopup->GetMenuItemCount()); ++i) {
        CString StrItem;
        pPopup->GetMenuString(i, StrItem, MF_BYPOSITION);
        if (StrItem == StrInsert) {
            if (CMenu* pInsert = pPopup->GetSubMenu(i))
                AppendIoViewsMenu(pInsert, IsLockedSplit());
            break;
        }
    }
    if (auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame())) {
        if (pFrame->IsLockedSplit())
            pFrame->RemoveMenuItemsByName(pPopup, std::vector<CString>());
        if (!CCfmManager::Instance().IsActiveCfmUserOnly())
            pFrame->RemoveCopyPasteMenuItems(pPopup);
    }
    CPoint pt;
    ::GetCursorPos(&pt);
    CWnd* pMain = AfxGetMainWnd();
    // 0x40 is TPM_VERTICAL. As TPM_RETURNCMD is not set, the chosen command goes as a message to
    // the owner, the main window or else this view.
    pPopup->TrackPopupMenu(0x40, pt.x, pt.y, pMain ? pMain : this);
    Menu.DestroyMenu();
}

// ---- XML ----------------------------------------------------------------------------------------

bool CIoViewHKFuturesReport::FromXml(TiXmlElement* pElement)
{
    // Fonts and colours are applied before the element is checked, so they take effect even when
    // the function then returns false.
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);
    if (m_Grid.GetSafeHwnd())
        m_Grid.AutoSizeRows();
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || CString(Utf8ToUnicode(pszType).c_str()) != GetIoViewXmlName())
        return false;
    // Only stores the text; the search itself runs in OnInitialSearch. StrLastInput is set too, so
    // saving before that search does not lose it.
    if (const char* pszInput = pElement->Attribute("lastInput")) {
        m_Search.StrCode = CString(Utf8ToUnicode(pszInput).c_str());
        m_Search.StrLastInput = m_Search.StrCode;
    }
    if (const char* pszWidths = pElement->Attribute("widths")) {
        const CString StrWidths(Utf8ToUnicode(pszWidths).c_str());
        if (!StrWidths.IsEmpty()) {
            m_aSavedWidths.RemoveAll();
            int iStart = 0;
            // Splits at the commas. "80,60," gives 80 and 60, "80,60" gives the same, and "80,,60"
            // gives 80, 0, 60, so an empty piece keeps the later widths at their columns.
            while (iStart <= StrWidths.GetLength()) {
                int iComma = StrWidths.Find(L',', iStart);
                if (iComma < 0)
                    iComma = StrWidths.GetLength();
                const CString StrPiece = StrWidths.Mid(iStart, iComma - iStart);
                // The list ends with a comma: nothing after the last one.
                if (iComma == StrWidths.GetLength() && StrPiece.IsEmpty())
                    break;
                m_aSavedWidths.Add(long(_wtoi(StrPiece)));
                iStart = iComma + 1;
            }
        }
        if (m_Grid.GetSafeHwnd())
            for (int c = 0; c < int(m_aSavedWidths.GetSize()) && c < m_Grid.GetColumnCount(); ++c)
                m_Grid.SetColumnWidth(c, int(m_aSavedWidths[c]));
    }
    return true;
}

CString CIoViewHKFuturesReport::ToXml()
{
    // Saving the view also stores its widths in the shared report scheme. Columns of width 0 are
    // passed over, so the width kept there is not overwritten.
    if (m_Grid.GetSafeHwnd() && m_Grid.GetRowCount() > 0 && m_Grid.GetColumnCount() > 0)
        for (int c = 0; c < m_Grid.GetColumnCount(); ++c)
            if (const int w = m_Grid.GetColumnWidth(c); w > 0)
                CReportScheme::Instance()->SaveColumnWidth(m_iReportType, c, w);
    TiXmlElement Element(GetXmlElementValue());
    Element.SetAttribute(GetXmlElementAttrIoViewType(), UnicodeToUtf8(GetIoViewXmlName().GetString()).c_str());
    Element.SetAttribute(GetXmlElementAttrMerchCode(),
                         UnicodeToUtf8((m_pMerchXml ? m_pMerchXml->GetCode() : CString()).GetString()).c_str());
    Element.SetAttribute(GetXmlElementAttrMarketId(), m_pMerchXml ? m_pMerchXml->GetMarketId() : m_iMarketIdXml);
    if (!m_Search.StrLastInput.IsEmpty())
        Element.SetAttribute("lastInput", UnicodeToUtf8(m_Search.StrLastInput.GetString()).c_str());
    CString StrWidths;
    // Here zero widths are written too, because the position in the list is the column number.
    if (m_Grid.GetSafeHwnd())
        for (int c = 0; c < m_Grid.GetColumnCount(); ++c)
            StrWidths.AppendFormat(L"%d,", m_Grid.GetColumnWidth(c));
    Element.SetAttribute("widths", UnicodeToUtf8(StrWidths.GetString()).c_str());
    return FinishIoViewXml(Element);
}

// ---- lifecycle ----------------------------------------------------------------------------------

LRESULT CIoViewHKFuturesReport::OnInitialSearch(WPARAM, LPARAM)
{
    if (m_Search.StrCode.IsEmpty()) {
        ResetRows();
        return 0;
    }
    // The text must reach the edit now: SearchFutures begins by clearing StrCode and then reads
    // the edit.
    m_Edit.SetTipText(m_Search.StrCode);
    if (m_Search.StrCode.CompareNoCase(L"HSI") == 0)
        SetSpotCaption5(true);
    SearchFutures();
    return 0;
}

void CIoViewHKFuturesReport::OnDestroy()
{
    // Released while the window still exists, so the hot keys do not stay directed at a destroyed
    // one.
    ReleaseHotKeyTarget();
    CIoViewBase::OnDestroy();
}

void CIoViewHKFuturesReport::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerRefresh) {
        CArray<CMerch*, CMerch*> aList;
        aList.Copy(m_Search.aContracts);
        if (m_Search.pSpot)
            aList.Add(m_Search.pSpot);
        // The periodic request is left out when the list is empty or the trade-time check fails.
        if (!aList.IsEmpty() && IsNowInTradeTimes(aList, 1))
            RequestRealtimeData();
    } else if (nIDEvent == kTimerScroll) {
        // Makes the scroll timer fire once; OnScrollBarMsg starts it again with the next
        // scrolling.
        KillTimer(kTimerScroll);
        RequestRealtimeData();
    } else if (nIDEvent == kTimerFlash) {
        m_Flash.Step([this](int iType, int iRow) {
            for (int c = 0; c < int(m_aHeads.GetSize()); ++c)
                if (m_aHeads[c].m_eReportHeader == iType) {
                    // The grid may have fewer rows than when the flash began, so the row is
                    // checked before drawing.
                    if (m_Grid.GetSafeHwnd() && iRow < m_Grid.GetRowCount())
                        m_Grid.DeferRedrawCell(iRow, c);
                    break;
                }
        });
    }
    CIoViewBase::OnTimer(nIDEvent);
}

LRESULT CIoViewHKFuturesReport::OnScrollBarMsg(WPARAM wParam, LPARAM)
{
    // Only the vertical bar counts. Each message restarts the 50 ms timer, so messages at 0, 20
    // and 40 ms lead to a single request at about 90 ms, once scrolling rests.
    if (reinterpret_cast<HWND>(wParam) == m_ScrollV.GetSafeHwnd()) {
        KillTimer(kTimerScroll);
        SetTimer(kTimerScroll, 50, nullptr);
    }
    return 1;
}

bool CIoViewHKFuturesReport::UiNotifyUpdate()
{
    TranslateSpotCaptions();
    InitialGrids(false);
    ResetRows();
    RefreshAll();
    return true;
}

void CIoViewHKFuturesReport::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    const int iKind = int(eUpdate);
    // Kind 0 renews fonts and layout, kind 1 rebuilds grids and rows, and kind 2 does both and
    // reloads images and colours. Other kinds get only the base handling. Fonts come before the
    // layout and the row heights, which are to be measured with the new ones.
    if (iKind == 0) {
        RebuildEditFont();
        ApplyGridFonts();
        RecalcLayout();
        if (m_Grid.GetSafeHwnd())
            m_Grid.AutoSizeRows();
        if (m_hWnd)
            Invalidate();
    } else if (iKind == 1) {
        InitialGrids(false);
        ResetRows();
        RefreshAll();
    } else if (iKind == 2) {
        RebuildEditFont();
        if (m_Edit.GetSafeHwnd()) {
            // The view owns the image and hands the edit a plain pointer. The reset deletes the
            // former image, so SetImage must follow before the edit paints again.
            m_pImageEdit.reset(ImageFromFile(CSkinManager::Ins()->GetImagePath(ESIPSearch, CString())));
            m_Edit.SetImage(m_pImageEdit.get(), TRUE);
            m_Edit.SetBkColor(CSkinManager::Ins()->GetOneColor(47));
        }
        ApplyGridFonts();
        for (CXScrollBar* p : {&m_ScrollV, &m_ScrollH, &m_ScrollSpot})
            if (p->GetSafeHwnd()) {
                p->InitResurceId(false);
                p->Invalidate();
            }
        RecalcLayout();
        if (m_Grid.GetSafeHwnd())
            m_Grid.AutoSizeRows();
        InitialGrids(false);
        ResetRows();
        RefreshAll();
    }
}
