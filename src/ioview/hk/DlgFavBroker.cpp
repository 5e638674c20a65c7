/*
 * Lets the user recolour or drop followed brokers in a grid that only mirrors CFavBrokerStore.
 * OnInitDialog first makes the font and row height, then creates, fills and lays out the grid; the
 * order matters because CreateGrid needs both values and the later steps need the grid. A click
 * comes in as GVN_SELCHANGING: its row yields a merchandise pointer and a broker text, the store
 * is asked for that entry and changed, and FillGrid reads the whole list back.
 */
#include "ioview/hk/DlgFavBroker.h"

#include "afxdlgs.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/GridCellSys.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "stores/FavBrokerStore.h"

#include <cstdlib>

namespace {

constexpr UINT kCellFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

struct T_Caption {
    const wchar_t* key;
    const wchar_t* text;
};
// The index is the grid column, so the order must stay that of kColMerch to kColDelete.
const T_Caption kCaptions[CDlgFavBroker::kColumns] = {
    {L"IoViewSingleReport_2473_1", L"商品"},
    {L"IoViewSingleReport_2473_2", L"经纪"},
    {L"IoViewSingleReport_2473_3", L"颜色"},
    {L"IoViewSingleReport_2473_4", L"删除"},
};

} // namespace

IMPLEMENT_DYNAMIC(CDlgFavBroker, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgFavBroker, CDialogEx)
    ON_WM_SIZE()
    ON_NOTIFY(GVN_SELCHANGING, CDlgFavBroker::IDC_GRID, &CDlgFavBroker::OnGridSelChanging)
END_MESSAGE_MAP()

CDlgFavBroker::CDlgFavBroker(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgFavBroker::~CDlgFavBroker()
{
    delete m_pCellFont;
}

INT_PTR CDlgFavBroker::ShowFavBrokerDialog()
{
    CDlgFavBroker Dlg;
    return Dlg.DoModal();
}

BOOL CDlgFavBroker::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIsNeedDragScale(FALSE);  // the list follows the size itself
    SetWindowText(CLanguage::GetInistance().TranslateText(L"IoViewSingleReport_2473_5", L"关注经纪管理"));
    // OnInitDialog runs once per DoModal, so an object shown twice would otherwise leak its first
    // font.
    delete m_pCellFont;
    m_pCellFont = new LOGFONTW{};
    if (CFont* pFont = GetFont())
        pFont->GetLogFont(m_pCellFont);
    // lfHeight is negative when it gives a character height, hence the abs: -12 makes rows of 32.
    // Without a dialog font the zeroed LOGFONTW leaves 20.
    m_iRowHeight = std::abs(int(m_pCellFont->lfHeight)) + 20;
    CreateGrid();
    FillGrid();
    ResizeGrid();
    return TRUE;
}

void CDlgFavBroker::CreateGrid()
{
    // Both windows are created only while they have no handle; the settings further down are
    // applied on every call. They start with empty rectangles and get their place in ResizeGrid.
    if (!m_ScrollFavBroker.GetSafeHwnd()) {
        m_ScrollFavBroker.Create(SBS_VERT | WS_CHILD | WS_VISIBLE | XSBS_SKINNED, this, CRect(0, 0, 0, 0), IDC_VSCROLL);
        m_ScrollFavBroker.SetScrollRange(0, 10);
    }
    if (!m_GridFavBroker.GetSafeHwnd() &&
        !m_GridFavBroker.Create(CRect(0, 0, 0, 0), this, IDC_GRID, WS_CHILD | WS_VISIBLE | WS_TABSTOP))
        return;
    CFaceScheme* pFace = CFaceScheme::Instance();
    if (CGridCellBase* pCell = m_GridFavBroker.GetDefaultCell(FALSE, FALSE)) {
        pCell->SetBackClr(pFace->GetSysColor(0));
        pCell->SetTextClr(pFace->GetSysColor(1));
        pCell->SetFormat(kCellFormat);
    }
    // The grid has a default cell for each mix of fixed and ordinary row and column, so the font
    // goes to all four.
    for (BOOL bRow : {FALSE, TRUE})
        for (BOOL bCol : {FALSE, TRUE})
            if (CGridCellBase* pCell = m_GridFavBroker.GetDefaultCell(bRow, bCol))
                pCell->SetFont(m_pCellFont);
    if (m_iRowHeight > 0)
        m_GridFavBroker.SetDefCellHeight(m_iRowHeight);
    m_ScrollFavBroker.SetOwnerWnd(&m_GridFavBroker);
    m_GridFavBroker.SetScrollBar(nullptr, &m_ScrollFavBroker);
    m_GridFavBroker.SetHeaderSort(FALSE);
    m_GridFavBroker.ShowGridLine(FALSE);
    m_GridFavBroker.SetDrawFixedCellGridLineAsNormal(TRUE);
    m_GridFavBroker.SetRowHeightFixed(TRUE);
    m_GridFavBroker.EnableSelection(FALSE);
    m_GridFavBroker.SetColumnCount(kColumns);
    m_GridFavBroker.SetRowCount(1);
    m_GridFavBroker.SetFixedRowCount(1);
    for (int c = 0; c < kColumns; ++c) {
        m_GridFavBroker.SetItemText(0, c, CLanguage::GetInistance().TranslateText(kCaptions[c].key, kCaptions[c].text));
        m_GridFavBroker.SetItemFont(0, c, m_pCellFont);
        m_GridFavBroker.SetItemFormat(0, c, kCellFormat);
    }
}

void CDlgFavBroker::FillGrid()
{
    if (!m_GridFavBroker.GetSafeHwnd())
        return;
    CFavBrokerStore::FavMap mapAll;
    CFavBrokerStore::Instance()->GetAllBrokers(mapAll);
    // Cutting back to the fixed rows drops the old entries but keeps the captions.
    m_GridFavBroker.SetRowCount(m_GridFavBroker.GetFixedRowCount());
    m_GridFavBroker.InsertRowBatchBegin();
    for (const auto& [pMerch, brokers] : mapAll) {
        if (!pMerch)
            continue;
        for (const auto& [StrBroker, item] : brokers) {
            const int iRow = m_GridFavBroker.InsertRowBatchForOne(pMerch->GetCode());
            if (iRow < 0)
                continue;
            // The click handler gets the merchandise back from this pointer, so every data row
            // needs it; a row without it ignores clicks.
            m_GridFavBroker.SetItemData(iRow, kColMerch, LPARAM(pMerch));
            m_GridFavBroker.SetItemText(iRow, kColBroker, StrBroker);
            m_GridFavBroker.SetItemText(iRow, kColColor, L"");
            m_GridFavBroker.SetItemBkColour(iRow, kColColor, item.m_clrBroker);
            m_GridFavBroker.SetItemText(iRow, kColDelete, L"\u00D7");
            for (int c : {int(kColMerch), int(kColBroker), int(kColDelete)}) {
                m_GridFavBroker.SetItemFormat(iRow, c, kCellFormat);
                m_GridFavBroker.SetItemFont(iRow, c, m_pCellFont);
            }
        }
    }
    m_GridFavBroker.InsertRowBatchEnd();
    m_GridFavBroker.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CDlgFavBroker::ResizeGrid()
{
    // WM_SIZE can arrive while the dialog is still being created, before there is a grid.
    if (!m_GridFavBroker.GetSafeHwnd())
        return;
    CRect rc;
    GetClientRect(&rc);
    // The bar takes a strip of its own width at the right: in a client area 400 wide with a bar of
    // 17, the grid gets 0 to 383 and the bar 383 to 400.
    const int iSplit = rc.right - m_ScrollFavBroker.GetFitHorW();
    m_ScrollFavBroker.SetSBRect(CRect(iSplit, rc.top, rc.right, rc.bottom));
    m_GridFavBroker.MoveWindow(CRect(rc.left, rc.top, iSplit, rc.bottom), TRUE);
    m_GridFavBroker.ExpandColumnsToFit(TRUE);
}

void CDlgFavBroker::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    ResizeGrid();
}

void CDlgFavBroker::OnGridSelChanging(NMHDR* pNotifyStruct, LRESULT* pResult)
{
    // Set before any early return, so a click that hits nothing is refused as a selection too.
    if (pResult)
        *pResult = 1;
    const auto* pNote = reinterpret_cast<const NM_GRIDVIEW*>(pNotifyStruct);
    if (!pNote)
        return;
    const int iRow = pNote->iRow, iCol = pNote->iColumn;
    // Row 0 holds the captions and column 0 the merchandise, which has no action of its own.
    if (iRow <= 0 || iCol <= 0 || iRow >= m_GridFavBroker.GetRowCount() || iCol >= kColumns)
        return;
    auto* pMerch = reinterpret_cast<CMerch*>(m_GridFavBroker.GetItemData(iRow, kColMerch));
    if (!pMerch)
        return;
    CFavBrokerStore* pStore = CFavBrokerStore::Instance();
    T_FavBroker Item;
    // The store decides whether the entry still exists, and the item it fills carries the colour
    // the picker starts with.
    if (!pStore->FindBroker(pMerch, m_GridFavBroker.GetItemText(iRow, kColBroker), &Item))
        return;
    if (iCol == kColColor) {
        CColorDialog Dlg(Item.m_clrBroker, 0, nullptr);
        if (Dlg.DoModal() == IDOK)
            pStore->SetBrokerColor(Item, Dlg.GetColor());
    } else if (iCol == kColDelete) {
        pStore->RemoveBroker(Item);
    }
    // Rows may have moved or gone, so iRow must not be used past this point. A cancelled picker or
    // a click on the broker text just rebuilds the list.
    FillGrid();
}
