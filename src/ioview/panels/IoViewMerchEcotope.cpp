/*
 * Shows the merchandise related to the current one as a small grid of links: warrants, bull/bear
 * contracts and options of a stock, options of an index, the underlying of a warrant or option. A
 * new merchandise or a data answer goes through RecomputeContent, which fills the members, and
 * then RebuildGrid, which draws from those members alone, so the order matters. Each link cell
 * carries an action number that OnCellClicked turns into a tab or chart. When a warrant's
 * underlying arrives, every view of the same cell is switched to it. m_pMerchXml is the
 * merchandise all of this refers to.
 */
#include "ioview/panels/IoViewMerchEcotope.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/HotKey.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/GridCtrl.h"
#include "ctrlpack/GridCellBase.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/hk/IoViewCBBCReport.h"
#include "ioview/hk/IoViewMainWarrantsReport.h"
#include "ioview/options/IoViewOptionsReport.h"
#include "plotcore/MemDCEx.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/UtilTool.h"

#include "atltime.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <vector>

IMPLEMENT_DYNCREATE(CIoViewMerchEcotope, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewMerchEcotope, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

constexpr UINT kEcoLinkFormat = 0x824;   // left, vertically centred, single line, no prefix
constexpr UINT kEcoDefaultFormat = 0x826;
constexpr int kEcoLinkColor = 55;        // the skin's link colour
// Both markets hold merchandise of the kind ERTWarrantHk, so only the market id tells the two link
// lists apart.
constexpr int kEcoWarrantMarket = 2003;
constexpr int kEcoBullBearMarket = 2004;

}  // namespace

CIoViewMerchEcotope::CIoViewMerchEcotope() = default;
CIoViewMerchEcotope::~CIoViewMerchEcotope() = default;

// ---- content ----------------------------------------------------------------------------------

const T_OptionSeries* CIoViewMerchEcotope::FindOptionSeries(const std::map<CString, T_OptionSeries>& aTable,
                                                           const CString& StrKey)
{
    // An empty key ends here, otherwise it would match a series whose name is empty.
    if (StrKey.IsEmpty())
        return nullptr;
    // The match is on the series' name without regard to case, not on the map's key, hence the
    // walk through the table. The pointer returned points into aTable and is valid only as long as
    // that table lives; RecomputeContent's table is a local.
    for (const auto& Entry : aTable)
        if (Entry.second.m_StrName.CompareNoCase(StrKey) == 0)
            return &Entry.second;
    return nullptr;
}

CString CIoViewMerchEcotope::FindOptionText(const std::map<CString, T_OptionSeries>& aTable, const CString& StrKey,
                                            int iToday)
{
    const T_OptionSeries* pSeries = FindOptionSeries(aTable, StrKey);
    if (!pSeries || pSeries->m_aMonths.empty())
        return CString();
    // The first day of today's month: 20240517 / 100 * 100 + 1 gives 20240501. A month dated
    // 20240515 therefore still counts as current on the 17th, while 20240430 is passed over.
    const int iRefer = iToday / 100 * 100 + 1;
    // The last month is the fallback when all of them lie before the current one. The loop stops
    // at the first match, which is the nearest month only while m_aMonths is in ascending date
    // order.
    const T_OptionSeriesMonth* pMonth = &pSeries->m_aMonths.back();
    for (const T_OptionSeriesMonth& m : pSeries->m_aMonths)
        if (m.m_iDate >= iRefer) {
            pMonth = &m;
            break;
        }
    return pSeries->m_StrName + pMonth->m_StrLabel;
}

int CIoViewMerchEcotope::GetToday() const
{
    // The server's clock decides the day when there is a centre manager, the local clock
    // otherwise. The result is packed as year, month, day, so 17 May 2024 is 20240517 and plain
    // comparison orders dates.
    const CTime t(m_pAbsCenterManager ? m_pAbsCenterManager->GetServerTime().GetTime() : CTime::GetCurrentTime().GetTime());
    return t.GetYear() * 10000 + t.GetMonth() * 100 + t.GetDay();
}

// Derives the kind, the two link sets and the option text from m_pMerchXml. The old values go
// first, so a null merchandise or an unhandled kind leaves EKNone with nothing to list.
// m_pUnderlying is not cleared here: after the cell has turned to the underlying, GetNextMerch
// still puts it at the head of its list.
void CIoViewMerchEcotope::RecomputeContent()
{
    m_iKind = EKNone;
    m_aWarrants.clear();
    m_aBullBears.clear();
    m_StrOptionText.Empty();
    CMerch* pMerch = m_pMerchXml;
    if (!pMerch)
        return;
    COptionSeriesMap aTable;
    // Fetches the option table on first use, so kinds that show no options, such as a warrant,
    // never ask for it.
    auto optionTable = [&]() -> const COptionSeriesMap& {
        if (aTable.empty() && m_pAbsCenterManager)
            m_pAbsCenterManager->GetOptionSeries(aTable);
        return aTable;
    };
    switch (GetMerchKind(pMerch)) {
    case ERTStockHk:
        m_iKind = EKStock;
        for (INT_PTR i = 0; i < pMerch->m_aLinkMerchs.GetSize(); ++i) {
            CMerch* p = pMerch->m_aLinkMerchs[i];
            if (!p || GetMerchKind(p) != ERTWarrantHk)
                continue;
            // Linked merchandise of any other market is left out. The sets also drop a merchandise
            // that is linked twice, which keeps the counts shown in the links right.
            if (p->GetMarketId() == kEcoWarrantMarket)
                m_aWarrants.insert(p);
            else if (p->GetMarketId() == kEcoBullBearMarket)
                m_aBullBears.insert(p);
        }
        m_StrOptionText = FindOptionText(optionTable(), pMerch->m_MerchInfo.m_StrOptionKey, GetToday());
        break;
    case ERTExp:
        m_iKind = EKIndex;
        m_StrOptionText = FindOptionText(optionTable(), pMerch->m_MerchInfo.m_StrOptionKey, GetToday());
        break;
    case ERTOptionCn:
        m_iKind = EKOption;
        if (const T_OptionSeries* pSeries = FindOptionSeries(optionTable(), pMerch->m_MerchInfo.m_StrOptionKey))
            if (CMerchManager* pMerchs = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager() : nullptr) {
                // The series names its underlying by code and market id; the link is set only when
                // the lookup both succeeds and yields a pointer.
                CMerch* pUnder = nullptr;
                if (pMerchs->FindMerch(pSeries->m_StrCode, pSeries->m_iMarketId, pUnder) && pUnder)
                    m_pUnderlying = pUnder;
            }
        break;
    case ERTWarrantHk:
        m_iKind = EKWarrant;  // the underlying comes with the origin-merchandise answer
        break;
    default:
        break;
    }
}

int CIoViewMerchEcotope::GetShowHeight() const
{
    // 60 holds the two rows of 28 pixels from RebuildGrid plus the 4 pixels OnSize takes off the
    // height. A stock or index with nothing to list gets 0; every other kind gets 30, even before
    // its underlying is known.
    if (m_iKind == EKStock)
        return (!m_aWarrants.empty() || !m_aBullBears.empty() || !m_StrOptionText.IsEmpty()) ? 60 : 0;
    if (m_iKind == EKIndex)
        return m_StrOptionText.IsEmpty() ? 0 : 30;
    return 30;
}

void CIoViewMerchEcotope::SetCaption(int iRow, int iCol, const CString& StrText)
{
    if (CGridCellBase* pCell = m_pGrid->GetCell(iRow, iCol)) {
        pCell->SetText(LgConvertTS(StrText));
        pCell->SetTextClr(GetIoViewColor(E_SysColor(1)));
        pCell->SetFormat(kEcoLinkFormat);
        // OnCellClicked has no case for EACaption, so a click on a caption does nothing.
        pCell->SetData(LPARAM(EACaption));
    }
}

void CIoViewMerchEcotope::SetLink(int iRow, int iCol, const CString& StrText, int iAction)
{
    if (CGridCellBase* pCell = m_pGrid->GetCell(iRow, iCol)) {
        pCell->SetText(LgConvertTS(StrText));
        pCell->SetTextClr(CSkinManager::Ins()->GetOneColor(kEcoLinkColor));
        pCell->SetFormat(kEcoLinkFormat);
        // The action is kept in the cell itself, so OnCellClicked needs no knowledge of which row
        // or column holds which link.
        pCell->SetData(LPARAM(iAction));
    }
}

// Builds the whole grid anew from the computed members. Before OnCreate there is no grid and the
// call returns at once; the members keep their content and OnCreate's own call shows it.
void CIoViewMerchEcotope::RebuildGrid()
{
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    m_pGrid->DeleteAllItems();
    m_pGrid->SetGridBkColor(GetIoViewColor(E_SysColor(0)));
    if (CGridCellBase* pCell = m_pGrid->GetDefaultCell(FALSE, FALSE))
        pCell->SetBackClr(GetIoViewColor(E_SysColor(0)));
    int iRows = 0, iCols = 0;
    if (m_iKind == EKStock)
        iRows = 2, iCols = 3;
    else if (m_iKind != EKNone)
        iRows = 1, iCols = 2;
    m_pGrid->SetColumnCount(iCols);
    m_pGrid->SetRowCount(iRows);
    CString Str;
    switch (m_iKind) {
    case EKStock:
        SetCaption(0, 0, L"相关窝轮");
        // One non-empty set is enough to show both links, so a stock with 3 warrants and no
        // bull/bear contracts reads 认股证(3) and 牛熊证(0).
        if (!m_aWarrants.empty() || !m_aBullBears.empty()) {
            Str.Format(L"认股证(%d)", int(m_aWarrants.size()));
            SetLink(0, 1, Str, EAWarrants);
            Str.Format(L"牛熊证(%d)", int(m_aBullBears.size()));
            SetLink(0, 2, Str, EABullBear);
        }
        SetCaption(1, 0, L"相关期权");
        if (!m_StrOptionText.IsEmpty())
            SetLink(1, 1, m_StrOptionText, EAOptions);
        break;
    case EKIndex:
        SetCaption(0, 0, L"相关期权");
        if (!m_StrOptionText.IsEmpty())
            SetLink(0, 1, m_StrOptionText, EAOptions);
        break;
    case EKWarrant:
    case EKOption:
        SetCaption(0, 0, L"相关正股");
        if (m_pUnderlying) {
            Str.Format(L"%s (%s)", static_cast<LPCWSTR>(CUtilTool::GetMerchNameUseLanguage(m_pUnderlying)),
                       static_cast<LPCWSTR>(m_pUnderlying->GetCode()));
            SetLink(0, 1, Str, EAUnderlying);
        }
        break;
    default:
        break;
    }
    if (iRows > 0) {
        CRect rc;
        m_pGrid->GetClientRect(&rc);
        for (int r = 0; r < iRows; ++r)
            m_pGrid->SetRowHeight(r, 28);
        // The widths are only starting values: ExpandLastColumn then gives the last column the
        // space that remains.
        for (int c = 0; c < iCols; ++c)
            m_pGrid->SetColumnWidth(c, c == 0 ? 80 : 110);
        m_pGrid->ExpandLastColumn();
    }
}

// ---- data -----------------------------------------------------------------------------------------

void CIoViewMerchEcotope::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    (void)iMarketId, (void)StrMerchCode;
    // The same merchandise again, or null, leaves content and grid alone, but the data is still
    // requested below.
    if (pMerch && pMerch != m_pMerchXml) {
        m_pMerchXml = pMerch;
        RecomputeContent();
        RebuildGrid();
    }
    RequestViewData();
}

void CIoViewMerchEcotope::RequestViewData()
{
    CMerch* pMerch = m_pMerchXml;
    if (!pMerch)
        return;
    // Only these two kinds depend on an answer: a stock for its linked merchandise, a warrant for
    // its underlying. Index and option content comes from the option table and is complete after
    // RecomputeContent.
    const E_ReportType eType = GetMerchKind(pMerch);
    if (eType == ERTStockHk) {
        CMmiReqLinkMerch Req;
        Req.m_iMarketId = pMerch->GetMarketId();
        Req.m_StrMerchCode = pMerch->GetCode();
        DoRequestViewData(Req, TRUE, TRUE);
    } else if (eType == ERTWarrantHk) {
        CMmiReqOriginMerchByWarrant Req;
        Req.m_iMarketId = pMerch->GetMarketId();
        Req.m_StrMerchCode = pMerch->GetCode();
        DoRequestViewData(Req, TRUE, TRUE);
    }
}

void CIoViewMerchEcotope::OnVDataLinkMerchUpdate(CMerch* pMerch)
{
    // An answer for a merchandise the view has since left is ignored. Otherwise the content is
    // computed again, because m_aLinkMerchs may have been empty when the merchandise was set.
    if (!pMerch || pMerch != m_pMerchXml)
        return;
    RecomputeContent();
    RebuildGrid();
    if (m_pGrid && m_pGrid->GetSafeHwnd())
        m_pGrid->Refresh();
}

// Takes the underlying of the warrant shown and turns the cell to it. That normally changes this
// view's own merchandise and kind too, so the rebuild afterwards may draw a stock's rows. With a
// null pOrigin nothing moves and the rebuild leaves just the caption.
void CIoViewMerchEcotope::OnVDataOriginMerchByWarrant(CMerch* pOrigin, CMerch* pWarrant)
{
    if (!pWarrant || pWarrant != m_pMerchXml || m_iKind != EKWarrant)
        return;
    m_pUnderlying = pOrigin;
    MoveSiblingsToUnderlying();
    RebuildGrid();
    if (m_pGrid && m_pGrid->GetSafeHwnd())
        m_pGrid->Refresh();
}

// Two views belong to the same cell when their parents have the same parent. This view is in the
// result as well if aAll contains it; without a grandparent window the result is empty.
std::vector<CIoViewBase*> CIoViewMerchEcotope::CellViews(const std::vector<CIoViewBase*>& aAll) const
{
    std::vector<CIoViewBase*> aViews;
    const CWnd* pParent = GetParent();
    const CWnd* pCell = pParent ? pParent->GetParent() : nullptr;
    if (!pCell)
        return aViews;
    for (CIoViewBase* p : aAll) {
        const CWnd* pp = p ? p->GetParent() : nullptr;
        if (pp && pp->GetParent() == pCell)
            aViews.push_back(p);
    }
    return aViews;
}

void CIoViewMerchEcotope::MoveSiblingsToUnderlying()
{
    if ((m_iKind != EKWarrant && m_iKind != EKOption) || !m_pUnderlying)
        return;
    // A local copy keeps the target fixed while the loop runs, since this view is among those
    // called and its RecomputeContent can assign m_pUnderlying. The list of views is likewise
    // complete before the first call.
    CMerch* pUnder = m_pUnderlying;
    std::vector<CIoViewBase*> aAll;
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        for (INT_PTR i = 0; i < pMain->m_aIoViews.GetSize(); ++i)
            aAll.push_back(pMain->m_aIoViews[i]);
    // The whole cell, this view too, turns to the underlying.
    for (CIoViewBase* p : CellViews(aAll))
        p->OnVDataMerchChanged(pUnder->GetMarketId(), pUnder->GetCode(), pUnder);
}

// Steps through the underlying, then the warrants, then the bull/bear contracts; a non-zero dwPrev
// goes backwards. The ends do not wrap: in a list of three, going back from index 0 returns 0 and
// going on from index 2 returns 2. A merchandise that is not in the list gives null.
CMerch* CIoViewMerchEcotope::GetNextMerch(CMerch* pMerch, DWORD dwPrev)
{
    std::vector<CMerch*> aList;
    if (m_pUnderlying)
        aList.push_back(m_pUnderlying);
    aList.insert(aList.end(), m_aWarrants.begin(), m_aWarrants.end());
    aList.insert(aList.end(), m_aBullBears.begin(), m_aBullBears.end());
    for (size_t i = 0; i < aList.size(); ++i) {
        if (aList[i] != pMerch)
            continue;
        if (dwPrev)
            return aList[i == 0 ? 0 : i - 1];
        return aList[i + 1 < aList.size() ? i + 1 : i];
    }
    return nullptr;
}

// ---- clicks ---------------------------------------------------------------------------------------

void CIoViewMerchEcotope::OnCellClicked(int iRow, int iCol)
{
    if (!m_pGrid || iRow < 0 || iCol < 0 || iRow >= m_pGrid->GetRowCount() || iCol >= m_pGrid->GetColumnCount())
        return;
    CGridCellBase* pCell = m_pGrid->GetCell(iRow, iCol);
    if (!pCell)
        return;
    CMainFrame* pMain = CMainFrame::GetGlobal();
    CMerch* pMerch = m_pMerchXml;
    if (!pMain)
        return;
    // Brings the tab to the front and looks for the view of the given type in that tab's frame.
    // DYNAMIC_DOWNCAST turns both null and a view of another class into null, so the callers need
    // one test.
    auto targetOf = [&](const wchar_t* pszTab, int iViewType) -> CIoViewBase* {
        CIoViewBase* pContainer = pMain->ShowHangQingTab(pszTab);
        if (!pContainer)
            return nullptr;
        return pMain->FindIoViewInFrame(iViewType, DYNAMIC_DOWNCAST(CMDIChildWnd, pContainer->GetParentFrame()));
    };
    switch (int(pCell->GetData())) {
    case EAWarrants:
        if (auto* p = DYNAMIC_DOWNCAST(CIoViewMainWarrantsReport, targetOf(L"rgz", 33387)))
            p->RequestReportFrom(pMerch);
        break;
    case EABullBear:
        if (auto* p = DYNAMIC_DOWNCAST(CIoViewCBBCReport, targetOf(L"nxz", 33426)))
            p->RequestLinkedContracts(pMerch);
        break;
    case EAOptions:
        if (auto* p = DYNAMIC_DOWNCAST(CIoViewOptionsReport, targetOf(L"xgqq", 33382)))
            if (pMerch) {
                // The key is on the heap because a posted message is handled after this function
                // has returned. Once PostMessage succeeds the key goes with the message and must
                // not be touched here; if it fails, it is deleted on the spot.
                auto* pKey = new CHotKey;
                pKey->m_eHotKeyType = E_HotKeyType(0);
                pKey->m_iMarketId = pMerch->GetMarketId();
                pKey->m_StrKey = pKey->m_StrParam = pMerch->GetCode();
                pKey->m_StrName = pMerch->m_MerchInfo.m_StrMerchCnName;
                if (!p->PostMessage(CIoViewOptionsReport::kMsgHotKey, reinterpret_cast<WPARAM>(pKey), 0))
                    delete pKey;
            }
        break;
    case EAUnderlying:
        if (m_pUnderlying)
            pMain->ShowMerchChart(33351, m_pUnderlying->GetCode(), m_pUnderlying->GetMarketId(), 1);
        break;
    default:
        break;
    }
}

BOOL CIoViewMerchEcotope::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    if (pHdr && pHdr->idFrom == kIdGrid && pHdr->code == UINT(NM_CLICK)) {
        // The cast holds because an NM_GRIDVIEW begins with its NMHDR; it is made only after the
        // id and code show a click from this grid. All else goes to the base class.
        const auto* pGrid = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
        OnCellClicked(pGrid->iRow, pGrid->iColumn);
        return TRUE;
    }
    return CIoViewBase::OnNotify(wParam, lParam, pResult);
}

// ---- window ---------------------------------------------------------------------------------------

int CIoViewMerchEcotope::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);
    m_pGrid = std::make_unique<CGridCtrl>();
    // Created without a size; OnSize places it. If creation fails, m_pGrid is set but has no
    // window, which is why the other methods test GetSafeHwnd as well as the pointer.
    if (m_pGrid->Create(CRect(0, 0, 0, 0), this, kIdGrid, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) {
        m_pGrid->SetIoViewBase(this);
        if (CGridCellBase* pCell = m_pGrid->GetDefaultCell(FALSE, FALSE)) {
            // The view's own background in either skin.
            pCell->SetBackClr(GetIoViewColor(E_SysColor(0)));
            pCell->SetTextClr(RGB(160, 160, 160));
            pCell->SetFormat(kEcoDefaultFormat);
        }
        m_pGrid->SetGridBkColor(GetIoViewColor(E_SysColor(0)));
        m_pGrid->ShowGridLine(FALSE);
        m_pGrid->EnableSelection(FALSE);
        m_pGrid->SetEditable(FALSE);
        // The grid has four default cells, one for each mix of fixed and normal row and column,
        // and each needs the font.
        for (BOOL bFixedRow : {FALSE, TRUE})
            for (BOOL bFixedCol : {FALSE, TRUE})
                if (CGridCellBase* pCell = m_pGrid->GetDefaultCell(bFixedRow, bFixedCol))
                    pCell->SetFont(GetIoViewFont(E_SysFont(1)));
        m_pGrid->ShowWindow(SW_SHOW);
    }
    RebuildGrid();
    return 0;
}

void CIoViewMerchEcotope::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    if (m_pGrid && m_pGrid->GetSafeHwnd()) {
        // The margins, 12 at the sides and 2 above and below, keep the border drawn by OnPaint
        // visible. A width of 20 would give -4, so negative sizes are cut to 0.
        m_pGrid->MoveWindow(12, 2, std::max(0, cx - 24), std::max(0, cy - 4));
        if (m_pGrid->GetColumnCount() > 0)
            m_pGrid->ExpandLastColumn();
    }
}

void CIoViewMerchEcotope::OnPaint()
{
    // Constructed before any early return: it validates the window's update region, without which
    // Windows would keep sending WM_PAINT.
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
    CMemDCEx mem;
    if (!mem.Create(rc.Width(), rc.Height(), &dc))
        return;
    mem.FillSolidRect(rc, GetIoViewColor(E_SysColor(0)));
    CPen pen(PS_SOLID, 1, GetIoViewColor(E_SysColor(15)));
    CPen* pOld = mem.SelectObject(&pen);
    // The empty brush makes Rectangle draw the border alone and keep the background just filled.
    mem.SelectStockObject(NULL_BRUSH);
    mem.Rectangle(rc);
    // The old pen goes back in before the local pen is destroyed, as a GDI object must not be
    // deleted while selected.
    mem.SelectObject(pOld);
    mem.CopyTo(&dc, rc);
}

BOOL CIoViewMerchEcotope::OnEraseBkgnd(CDC* pDC)
{
    if (pDC)
        pDC->SetBkColor(GetIoViewColor(E_SysColor(0)));
    // Reports the background as erased, since OnPaint fills the whole client area; erasing here
    // would flicker.
    return TRUE;
}

bool CIoViewMerchEcotope::UiNotifyUpdate()
{
    // The cell texts were converted for the language when they were set, so they have to be set
    // again; the computed content stays as it is.
    RebuildGrid();
    if (m_pGrid && m_pGrid->GetSafeHwnd())
        m_pGrid->Refresh();
    return false;
}

void CIoViewMerchEcotope::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    if (m_pGrid && m_pGrid->GetSafeHwnd())
        m_pGrid->SetGridBkColor(GetIoViewColor(E_SysColor(0)));
    // Captions and links hold their own colours, so new grid colours alone would leave them in the
    // old skin. Invalidate then repaints the background and border around the grid.
    RebuildGrid();
    if (m_pGrid && m_pGrid->GetSafeHwnd())
        m_pGrid->Refresh();
    Invalidate();
}

CString CIoViewMerchEcotope::ToXml()
{
    // The merchandise (both attributes empty without one) and the relation id, always.
    TiXmlElement Element(GetXmlElementValue());
    Element.SetAttribute(GetXmlElementAttrIoViewType(), std::string(CW2A(GetIoViewXmlName(), CP_UTF8)).c_str());
    Element.SetAttribute(GetXmlElementAttrMerchCode(),
                         m_pMerchXml ? std::string(CW2A(m_pMerchXml->GetCode(), CP_UTF8)).c_str() : "");
    if (m_pMerchXml)
        Element.SetAttribute(GetXmlElementAttrMarketId(), m_pMerchXml->GetMarketId());
    else
        Element.SetAttribute(GetXmlElementAttrMarketId(), "");
    Element.SetAttribute(GetXmlElementAttrRelativeID(), std::string(CW2A(GetRelativeID(), CP_UTF8)).c_str());
    return FinishIoViewXml(Element);
}

bool CIoViewMerchEcotope::FromXml(TiXmlElement* pElement)
{
    // An element of another name, or below of another view type, is refused before any member
    // changes.
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || GetIoViewXmlName() != CString(CA2W(pszType, CP_UTF8)))
        return false;
    // Cleared so that a merchandise found after FromXmlSimple can only come from this element.
    m_pMerchXml = nullptr;
    if (!FromXmlSimple(pElement))
        return false;
    // The fonts of the element are the ones now in use.
    CFaceScheme::Instance()->SetNowUseFonts(m_aIoViewFont);
    CMerch* pMerch = m_pMerchXml;
    // Taken out again before the call: OnVDataMerchChanged recomputes only when the merchandise
    // differs from m_pMerchXml, so leaving it set would skip the content and the grid.
    m_pMerchXml = nullptr;
    if (pMerch)
        OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
    return true;
}
