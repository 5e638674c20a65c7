/*
 * Shows a merchandise's Level2 entries in a buy grid above a sell grid, or a single cell with a
 * notice for kinds without queues. IsQueueKind makes that choice: BuildLayout creates and shows
 * the children for a kind, and PlaceChildren sizes them. Updates are copied into m_aKeptBuy and
 * m_aKeptSell, and RefillFromKept writes the cells from there, so the grids show the last entries
 * received and not necessarily the latest update. The merchandise may be set before the window
 * exists; OnCreate then builds the layout and fills it.
 */
#include "ioview/panels/IoViewLevel2.h"

#include "centerhub/AbsCenterManager.h"
#include "common/MemDC.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/UtilTool.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

IMPLEMENT_DYNCREATE(CIoViewLevel2, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewLevel2, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, &CIoViewLevel2::OnMouseLeave)
    ON_MESSAGE(0x644, &CIoViewLevel2::OnMsg644)
END_MESSAGE_MAP()

namespace {

const wchar_t kLevel2NoData[] = L"暂无Level2 数据";

// The conversion buffer is a temporary; the returned string owns its bytes, so a caller may use
// c_str() until the end of its statement.
std::string Level2Utf8(const CString& Str)
{
    return std::string(CW2A(Str, CP_UTF8));
}

// Empties a grid's cells in place: each becomes a plain cell with no text.
void Level2BlankCells(CGridCtrlSys& Grid)
{
    for (int r = 0; r < Grid.GetRowCount(); ++r)
        for (int c = 0; c < Grid.GetColumnCount(); ++c) {
            // Fill may have left a CGridCellLevel2 here, so the cell goes back to the plain class
            // before its text is emptied.
            Grid.SetCellType(r, c, RUNTIME_CLASS(CGridCellSys));
            Grid.SetItemText(r, c, L"");
        }
}

}  // namespace

CIoViewLevel2::CIoViewLevel2() = default;

CIoViewLevel2::~CIoViewLevel2()
{
    // The grids are destroyed in the destructor's body, while the scroll bars and the image list
    // they were given still exist. The window test is needed because a parent window that is
    // destroyed takes its children with it.
    for (auto* p : {m_pNoDataGrid.get(), m_pBuyGrid.get(), m_pSellGrid.get()})
        if (p && ::IsWindow(p->GetSafeHwnd()))
            p->DestroyWindow();
}

// Creates a grid of zero size, which PlaceChildren sizes later, and returns null if its window
// cannot be created. The scroll bars must have been created before, as OnCreate does.
std::unique_ptr<CGridCtrlSys> CIoViewLevel2::MakeGrid()
{
    auto pGrid = std::make_unique<CGridCtrlSys>();
    if (!pGrid->Create(CRect(0, 0, 0, 0), this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP))
        return nullptr;
    pGrid->SetIoViewBase(this);
    pGrid->SetListMode(FALSE);
    if (CGridCellBase* pDefault = pGrid->GetDefaultCell(FALSE, FALSE)) {
        pDefault->SetBackClr(GetIoViewColor(ESCBackground));
        pDefault->SetTextClr(RGB(160, 160, 160));
        pDefault->SetFormat(0x826);
    }
    pGrid->SetBkColor(GetIoViewColor(ESCBackground));
    pGrid->EnableSelection(FALSE);
    // The image list is loaded with the first grid and shared by the later ones. If loading fails,
    // the grid goes without pictures and the next one tries again.
    if (!m_ImageList.GetSafeHandle())
        m_ImageList.Create(kImageBitmapId, 16, 1, RGB(255, 255, 255));
    if (m_ImageList.GetSafeHandle())
        pGrid->SetImageList(&m_ImageList);
    m_XSBVert.SetOwnerWnd(pGrid.get());
    m_XSBHorz.SetOwnerWnd(pGrid.get());
    pGrid->SetScrollBar(&m_XSBHorz, &m_XSBVert);
    return pGrid;
}

// Switches the view to the children that kind T needs. Children are created on first use and
// afterwards only hidden or shown, so changing back and forth reuses them. On failure it returns
// false with m_iLayoutKind unchanged, so a later comparison with the wanted kind can lead to
// another attempt.
bool CIoViewLevel2::BuildLayout(int T)
{
    // Without a window there is no parent for the children; OnCreate calls this again once there
    // is one.
    if (!m_hWnd)
        return false;
    // Creates the label if it is missing and sets its text in either case. After a failed creation
    // the pointer is reset, so that a later call does not take the label for a usable one.
    auto MakeLabel = [this](std::unique_ptr<CStaticSD>& p, const wchar_t* pszText, UINT nId) {
        if (!p) {
            p = std::make_unique<CStaticSD>();
            if (!p->Create(pszText, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, nId)) {
                p.reset();
                return false;
            }
        }
        p->SetTexts(LgConvertTS(pszText), L"");
        return true;
    };
    if (IsQueueKind(T)) {
        // The children of the other layout are hidden, not destroyed, and may not exist yet, hence
        // the null tests.
        if (m_pNoDataGrid) {
            m_pNoDataGrid->DeleteAllItems();
            m_pNoDataGrid->ShowWindow(SW_HIDE);
        }
        if (m_pNoDataLabel)
            m_pNoDataLabel->ShowWindow(SW_HIDE);
        for (auto* pp : {&m_pBuyGrid, &m_pSellGrid}) {
            if (!*pp && !(*pp = MakeGrid()))
                return false;
            (*pp)->DeleteAllItems();
            (*pp)->ShowWindow(SW_SHOW);
            // Fill writes nothing into a grid of another size, so both dimensions must be set
            // before data arrives.
            if (!(*pp)->SetColumnCount(kQueueCols) || !(*pp)->SetRowCount(kQueueRows))
                return false;
        }
        if (!MakeLabel(m_pBuyCaption, L"买盘", kBuyCaptionId) || !MakeLabel(m_pBuyCompanion, L"", 0) ||
            !MakeLabel(m_pSellCaption, L"卖盘", 0) || !MakeLabel(m_pSellCompanion, L"", 0))
            return false;
        for (CStaticSD* p : {m_pBuyCaption.get(), m_pBuyCompanion.get(), m_pSellCaption.get(), m_pSellCompanion.get()})
            p->ShowWindow(SW_SHOW);
        m_pBuyGrid->ExpandToFit();
        m_pSellGrid->ExpandToFit();
    } else {
        for (CGridCtrlSys* p : {m_pBuyGrid.get(), m_pSellGrid.get()})
            if (p) {
                p->DeleteAllItems();
                p->ShowWindow(SW_HIDE);
            }
        for (CStaticSD* p : {m_pBuyCaption.get(), m_pBuyCompanion.get(), m_pSellCaption.get(), m_pSellCompanion.get()})
            if (p)
                p->ShowWindow(SW_HIDE);
        if (!m_pNoDataGrid && !(m_pNoDataGrid = MakeGrid()))
            return false;
        m_pNoDataGrid->DeleteAllItems();
        m_pNoDataGrid->ShowWindow(SW_SHOW);
        if (!m_pNoDataGrid->SetColumnCount(1) || !m_pNoDataGrid->SetRowCount(1))
            return false;
        if (!MakeLabel(m_pNoDataLabel, L"", 0))
            return false;
        m_pNoDataLabel->ShowWindow(SW_SHOW);
        m_pNoDataGrid->SetItemFormat(0, 0, 0x825);
        m_pNoDataGrid->SetItemText(0, 0, LgConvertTS(kLevel2NoData));
        m_pNoDataGrid->ExpandToFit();
    }
    // Must come before PlaceChildren, which reads this member to decide which children to arrange.
    m_iLayoutKind = T;
    PlaceChildren();
    return true;
}

void CIoViewLevel2::PlaceChildren()
{
    if (!m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    // Both halves get the rounded-down height: for a client height of 401 the sell part starts 200
    // below the top, and one pixel at the bottom stays free.
    if (IsQueueKind(m_iLayoutKind)) {
        // Buy above sell, each under its caption.
        const int iHalf = rc.Height() / 2;
        // The caption is never taller than its half, so a very low window leaves the grid a height
        // of zero.
        const int cap = std::min<int>(kCaptionHeight, iHalf);
        const struct {
            CStaticSD* pCaption;
            CStaticSD* pCompanion;
            CGridCtrlSys* pGrid;
            int top;
        } parts[] = {{m_pBuyCaption.get(), m_pBuyCompanion.get(), m_pBuyGrid.get(), rc.top},
                     {m_pSellCaption.get(), m_pSellCompanion.get(), m_pSellGrid.get(), rc.top + iHalf}};
        for (const auto& p : parts) {
            if (!p.pCaption || !p.pGrid)
                continue;
            p.pCaption->MoveWindow(rc.left, p.top, rc.Width() / 2, cap);
            // The companion takes the rest of the width, odd pixel included: of 301 the caption
            // gets 150 and the companion 151.
            if (p.pCompanion)
                p.pCompanion->MoveWindow(rc.left + rc.Width() / 2, p.top, rc.Width() - rc.Width() / 2, cap);
            // With h = 200 each of the ten rows below gets 20. Under 120 the minimum of 12
            // applies, and the rows together are taller than the grid.
            const int h = std::max(0, iHalf - cap);
            p.pGrid->MoveWindow(rc.left, p.top + cap, rc.Width(), h);
            // All ten rows in sight: they share the grid's height.
            for (int r = 0; r < p.pGrid->GetRowCount(); ++r)
                p.pGrid->SetRowHeight(r, std::max(12, h / kQueueRows));
            p.pGrid->ExpandToFit();
        }
    } else if (m_pNoDataGrid) {
        if (m_pNoDataLabel)
            m_pNoDataLabel->MoveWindow(rc.left, rc.top, rc.Width(), std::min<int>(kCaptionHeight, rc.Height()));
        // The grid starts below the label's strip, whether or not the label exists.
        const int top = rc.top + std::min<int>(kCaptionHeight, rc.Height());
        m_pNoDataGrid->MoveWindow(rc.left, top, rc.Width(), std::max<int>(0, rc.bottom - top));
        m_pNoDataGrid->ExpandToFit();
    }
}

// Writes one side's entries into its grid, going down a column before moving to the next. Entries
// beyond kQueueCells are ignored, and cells beyond the last entry are emptied.
void CIoViewLevel2::Fill(CGridCtrlSys& Grid, const CLevel2DetailArray& aEntries, int iTextColor)
{
    // The cell positions below are computed from these two constants, so a grid that has not been
    // laid out yet is left alone.
    if (Grid.GetRowCount() != kQueueRows || Grid.GetColumnCount() != kQueueCols)
        return;
    const int n = std::min<int>(kQueueCells, int(aEntries.GetSize()));
    for (int i = 0; i < kQueueCells; ++i) {
        // With ten rows, entry 13 goes to column 1, row 3.
        const int col = i / kQueueRows, row = i % kQueueRows;
        if (i >= n) {
            // Past a shorter update nothing of an earlier one is left standing.
            Grid.SetCellType(row, col, RUNTIME_CLASS(CGridCellSys));
            Grid.SetItemText(row, col, L"");
            continue;
        }
        const CLevel2Detail& Entry = aEntries[i];
        // The flag picks the kind of cell: non-zero means one plain text, zero means a
        // CGridCellLevel2 that takes two texts and the show type.
        if (Entry.m_dwFlag != 0) {
            Grid.SetCellType(row, col, RUNTIME_CLASS(CGridCellSys));
            // The cell is fetched only after its type was set, so that the cast sees the new
            // class.
            auto* pCell = dynamic_cast<CGridCellSys*>(Grid.GetCell(row, col));
            if (!pCell)
                continue;
            // The 0x800 state bit is cleared here and set in the other branch, since the same cell
            // can change between the two kinds from one update to the next.
            pCell->SetState(pCell->GetState() & ~0x800u);
            pCell->SetFormat(0x825);
            pCell->SetDefaultTextColor(iTextColor);
            pCell->SetText(Entry.m_StrText);
        } else {
            Grid.SetCellType(row, col, RUNTIME_CLASS(CGridCellLevel2));
            auto* pCell = dynamic_cast<CGridCellLevel2*>(Grid.GetCell(row, col));
            if (!pCell)
                continue;
            pCell->SetState(pCell->GetState() | 0x800u);
            pCell->SetFormat(0x825);
            pCell->SetDefaultTextColor(iTextColor);
            pCell->SetContent(Entry.m_StrText1, Entry.m_StrText2, m_eShowType);
        }
    }
    Grid.Refresh();
}

// Writes the kept entries into whichever grids exist, buy in the rise colour and sell in the fall
// colour. It can be repeated freely because it only reads the kept arrays.
void CIoViewLevel2::RefillFromKept()
{
    if (m_pBuyGrid)
        Fill(*m_pBuyGrid, m_aKeptBuy, ESCKLineRise);
    if (m_pSellGrid)
        Fill(*m_pSellGrid, m_aKeptSell, ESCKLineFall);
}

// ---- data -----------------------------------------------------------------------------------------

void CIoViewLevel2::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    (void)iMarketId, (void)StrMerchCode;
    if (!pMerch || pMerch == m_pMerchXml)
        return;
    // The old registration goes first, so the view attends to Level2 data of one merchandise at a
    // time.
    m_aSmartAttendMerchs.RemoveAll();
    m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, EDSTLevel2));
    m_pMerchXml = pMerch;
    if (m_pBuyGrid && m_pSellGrid && m_pBuyGrid->GetRowCount() == m_pSellGrid->GetRowCount() &&
        m_pBuyGrid->GetColumnCount() == m_pSellGrid->GetColumnCount()) {
        Level2BlankCells(*m_pBuyGrid);
        Level2BlankCells(*m_pSellGrid);
    }
    // An update with an empty side leaves the kept entries of that side as they are. Without this
    // clearing, a new merchandise with no data yet would show the queue of the one before.
    m_aKeptBuy.RemoveAll();
    m_aKeptSell.RemoveAll();
    const int T = GetMerchKind(pMerch);
    if (T != m_iLayoutKind)
        BuildLayout(T);
    // Shows what the merchandise already holds. It has to follow the layout change, which empties
    // the grids.
    OnVDataRealtimeLevel2Update(pMerch);
}

void CIoViewLevel2::OnVDataForceUpdate()
{
    if (!m_pMerchXml)
        return;
    CMmiReqRealtimeLevel2 Req;
    Req.m_iMarketId = m_pMerchXml->GetMarketId();
    Req.m_StrMerchCode = m_pMerchXml->GetCode();
    DoRequestViewData(Req, FALSE, TRUE);
}

void CIoViewLevel2::OnVDataRealtimeLevel2Update(CMerch* pMerch)
{
    // While the parent view is being dragged the update is not taken over; only the notice grid is
    // hidden.
    if (GetParentPlexarViewDragFlag()) {
        if (m_pNoDataGrid)
            m_pNoDataGrid->ShowWindow(SW_HIDE);
        return;
    }
    // Undoes the hiding above. It stands before the merchandise test so that the notice also
    // returns when no merchandise is set.
    if (m_pNoDataGrid && !IsQueueKind(m_iLayoutKind))
        m_pNoDataGrid->ShowWindow(SW_SHOW);
    if (!pMerch || pMerch != m_pMerchXml)
        return;
    // Starts empty and stays so if the merchandise has no Level2 data, which the code below treats
    // like an update with two empty sides.
    CRealtimeLevel2 Level2;
    if (pMerch->m_pRealtimeLevel2) {
        Level2.m_aBuyDetails.Copy(pMerch->m_pRealtimeLevel2->m_aBuyDetails);
        Level2.m_aSellDetails.Copy(pMerch->m_pRealtimeLevel2->m_aSellDetails);
    }
    const int T = GetMerchKind(m_pMerchXml);
    if (T != m_iLayoutKind)
        BuildLayout(T);
    // Asks for the layout that stands, not for T, because BuildLayout may have failed and left the
    // earlier one.
    if (IsQueueKind(m_iLayoutKind)) {
        // The sides are kept separately: an update with no buy entries and 30 sell entries
        // replaces the sell side and leaves the buy side as it was.
        if (!Level2.m_aBuyDetails.IsEmpty())
            m_aKeptBuy.Copy(Level2.m_aBuyDetails);
        if (!Level2.m_aSellDetails.IsEmpty())
            m_aKeptSell.Copy(Level2.m_aSellDetails);
        if (m_pBuyCompanion) {
            // Hiding and showing the label in turn makes it repaint, even though its text has not
            // changed.
            m_pBuyCompanion->ShowWindow(SW_HIDE);
            m_pBuyCompanion->ShowWindow(SW_SHOW);
        }
        RefillFromKept();
    } else if (m_pNoDataGrid) {
        m_pNoDataGrid->Refresh();
    }
}

// ---- XML and view operations --------------------------------------------------------------------------

bool CIoViewLevel2::FromXml(TiXmlElement* pElement)
{
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    const CString StrOwn = CIoViewManager::GetIoViewString(this);
    // Both checks come before the first change, so an element meant for another view leaves this
    // one untouched.
    if (!pszType || StrOwn.IsEmpty() || StrOwn != CString(CA2W(pszType, CP_UTF8)))
        return false;
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);
    const char* pszMarket = pElement->Attribute(GetXmlElementAttrMarketId());
    const char* pszCode = pElement->Attribute(GetXmlElementAttrMerchCode());
    // A missing market becomes -1, the value ToXml writes when there is no merchandise.
    const int iMarketId = pszMarket ? std::atoi(pszMarket) : -1;
    const CString StrCode = pszCode ? CString(CA2W(pszCode, CP_UTF8)) : CString();
    CMerch* pMerch = nullptr;
    if (m_pAbsCenterManager)
        if (CMerchManager* pMerchs = m_pAbsCenterManager->GetMerchManager())
            if (!pMerchs->FindMerch(StrCode, iMarketId, pMerch))
                pMerch = nullptr;
    OnVDataMerchChanged(iMarketId, StrCode, pMerch);
    return true;
}

CString CIoViewLevel2::ToXml()
{
    TiXmlElement Element(GetXmlElementValue());
    Element.SetAttribute(GetXmlElementAttrIoViewType(), Level2Utf8(CIoViewManager::GetIoViewString(this)).c_str());
    Element.SetAttribute(GetXmlElementAttrShowTabName(), Level2Utf8(m_StrTabName).c_str());
    Element.SetAttribute(GetXmlElementAttrShowTabTradName(), Level2Utf8(m_StrTabTradName).c_str());
    // Without a merchandise the attributes are still written, with an empty code and market -1.
    Element.SetAttribute(GetXmlElementAttrMerchCode(), m_pMerchXml ? Level2Utf8(m_pMerchXml->GetCode()).c_str() : "");
    Element.SetAttribute(GetXmlElementAttrMarketId(), m_pMerchXml ? m_pMerchXml->GetMarketId() : -1);
    return FinishIoViewXml(Element);
}

void CIoViewLevel2::SetChildFrameTitle()
{
    const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(this);
    CString StrTitle = pObject ? LgConvertTS(pObject->m_StrName) : CString();
    if (m_pMerchXml)
        StrTitle += L" " + CUtilTool::GetMerchNameUseLanguage(m_pMerchXml);
    // GetParentFrame needs a window, and the cast gives null for a frame of another class; in both
    // cases the title is simply not set.
    if (CMPIChildFrame* pFrame = m_hWnd ? DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()) : nullptr)
        pFrame->SetChildFrameTitle(StrTitle);
}

void CIoViewLevel2::OnIoViewActive()
{
    RequestLastIgnoredReqData();
    // A change of merchandise does not touch the title, so it is brought up to date on activation.
    SetChildFrameTitle();
}

void CIoViewLevel2::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    // A skin notice can come while the scroll bars have no windows, for example before OnCreate,
    // hence the two tests.
    if (int(eUpdate) == 2 && ::IsWindow(m_XSBVert.GetSafeHwnd()) && ::IsWindow(m_XSBHorz.GetSafeHwnd())) {
        m_XSBVert.InitResurceId(FALSE);
        m_XSBHorz.InitResurceId(FALSE);
        m_XSBVert.Invalidate();
        m_XSBHorz.Invalidate();
    }
}

// ---- window -------------------------------------------------------------------------------------------

int CIoViewLevel2::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CIoViewBase::OnCreate(lpcs) == -1)
        return -1;
    InitialIoViewFace(this);
    // The scroll bars must exist before BuildLayout, since MakeGrid hands them to the grids.
    m_XSBVert.Create(WS_CHILD | SBS_VERT, this, CRect(0, 0, 0, 0), kVScrollId);
    m_XSBVert.SetScrollRange(0, 10);
    m_XSBHorz.Create(WS_CHILD | SBS_HORZ, this, CRect(0, 0, 0, 0), kHScrollId);
    m_XSBHorz.SetScrollRange(0, 0);
    // Marks that no layout stands yet. If the build below fails, the next update sees a different
    // kind and tries again.
    m_iLayoutKind = kLayoutNone;
    BuildLayout(GetMerchKind(m_pMerchXml));
    // Fills in data of a merchandise that was set before the window existed.
    OnVDataRealtimeLevel2Update(m_pMerchXml);
    return 0;
}

void CIoViewLevel2::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    PlaceChildren();
}

void CIoViewLevel2::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(rc, GetIoViewColor(ESCBackground));
}

BOOL CIoViewLevel2::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CIoViewLevel2::OnMouseMove(UINT nFlags, CPoint point)
{
    // Windows reports the leaving of the mouse once per request, so tracking is asked for on the
    // first move and not on the following ones. If the request fails, the flag stays false and the
    // next move tries again.
    if (!m_bTracking) {
        TRACKMOUSEEVENT tme{};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        tme.dwHoverTime = 1;
        m_bTracking = ::TrackMouseEvent(&tme) != FALSE;
    }
    CIoViewBase::OnMouseMove(nFlags, point);
}

LRESULT CIoViewLevel2::OnMouseLeave(WPARAM, LPARAM)
{
    // The request is used up with this message; clearing the flag lets the next mouse move make a
    // new one.
    m_bTracking = false;
    return 0;
}
