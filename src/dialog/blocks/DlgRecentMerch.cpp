/*
 * Shows the frame's recently viewed list as a grid in which row 0 is the header and row i + 1
 * belongs to list entry i. The list is fetched from the frame again on each refresh, price message
 * and double click, so no copy is kept here. RefreshRows requests prices and writes the rows at
 * once with the values at hand; later UM_RealtimePrice messages rewrite single rows through
 * SetMerchRow. Closing runs through OnClose to DestroyWindow, and PostNcDestroy then frees the
 * object.
 */
#include "dialog/blocks/DlgRecentMerch.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCellSys.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/RealtimePrice.h"

namespace {

// DT_VCENTER works just together with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand in a name
// from being drawn as an underline.
constexpr UINT kCellFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

struct T_Header {
    const wchar_t* key;
    const wchar_t* text;
};
const T_Header kHeaders[CDlgRecentMerch::kColumns] = {
    {L"DlgRecentMerch_152_0", L"名称"},
    {L"DlgRecentMerch_156_0", L"最新价"},
    {L"DlgRecentMerch_160_0", L"昨收价"},
    {L"DlgRecentMerch_164_0", L"涨幅"},
};

} // namespace

IMPLEMENT_DYNAMIC(CDlgRecentMerch, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgRecentMerch, CDialogEx)
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_NOTIFY(NM_DBLCLK, IDC_GRID, &CDlgRecentMerch::OnGridDblClick)
    ON_MESSAGE(UM_RealtimePrice, &CDlgRecentMerch::OnRealtimeMsg)
END_MESSAGE_MAP()

CDlgRecentMerch::CDlgRecentMerch(CWnd* pParent) : CDialogEx(IDD, pParent) {}

BOOL CDlgRecentMerch::Create(CWnd* pParent)
{
    return CDialogEx::Create(IDD, pParent);
}

CMainFrame* CDlgRecentMerch::MainFrame() const
{
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

BOOL CDlgRecentMerch::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIsNeedDragScale(FALSE);  // the grid fills the client area itself
    CenterWindow();
    CreateGrid();
    RefreshRows();
    return TRUE;
}

// Can run again: windows that exist are kept, and the grid is emptied and sized anew. The windows
// start with empty rectangles; the grid gets the client area at the end and OnSize keeps it there.
void CDlgRecentMerch::CreateGrid()
{
    if (!m_XSBVert.GetSafeHwnd()) {
        m_XSBVert.Create(SBS_VERT | WS_CHILD | WS_VISIBLE, this, CRect(0, 0, 0, 0), IDC_VSCROLL);
        m_XSBVert.SetScrollRange(0, 10);
    }
    if (!m_XSBHorz.GetSafeHwnd()) {
        m_XSBHorz.Create(SBS_HORZ | WS_CHILD | WS_VISIBLE, this, CRect(0, 0, 0, 0), IDC_HSCROLL);
        m_XSBHorz.SetScrollRange(0, 0);
    }
    m_XSBVert.ShowWindow(SW_SHOW);
    m_XSBHorz.ShowWindow(SW_SHOW);

    if (!m_Grid.GetSafeHwnd()) {
        if (!m_Grid.Create(CRect(0, 0, 0, 0), this, IDC_GRID, WS_CHILD | WS_VISIBLE | WS_TABSTOP))
            return;
        if (CGridCellBase* pCell = m_Grid.GetDefaultCell(FALSE, FALSE)) {
            pCell->SetState(0);
            pCell->SetTextClr(RGB(160, 160, 160));
            pCell->SetFormat(kCellFormat);
        }
    }
    m_Grid.DeleteAllItems();
    if (!m_Grid.SetColumnCount(kColumns) || !m_Grid.SetRowCount(kRows) || !m_Grid.SetFixedRowCount(1))
        return;
    m_Grid.SetScrollBar(&m_XSBHorz, &m_XSBVert);
    m_XSBHorz.SetOwnerWnd(&m_Grid);
    m_XSBVert.SetOwnerWnd(&m_Grid);
    SetGridHeader();
    RefreshRows();
    CRect rc;
    GetClientRect(&rc);
    m_Grid.MoveWindow(&rc);
    m_Grid.ExpandToFit(TRUE);
}

void CDlgRecentMerch::SetGridHeader()
{
    if (!m_Grid.GetSafeHwnd())
        return;
    for (int c = 0; c < kColumns && c < m_Grid.GetColumnCount(); ++c) {
        m_Grid.SetItemFormat(0, c, kCellFormat);
        m_Grid.SetItemText(0, c, CLanguage::GetInistance().TranslateText(kHeaders[c].key, kHeaders[c].text));
    }
}

void CDlgRecentMerch::RefreshRows()
{
    CMainFrame* pFrame = MainFrame();
    CAbsCenterManager* pCenter = pFrame ? pFrame->GetCenterManager() : nullptr;
    if (!AfxGetApp() || !pCenter)
        return;
    CArray<T_RecentMerch, const T_RecentMerch&> aRecent;
    pFrame->GetRecentMerchList(aRecent);

    if (aRecent.GetSize() > 0) {
        CMmiReqRealtimePrice Req;
        for (INT_PTR i = 0; i < aRecent.GetSize(); ++i) {
            const CMerch* pMerch = aRecent[i].m_pMerch;
            // An entry without merchandise is left out of the request but keeps its row, which
            // then shows "_" and zeros.
            if (!pMerch)
                continue;
            AddRequestMerch(Req, pMerch->GetKey());
        }
        if (!Req.m_StrMerchCode.IsEmpty())
            pCenter->RequestData(Req, -1, 0);
    }
    if (!m_Grid.GetSafeHwnd())
        return;
    const int iRows = m_Grid.GetRowCount() - m_Grid.GetFixedRowCount();
    // Entries past the grid are dropped: with 12 entries and 10 free rows, entries 0 to 9 go to
    // rows 1 to 10.
    for (int i = 0; i < int(aRecent.GetSize()) && i < iRows; ++i)
        SetMerchRow(i + 1, aRecent[i].m_pMerch);
    m_Grid.Invalidate();
}

CDlgRecentMerch::T_Values CDlgRecentMerch::GetMerchValues(const CMerch* pMerch)
{
    T_Values v;
    if (!pMerch)
        return v;
    v.m_StrName = LgConvertTS(pMerch->m_MerchInfo.m_StrMerchCnName);
    v.m_iDecimals = pMerch->m_MerchInfo.m_iSaveDec;
    const CRealtimePrice* pPrice = pMerch->m_pRealtimePrice;
    if (!pPrice)
        return v;
    v.m_fLatest = pPrice->m_fPriceNew;
    v.m_fPrevClose = pPrice->m_fPricePrevClose;
    // Futures rise from the previous settlement.
    const double fBase = pMerch->GetReportType() == ERTFuturesCn ? double(pPrice->GetPreSettle()) : v.m_fPrevClose;
    // Example: latest 110.25 with a base of 105 gives 5.25 * 100 / 105 = 5 percent. A zero base
    // would divide by zero, and a zero latest price would show -100, so both give 0.
    v.m_fRise = (fBase == 0 || v.m_fLatest == 0) ? 0 : (v.m_fLatest - fBase) * 100 / fBase;
    return v;
}

void CDlgRecentMerch::SetMerchRow(int iRow, const CMerch* pMerch)
{
    CMainFrame* pFrame = MainFrame();
    if (!pFrame || !pFrame->GetCenterManager() || !m_Grid.GetSafeHwnd())
        return;
    // The eleventh list entry would be row 11, which equals the row count, so price messages for
    // entries beyond the grid end here.
    if (iRow < 0 || iRow >= m_Grid.GetRowCount())
        return;
    const T_Values v = GetMerchValues(pMerch);
    for (int c = 0; c < kColumns; ++c)
        m_Grid.SetItemFormat(iRow, c, kCellFormat);
    m_Grid.SetItemText(iRow, 0, v.m_StrName);

    // The cell type is set before the cell is fetched, since the cast gives null for a cell that
    // is not yet a CGridCellSymbol.
    m_Grid.SetCellType(iRow, 1, RUNTIME_CLASS(CGridCellSymbol));
    if (auto* pCell = dynamic_cast<CGridCellSymbol*>(m_Grid.GetCell(iRow, 1)))
        pCell->SetShowSymbol(CGridCellSymbol::ESSNone);
    m_Grid.SetItemText(iRow, 1, Float2SymbolString(v.m_fLatest, v.m_fPrevClose, v.m_iDecimals, false, true, false, false));

    m_Grid.SetItemText(iRow, 2, Float2String(v.m_fPrevClose, v.m_iDecimals, false, true, false));

    m_Grid.SetCellType(iRow, 3, RUNTIME_CLASS(CGridCellSymbol));
    if (auto* pCell = dynamic_cast<CGridCellSymbol*>(m_Grid.GetCell(iRow, 3))) {
        pCell->SetShowSymbol(CGridCellSymbol::ESSNone);
        pCell->SetShowSymbol(CGridCellSymbol::ESSArrowBefore);
    }
    m_Grid.SetItemText(iRow, 3, Float2SymbolString(v.m_fRise, 0, 2, false, true, true, false));
}

void CDlgRecentMerch::OnGridDblClick(NMHDR* pNotifyStruct, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
    const auto* pView = reinterpret_cast<const NM_GRIDVIEW*>(pNotifyStruct);
    CMainFrame* pFrame = MainFrame();
    // Row 0 is the header and a negative row is no cell; the others map to entry iRow - 1 of the
    // list as it is now.
    if (!pView || !pFrame || pView->iRow <= 0)
        return;
    CArray<T_RecentMerch, const T_RecentMerch&> aRecent;
    pFrame->GetRecentMerchList(aRecent);
    const int i = pView->iRow - 1;
    if (i >= int(aRecent.GetSize()) || !aRecent[i].m_pMerch)
        return;
    pFrame->ShowMerchInActivePage(aRecent[i].m_pMerch->GetMarketId(), aRecent[i].m_pMerch->GetCode());
}

LRESULT CDlgRecentMerch::OnRealtimeMsg(WPARAM wParam, LPARAM)
{
    // The pointer is just compared with the list's entries and not followed unless one matches, so
    // a message for merchandise that has left the list does no more than repaint the grid.
    const auto* pMerch = reinterpret_cast<const CMerch*>(wParam);
    if (CMainFrame* pFrame = MainFrame()) {
        CArray<T_RecentMerch, const T_RecentMerch&> aRecent;
        pFrame->GetRecentMerchList(aRecent);
        for (INT_PTR i = 0; i < aRecent.GetSize(); ++i)
            if (aRecent[i].m_pMerch == pMerch) {
                SetMerchRow(int(i) + 1, pMerch);
                break;
            }
    }
    if (m_Grid.GetSafeHwnd())
        m_Grid.Invalidate();
    return 1;
}

void CDlgRecentMerch::OnSize(UINT nType, int cx, int cy)
{
    if (m_Grid.GetSafeHwnd()) {
        m_Grid.MoveWindow(0, 0, cx, cy);
        m_Grid.ExpandColumnsToFit(TRUE);
        m_Grid.Invalidate();
    }
    CDialogEx::OnSize(nType, cx, cy);
}

BOOL CDlgRecentMerch::PreTranslateMessage(MSG* pMsg)
{
    // Posted and not sent: OnClose ends in the deletion of this object, which the base call below
    // still needs.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN))
        PostMessage(WM_CLOSE);
    return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgRecentMerch::OnClose()
{
    // The frame's pointer is cleared before the window goes, and just when it is this object, so
    // another instance's pointer survives. After DestroyWindow no member may be touched.
    if (CMainFrame* pFrame = MainFrame())
        if (pFrame->m_pDlgRecentMerch == this)
            pFrame->m_pDlgRecentMerch = nullptr;
    DestroyWindow();  // deletes this
}

void CDlgRecentMerch::PostNcDestroy()
{
    CDialogEx::PostNcDestroy();
    // Repeated here because the window can also be destroyed without WM_CLOSE, for instance
    // together with its parent.
    if (CMainFrame* pFrame = MainFrame())
        if (pFrame->m_pDlgRecentMerch == this)
            pFrame->m_pDlgRecentMerch = nullptr;
    // The object must therefore come from new, and its creator must not delete it.
    delete this;
}

bool CDlgRecentMerch::UiNotifyUpdate()
{
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    if (!m_Grid.GetSafeHwnd())
        return false;
    SetGridHeader();
    // The names pass through LgConvertTS, so the rows depend on the language as well as the
    // header.
    RefreshRows();
    return true;
}

void CDlgRecentMerch::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    SetGridHeader();
    if (eUpdate != ESFUSkin)
        return;
    m_XSBVert.InitResurceId(FALSE);
    m_XSBHorz.InitResurceId(FALSE);
    if (m_XSBVert.GetSafeHwnd())
        m_XSBVert.Invalidate();
    if (m_XSBHorz.GetSafeHwnd())
        m_XSBHorz.Invalidate();
    ResetSkin(0);
    RefreshRows();
}
