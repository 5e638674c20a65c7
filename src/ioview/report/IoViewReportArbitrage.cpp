/*
 * Shows the stored arbitrage models in a grid, one row per model, and rewrites the rows affected
 * when a price arrives. ReloadList fills m_aArbitrages from CArbitrageManage and leaves in each
 * row's column 0 item data a pointer to its array element; price updates, selection, double-click
 * and the commands reach the model through that pointer. Row 0 holds the captions, and its item
 * data holds the column ids by which FillRow picks each cell's content. The view registers with
 * the store once the grid and captions exist, and unregisters when it is destroyed. The XML
 * methods carry the grid line setting in and out.
 */
#include "ioview/report/IoViewReportArbitrage.h"

#include "app/AppServices.h"
#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/NumberFormat.h"
#include "commonlib/XmlHelper.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/XScrollBar.h"
#include "ioview/base/MPIChildFrame.h"
#include "quotemodel/Language.h"
#include "export/ExportHelpers.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MmiComm.h"

#include <set>
#include <tinyxml.h>

IMPLEMENT_DYNCREATE(CIoViewReportArbitrage, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewReportArbitrage, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_COMMAND_RANGE(CIoViewReportArbitrage::kCmdAdd, CIoViewReportArbitrage::kCmdGridLine,
                     &CIoViewReportArbitrage::OnArbitrageCommand)
    ON_COMMAND(33478, &CIoViewReportArbitrage::OnExportData)
END_MESSAGE_MAP()

namespace {

// DT_VCENTER takes effect only together with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand in
// the text from being drawn as an underline.
constexpr UINT kArbCenteredFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;  // 0x825

// Column ids (the E_ArbitrageHead values) with their captions' keys and texts.
const struct {
    // Becomes the caption cell's item data and is later passed to CArbitrage::GetPrice. The order
    // of the entries sets the order of the columns.
    int m_iId;
    const wchar_t* m_pszKey;
    const wchar_t* m_pszText;
} kArbColumns[] = {
    {EAHName, L"IoViewReportArbitrage_43_0", L"套利模型"},
    {EAHOppositeSpread, L"IoViewReportArbitrage_44_0", L"对价价差"},
    {EAHQueuedSpread, L"IoViewReportArbitrage_45_0", L"挂价价差"},
    {EAHLatestSpread, L"IoViewReportArbitrage_46_0", L"最新价差"},
    {EAHSpreadChange, L"IoViewReportArbitrage_47_0", L"价差涨跌"},
    {EAHPriceA, L"IoViewReportArbitrage_48_0", L"A 最新价"},
    {EAHPriceB, L"IoViewReportArbitrage_49_0", L"B 最新价"},
    {EAHPriceC, L"IoViewReportArbitrage_50_0", L"C 最新价"},
    {EAHOpenSpread, L"IoViewReportArbitrage_51_0", L"开盘价差"},
    {EAHPrevCloseSpread, L"IoViewReportArbitrage_52_0", L"昨收价差"},
    {EAHPrevSettleSpread, L"IoViewReportArbitrage_53_0", L"昨结价差"},
    {EAHSettleSpread, L"IoViewReportArbitrage_54_0", L"结算价差"},
};

CString ArbTr(LPCTSTR pszKey, LPCTSTR pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

// Makes text fit for a quoted XML attribute: a tab name such as A&B, written as it is, would make
// the element malformed.
CString ArbEsc(const CString& Str)
{
    return CString(XmlEscape(std::wstring(Str.GetString())).c_str());
}

} // namespace

CIoViewReportArbitrage::CIoViewReportArbitrage() = default;

CIoViewReportArbitrage::~CIoViewReportArbitrage()
{
    // The flag is still set here only if OnDestroy did not run after registration. The store was
    // given a raw pointer to this view, so it must be taken back before the object goes.
    if (m_bRegistered)
        CArbitrageManage::Instance()->DelNotify(this);
}

// ---- window ------------------------------------------------------------------------------------

int CIoViewReportArbitrage::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);
    CreateGrid();
    SetupHeaders();
    // Registration comes after the grid and captions are in place, so a notice that leads to
    // ReloadList finds columns to fill.
    CArbitrageManage::Instance()->AddNotify(this);
    m_bRegistered = true;
    ReloadList();
    return 0;
}

void CIoViewReportArbitrage::OnDestroy()
{
    // Unregisters while the window still exists; clearing the flag keeps the destructor from doing
    // it a second time.
    if (m_bRegistered) {
        CArbitrageManage::Instance()->DelNotify(this);
        m_bRegistered = false;
    }
    CIoViewBase::OnDestroy();
}

void CIoViewReportArbitrage::CreateGrid()
{
    // A repeated call keeps the existing grid and scroll bars.
    if (m_pGrid && m_pGrid->GetSafeHwnd())
        return;
    const CRect rcEmpty(0, 0, 0, 0);
    // The bars are built before the grid because SetScrollBar below hands it their raw pointers;
    // ownership stays with this view. All three start with an empty rectangle, and LayoutChildren
    // places the grid and the horizontal bar.
    m_pVert = std::make_unique<CXScrollBar>();
    m_pHorz = std::make_unique<CXScrollBar>();
    m_pVert->Create(WS_CHILD | SBS_VERT, this, rcEmpty, kIdVert);
    m_pVert->SetScrollRange(0, 10);
    m_pHorz->Create(WS_CHILD, this, rcEmpty, kIdHorz);
    m_pHorz->SetScrollRange(0, 10);

    m_pGrid = std::make_unique<CGridCtrlSys>(0, 0, 0, 0);
    m_pGrid->Create(rcEmpty, this, kIdGrid, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    m_pGrid->SetIoViewBase(this);
    SetDefaultCellColors();
    m_pGrid->SetScrollBar(m_pHorz.get(), m_pVert.get());
    m_pVert->AddMsgListener(this);
    m_pGrid->SetHeaderSort(FALSE);
    m_pGrid->SetUserCB(this);
    m_pGrid->ShowGridLine(FALSE);
    m_pGrid->SetDrawFixedCellGridLineAsNormal(TRUE);
    m_pGrid->SetRowHeightFixed(TRUE);
    m_pGrid->SetSingleRowSelection(FALSE);
    m_pGrid->SetDrawSelectedCellStyle(FALSE);
    // The single fixed row is the caption row, so models start at row 1 and the loops over models
    // begin there. The fixed column holds the model name.
    m_pGrid->SetFixedRowCount(1);
    m_pGrid->SetFixedColumnCount(1);
    m_pGrid->EnableSelection(TRUE);
    if (CGridCellBase* pFixed = m_pGrid->GetDefaultCell(TRUE, TRUE))
        pFixed->SetFont(GetIoViewFont(ESFBig));
    if (CGridCellBase* pCell = m_pGrid->GetDefaultCell(FALSE, FALSE))
        pCell->SetFont(GetIoViewFont(ESFNormal));
}

void CIoViewReportArbitrage::SetDefaultCellColors()
{
    // Changes only the default cell, so FillRow's own formats take precedence in the cells it
    // writes. Without a grid the call does nothing.
    if (CGridCellBase* pCell = m_pGrid ? m_pGrid->GetDefaultCell(FALSE, FALSE) : nullptr) {
        pCell->SetFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        pCell->SetTextClr(RGB(0xA0, 0xA0, 0xA0));
    }
}

void CIoViewReportArbitrage::SetupHeaders()
{
    // Rebuilt on each call so that the captions are translated again after a language change, even
    // when there is no grid window yet.
    m_aColumns.clear();
    for (const auto& c : kArbColumns)
        m_aColumns.emplace_back(c.m_iId, ArbTr(c.m_pszKey, c.m_pszText));
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    m_pGrid->SetColumnCount(kColumnCount);
    if (m_pGrid->GetRowCount() < 1)
        m_pGrid->SetRowCount(1);
    // Indexes m_aColumns up to kColumnCount, so that constant must not exceed the number of
    // entries in kArbColumns.
    for (int i = 0; i < kColumnCount; ++i) {
        m_pGrid->SetItemText(0, i, m_aColumns[size_t(i)].second);
        m_pGrid->SetItemFormat(0, i, kArbCenteredFormat);
        // FillRow reads this id back to learn what the column shows; the caption text plays no
        // part in that.
        m_pGrid->SetItemData(0, i, m_aColumns[size_t(i)].first);
    }
}

void CIoViewReportArbitrage::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    LayoutChildren();
}

void CIoViewReportArbitrage::LayoutChildren()
{
    // A size message may come before the grid window exists; there is nothing to lay out then.
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    CRect rc;
    GetClientRect(&rc);
    // The horizontal bar takes a strip at the bottom and the grid ends where it begins. If
    // kScrollBarSize were 15, a client area 300 high would give the grid 0 to 285 and the bar 285
    // to 300.
    CRect rcHorz(rc.left, rc.bottom - kScrollBarSize, rc.right, rc.bottom);
    CRect rcGrid(rc.left, rc.top, rc.right, rcHorz.top);
    m_pGrid->MoveWindow(&rcGrid);
    m_pHorz->SetSBRect(rcHorz);
    m_pHorz->ShowWindow(SW_SHOW);
    AutoSizeGrid();
    RedrawNow();
}

void CIoViewReportArbitrage::AutoSizeGrid()
{
    // Every column takes its widest text: a spread cut short would read as another number.
    m_pGrid->AutoSizeColumns();
    m_pGrid->AutoSizeRows();
}

void CIoViewReportArbitrage::RedrawNow()
{
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    // Invalidate only marks the area as dirty; UpdateWindow has it painted at once instead of
    // waiting for the message queue to empty.
    m_pGrid->Invalidate();
    m_pGrid->UpdateWindow();
}

void CIoViewReportArbitrage::OnPaint()
{
    // Must be constructed even when nothing is drawn: it validates the update region, and without
    // that Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!IsWindowVisible())
        return;
    // While the parent view is dragged or m_bBiSplitTrackDel is set, each paint asks for the lock;
    // the next visible paint after that releases it.
    if (GetParentPlexarViewDragFlag() || m_bBiSplitTrackDel)
        LockRedraw();
    else
        UnLockRedraw();
}

void CIoViewReportArbitrage::LockRedraw()
{
    LockGridRedraw(*this, m_pGrid.get(), m_RedrawLock);
}

void CIoViewReportArbitrage::UnLockRedraw()
{
    // m_RedrawLock carries the state between the two calls, and the callback lets the helper have
    // the rows rebuilt from the store.
    UnLockGridRedraw(*this, m_pGrid.get(), m_RedrawLock, [this] { ReloadList(); });
}

void CIoViewReportArbitrage::OnIoViewActive()
{
    CIoViewBase::OnIoViewActive();
    m_bActiveInFrame = IsActiveInFrame();
    SetChildFrameTitle();
    if (m_pGrid && m_pGrid->GetSafeHwnd())
        m_pGrid->SetFocus();
}

void CIoViewReportArbitrage::OnIoViewDeactive()
{
    CIoViewBase::OnIoViewDeactive();
    m_bActiveInFrame = false;
}

bool CIoViewReportArbitrage::UiNotifyUpdate()
{
    // Captions go first, because ReloadList reads the column ids from row 0 and sizes the columns
    // to their text.
    SetupHeaders();
    ReloadList();
    return true;
}

void CIoViewReportArbitrage::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    const int iKind = int(eUpdate);
    // Kinds 0 and 2 renew the default cell colours, kind 2 also recolours the scroll bars, and
    // kinds 0 to 2 rebuild the rows. Kind 1 therefore only reloads, and kind 3 gets no more than
    // the base handling.
    if (iKind == 0 || iKind == 2)
        SetDefaultCellColors();
    if (iKind == 2)
        for (CXScrollBar* p : {m_pVert.get(), m_pHorz.get()})
            if (p && p->GetSafeHwnd()) {
                p->SetFaceChemeColor(GetIoViewColor(ESCBackground));
                p->InitResurceId(TRUE);
                p->Invalidate();
            }
    if (iKind >= 0 && iKind <= 2)
        ReloadList();
}

// ---- the list ------------------------------------------------------------------------------------

CString CIoViewReportArbitrage::FormatValue(float fValue, float fReference, int iDecimals)
{
    // A missing leg price gives no spread: shown as a dash, never as a number.
    if (CArbitrage::IsNoValue(fValue))
        return L" -";
    // When the reference is missing, the value is passed as its own reference, so the two compare
    // as equal.
    return Float2SymbolString(fValue, CArbitrage::IsNoValue(fReference) ? fValue : fReference, iDecimals, false, true,
                              false, true);
}

// Writes one model into an existing row, choosing the content by column id and not by position.
// bStore is true for a newly inserted row; price updates pass false, since the row already holds
// its pointer.
void CIoViewReportArbitrage::FillRow(int iRow, CArbitrage* pArb, bool bStore)
{
    // Row 0 is refused so that the captions and their ids cannot be overwritten.
    if (!m_pGrid || !pArb || iRow < 1 || iRow >= m_pGrid->GetRowCount())
        return;
    // Reference for the price columns except the spread change, which is measured against 0. With
    // a previous close of 100, a latest spread of 102.5 is compared with 100, but its change of
    // 2.5 is compared with 0.
    const float fReference = pArb->GetPrice(EAHPrevCloseSpread);
    for (int iCol = 0; iCol < m_pGrid->GetColumnCount(); ++iCol) {
        const int iId = int(m_pGrid->GetItemData(0, iCol));
        if (iId == EAHName) {
            CGridCellBase* pCell = m_pGrid->GetCell(iRow, iCol);
            if (!pCell)
                continue;
            pCell->SetFont(GetIoViewFont(ESFBig));
            pCell->SetFormat(DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            pCell->SetText(pArb->GetShowName());
            continue;
        }
        // Leaves only ids strictly between EAHName and EAHCount for GetPrice below.
        if (iId <= EAHName || iId >= EAHCount)
            continue;
        // The type is set before the cell is fetched, because setting it can replace the cell
        // object and a pointer taken earlier would be stale.
        m_pGrid->SetCellType(iRow, iCol, RUNTIME_CLASS(CGridCellSymbol));
        auto* pCell = dynamic_cast<CGridCellSymbol*>(m_pGrid->GetCell(iRow, iCol));
        if (!pCell)
            continue;
        pCell->SetFont(GetIoViewFont(ESFBig));
        pCell->SetShowSymbol(CGridCellSymbol::ESSNone);
        pCell->SetFormat(kArbCenteredFormat);
        const float fValue = pArb->GetPrice(iId);
        pCell->SetText(FormatValue(fValue, iId == EAHSpreadChange ? 0.f : fReference, pArb->GetSaveDec()), TRUE);
    }
    // The row does not own the model: the pointer is good only while the storage behind pArb stays
    // in place.
    if (bStore)
        m_pGrid->SetItemData(iRow, 0, reinterpret_cast<LPARAM>(pArb));
}

void CIoViewReportArbitrage::ReloadList()
{
    CArbitrageManage* pStore = CArbitrageManage::Instance();
    // Filled here as well as in RequestViewData, which returns before touching the list when there
    // is no m_pAbsCenterManager; the attended merchs are set either way.
    m_aSmartAttendMerchs.RemoveAll();
    CArray<CMerch*, CMerch*> aMerchs;
    pStore->GetArbitrageMerchs(aMerchs);
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i)
        m_aSmartAttendMerchs.Add(CSmartAttendMerch(aMerchs[i], 8));
    RequestViewData();
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return;

    // The rows go before the array is refilled: their item data points into m_aArbitrages, and
    // refilling can move or free those elements.
    m_pGrid->DeleteNonFixedRows();
    pStore->GetArbitrageDatas(m_aArbitrages);
    // The array is complete before the first address is taken and does not grow in this loop, so
    // the stored pointers hold until the next reload.
    for (INT_PTR i = 0; i < m_aArbitrages.GetSize(); ++i) {
        const int iRow = m_pGrid->InsertRow(L"");
        FillRow(iRow, &m_aArbitrages[i], true);
    }
    // Falls back to the first model when no valid selection remains, so modify, delete and F5 have
    // a target.
    if (!m_pGrid->GetSelectedCellRange().IsValid() && m_pGrid->GetRowCount() > 1)
        m_pGrid->SetSelectedSingleRow(1);
    m_pGrid->Refresh();
    AutoSizeGrid();
    RedrawNow();
}

void CIoViewReportArbitrage::RequestViewData()
{
    if (!m_pAbsCenterManager)
        return;
    // Cleared first so that repeated requests do not add the same merchs again.
    m_aSmartAttendMerchs.RemoveAll();
    CArray<CMerch*, CMerch*> aMerchs;
    CArbitrageManage::Instance()->GetArbitrageMerchs(aMerchs);
    if (aMerchs.IsEmpty())
        return;
    // One request gathers the keys of the whole list and is sent once after the loop.
    CMmiReqRealtimePrice Req;
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
        AddRequestMerch(Req, aMerchs[i]->GetKey());
        m_aSmartAttendMerchs.Add(CSmartAttendMerch(aMerchs[i], 8));
    }
    m_pAbsCenterManager->RequestData(Req, -1, 0);
}

void CIoViewReportArbitrage::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    std::set<CArbitrage> setUsing;
    // Collects the models that use this merch; an empty result ends the update without a redraw.
    CArbitrageManage::Instance()->GetArbitrageDatasByMerch(pMerch, setUsing);
    if (setUsing.empty() || !m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    for (int iRow = 1; iRow < m_pGrid->GetRowCount(); ++iRow) {
        auto* pArb = reinterpret_cast<CArbitrage*>(m_pGrid->GetItemData(iRow, 0));
        // The match goes by the ordering of CArbitrage, not by address, since the set holds its
        // own copies. The row is then refilled from the model it points to.
        if (pArb && setUsing.count(*pArb))
            FillRow(iRow, pArb, false);
    }
    // Prices arrive after the list was sized to its headers: a column only widens, so a
    // spread never shows cut short and the columns do not jump at every tick.
    for (int iCol = 1; iCol < m_pGrid->GetColumnCount(); ++iCol) {
        // With a width of 60, a text needing 72 widens the column to 72, and a later one needing
        // 50 leaves it there. Column 0 is left out because it shows the model name, not a price.
        // AutoSizeGrid sets the widths afresh on a reload.
        const int iNeed = m_pGrid->GetColumnVirtualWidth(iCol);
        if (iNeed > m_pGrid->GetColumnWidth(iCol))
            m_pGrid->SetColumnWidth(iCol, iNeed);
    }
    RedrawNow();
}

// Returns a pointer into m_aArbitrages, or null without a selected model row. It must not be kept
// across a ReloadList.
CArbitrage* CIoViewReportArbitrage::GetSelectedArbitrage()
{
    if (!m_pGrid || !m_pGrid->GetSafeHwnd() || m_pGrid->GetRowCount() <= 1)
        return nullptr;
    const CCellRange Sel = m_pGrid->GetSelectedCellRange();
    if (!Sel.IsValid() || Sel.GetMaxRow() < 1)
        return nullptr;
    // Of a selection over several rows the lowest on screen counts: rows 2 to 4 give the model of
    // row 4.
    return reinterpret_cast<CArbitrage*>(m_pGrid->GetItemData(Sel.GetMaxRow(), 0));
}

// Finds the model by equality, so a copy made before a reload still matches although the addresses
// have changed. Returns the selected row, or -1 with the selection unchanged.
int CIoViewReportArbitrage::SelectArbitrage(const CArbitrage& Arb)
{
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return -1;
    for (int iRow = 1; iRow < m_pGrid->GetRowCount(); ++iRow) {
        const auto* pArb = reinterpret_cast<const CArbitrage*>(m_pGrid->GetItemData(iRow, 0));
        if (pArb && *pArb == Arb) {
            m_pGrid->SetSelectedSingleRow(iRow);
            m_pGrid->Invalidate();
            return iRow;
        }
    }
    return -1;
}

CMerch* CIoViewReportArbitrage::GetMerchXml()
{
    // Where a single merch is asked for, leg A stands for the selected model.
    if (CArbitrage* pArb = GetSelectedArbitrage())
        return pArb->m_MerchA.m_pMerch;
    return CIoViewBase::GetMerchXml();
}

// ---- opening, menu and commands ---------------------------------------------------------------------

INT_PTR CIoViewReportArbitrage::RunArbitrageDlg(BOOL bNew, CArbitrage* pArb)
{
    // The cast yields null if the main window is absent or of another class; callers then see the
    // same result as a cancelled dialog.
    CMainFrame* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
    return pMain ? pMain->RunArbitrageDialog(bNew, pArb) : IDCANCEL;
}

int CIoViewReportArbitrage::AskDelete()
{
    return TipsMessageBox(ArbTr(L"IoViewReportArbitrage_267_0", L"确认删除?"), AfxGetAppName(), MB_YESNO | MB_ICONQUESTION);
}

void CIoViewReportArbitrage::OpenArbitrage(CArbitrage* pArb)
{
    // A null model is accepted and ignored, which is what F5 passes when nothing is selected.
    if (CMainFrame* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()); pMain && pArb)
        pMain->ShowArbitrage(*pArb, this);
}

BOOL CIoViewReportArbitrage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The base handles every notification first, and its result stands for all but the grid's
    // double-click and right-click.
    const BOOL bBase = CIoViewBase::OnNotify(wParam, lParam, pResult);
    const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!pHdr || pHdr->idFrom != kIdGrid)
        return bBase;
    if (pHdr->code == UINT(NM_DBLCLK)) {
        const auto* pGrid = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
        // Row 0 is the caption row and holds a column id as item data, so it must not be cast to a
        // model pointer.
        if (m_pGrid && pGrid->iRow >= 1 && pGrid->iRow < m_pGrid->GetRowCount())
            OpenArbitrage(reinterpret_cast<CArbitrage*>(m_pGrid->GetItemData(pGrid->iRow, 0)));
        return TRUE;
    }
    if (pHdr->code == UINT(NM_RCLICK)) {
        ShowContextMenu();
        return TRUE;
    }
    return bBase;
}

BOOL CIoViewReportArbitrage::PreTranslateMessage(MSG* pMsg)
{
    // Taken before the message is dispatched, so F5 works while the grid has the focus. It is
    // consumed even when no model is selected.
    if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F5) {
        OpenArbitrage(GetSelectedArbitrage());
        return TRUE;
    }
    return CIoViewBase::PreTranslateMessage(pMsg);
}

void CIoViewReportArbitrage::OnUpdateIoViewMenu(CCmdUI* pCmdUI)
{
    if (pCmdUI && pCmdUI->m_nID == 33478) {
        pCmdUI->Enable(m_pGrid != nullptr);
        return;
    }
    CIoViewBase::OnUpdateIoViewMenu(pCmdUI);
}

// The returned popup is a submenu of the menu passed in, so the caller must keep that object alive
// while the popup is in use. Null means there is no menu to show.
CNewMenu* CIoViewReportArbitrage::BuildContextMenu(CNewMenu& menu)
{
    if (!menu.LoadMenu(kMenuResource))
        return nullptr;
    CNewMenu* pPopup = menu.GetSubMenu(0);
    if (!pPopup)
        return nullptr;
    if (!GetSelectedArbitrage()) {
        pPopup->EnableMenuItem(kCmdModify, MF_BYCOMMAND | MF_GRAYED);
        pPopup->EnableMenuItem(kCmdDelete, MF_BYCOMMAND | MF_GRAYED);
    }
    // The caption is replaced only while the lines are shown; otherwise the text from the resource
    // stays.
    if (m_iShowGridLine)
        pPopup->SetMenuText(kCmdGridLine, ArbTr(L"IoViewReportArbitrage_306_0", L"隐藏网格线"));
    // The submenu is found by its caption: first the translated one, then the untranslated text in
    // case the menu still carries that.
    CNewMenu* pInsert = pPopup->GetSubMenu(ArbTr(L"IoViewReportArbitrage_310_0", L"插入内容"));
    if (!pInsert)
        pInsert = pPopup->GetSubMenu(L"插入内容");
    AppendIoViewsMenu(pInsert, IsLockedSplit());
    if (m_hWnd && DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame())) {
        RemoveLockedMenuItems(pPopup);
        if (!CCfmManager::Instance().IsActiveCfmUserOnly())
            CMPIChildFrame::RemoveCopyPasteMenuItems(pPopup);
    }
    return pPopup;
}

void CIoViewReportArbitrage::OnExportData()
{
    if (m_pGrid && m_pGrid->GetSafeHwnd())
        ExportGridToCSV(m_pGrid.get(), nullptr, L"套利列表", 1, 0);
}

void CIoViewReportArbitrage::ShowContextMenu()
{
    CNewMenu menu;
    if (CNewMenu* pPopup = BuildContextMenu(menu)) {
        CPoint pt;
        ::GetCursorPos(&pt);
        // The main window receives the chosen command if there is one; otherwise this view does.
        CWnd* pOwner = AfxGetMainWnd();
        pPopup->TrackPopupMenu(TPM_VERTICAL, pt.x, pt.y, pOwner ? pOwner : this);
    }
    menu.DestroyMenu();
}

void CIoViewReportArbitrage::OnArbitrageCommand(UINT nID)
{
    switch (nID) {
    case kCmdAdd: RunArbitrageDlg(TRUE, nullptr); break;
    case kCmdModify:
        // The selection is looked up again here, so the command does nothing without a model even
        // if it did not come through the greyed menu.
        if (CArbitrage* pArb = GetSelectedArbitrage())
            RunArbitrageDlg(FALSE, pArb);
        break;
    case kCmdDelete:
        if (CArbitrage* pArb = GetSelectedArbitrage()) {
            // The store's notice reloads the rows, so the model is copied before it goes.
            const CArbitrage Arb = *pArb;
            // The question box runs its own message loop, so the rows may be reloaded while it is
            // open; only the copy is used from here on.
            if (AskDelete() == IDYES)
                CArbitrageManage::Instance()->DelArbitrage(Arb);
        }
        break;
    case kCmdGridLine:
        // The two members must change together: ToXml writes the integer, and the grid is given
        // the BOOL.
        m_iShowGridLine = m_iShowGridLine ? 0 : 1;
        m_bShowGridLine = m_iShowGridLine ? TRUE : FALSE;
        if (m_pGrid && m_pGrid->GetSafeHwnd()) {
            m_pGrid->ShowGridLine(m_bShowGridLine);
            m_pGrid->Invalidate();
        }
        break;
    default: break;
    }
}

// ---- the layout element ---------------------------------------------------------------------------

bool CIoViewReportArbitrage::FromXml(TiXmlElement* pElement)
{
    // An element with another name or view type is turned down before any member changes.
    if (!pElement || CString(pElement->Value()) != CString(GetXmlElementValue()))
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || CString(CA2W(pszType, CP_UTF8)) != GetIoViewXmlName())
        return false;
    int iLine = 0;
    // A missing or non-numeric attribute leaves the current setting alone and still counts as
    // success.
    if (pElement->QueryIntAttribute("ShowGridLine", &iLine) == TIXML_SUCCESS) {
        // Any nonzero number becomes 1, so an attribute of 5 is written back as 1.
        m_iShowGridLine = iLine != 0 ? 1 : 0;
        m_bShowGridLine = m_iShowGridLine ? TRUE : FALSE;
        if (m_pGrid && m_pGrid->GetSafeHwnd())
            m_pGrid->ShowGridLine(m_bShowGridLine);
    }
    return true;
}

CString CIoViewReportArbitrage::ToXml()
{
    CString Str;
    // The strings go through a variable argument list, hence the explicit GetString calls; the
    // temporaries behind them live until Format returns.
    Str.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%d\" >\n</%s>\n", L"IoView", L"IoViewType",
               ArbEsc(GetIoViewXmlName()).GetString(), L"TABNAME", ArbEsc(m_StrTabName).GetString(), L"TABTRADNAME",
               ArbEsc(m_StrTabTradName).GetString(), L"ShowGridLine", m_iShowGridLine, L"IoView");
    return Str;
}

CString CIoViewReportArbitrage::GetDefaultXML()
{
    CString Str;
    // Carries only the view type, so FromXml accepts it and leaves the grid line setting as it is.
    Str.Format(L"<%s %s=\"%s\" >\n</%s>\n", L"IoView", L"IoViewType", ArbEsc(GetIoViewXmlName()).GetString(), L"IoView");
    return Str;
}
