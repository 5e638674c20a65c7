#include "ioview/hk/DlgBrokerWatch.h"

#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/GridCellSys.h"

IMPLEMENT_DYNAMIC(CDlgBrokerWatch, CDialogEx)

namespace {
constexpr UINT DbwListId = 20301;
constexpr UINT DbwOrdersId = 20302;
} // namespace

BEGIN_MESSAGE_MAP(CDlgBrokerWatch, CDialogEx)
    ON_WM_CLOSE()
    ON_NOTIFY(LVN_ITEMCHANGED, DbwListId, &CDlgBrokerWatch::OnListSelChanged)
    ON_NOTIFY(NM_DBLCLK, DbwOrdersId, &CDlgBrokerWatch::OnOrdersDblClk)
END_MESSAGE_MAP()

CDlgBrokerWatch::CDlgBrokerWatch(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgBrokerWatch::~CDlgBrokerWatch() = default;

BOOL CDlgBrokerWatch::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CenterWindow();
    CreateGrids();
    return TRUE;
}

BOOL CDlgBrokerWatch::CreateGrids()
{
    CWnd* pFrame = GetDlgItem(IDC_FRAME);
    if (!pFrame)
        return FALSE;
    CRect R;
    pFrame->GetWindowRect(&R);
    ScreenToClient(&R);
    m_ScrollList.Create(WS_CHILD | WS_VISIBLE | XSBS_SKINNED | SBS_VERT, this, CRect(0, 0, 0, 0), IDC_SCROLL_LIST);
    m_ScrollList.SetScrollRange(0, 10, TRUE);
    m_ScrollOrders.Create(WS_CHILD | WS_VISIBLE | XSBS_SKINNED | SBS_VERT, this, CRect(0, 0, 0, 0), IDC_SCROLL_ORDERS);
    m_ScrollOrders.SetScrollRange(0, 0, TRUE);
    m_ScrollList.ShowWindow(SW_SHOW);
    m_ScrollOrders.ShowWindow(SW_SHOW);
    struct {
        CGridCtrlSys* pGrid;
        UINT nId;
        int iCols;
    } grids[] = {{&m_GridBrokerList, DbwListId, 1}, {&m_GridBrokerOrders, DbwOrdersId, 2}};
    for (auto& g : grids) {
        if (!::IsWindow(g.pGrid->GetSafeHwnd()) &&
            !g.pGrid->Create(CRect(0, 0, 0, 0), this, g.nId, WS_CHILD | WS_VISIBLE | WS_TABSTOP))
            return FALSE;
        if (CGridCellBase* pCell = g.pGrid->GetDefaultCell(FALSE, FALSE)) {
            pCell->SetBackClr(RGB(0, 0, 0));
            pCell->SetTextClr(RGB(160, 160, 160));
            pCell->SetFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        if (!g.pGrid->SetColumnCount(g.iCols) || !g.pGrid->SetRowCount(100))
            return FALSE;
        g.pGrid->SetRowHeight(0, 40);
    }
    m_ScrollList.SetOwnerWnd(&m_GridBrokerList);
    m_ScrollOrders.SetOwnerWnd(&m_GridBrokerOrders);
    m_GridBrokerList.SetScrollBar(nullptr, &m_ScrollList);
    m_GridBrokerOrders.SetScrollBar(nullptr, &m_ScrollOrders);
    m_GridBrokerList.MoveWindow(CRect(R.left, R.top, 100, R.bottom));
    m_GridBrokerOrders.MoveWindow(CRect(101, R.top, R.right, R.bottom));
    m_GridBrokerList.ExpandColumnsToFit();
    m_GridBrokerOrders.ExpandColumnsToFit();

    const LOGFONT* pHeader = CFaceScheme::Instance()->GetSysFont(ESFNormal);
    const LOGFONT* pSmall = CFaceScheme::Instance()->GetSysFont(ESFSmall);
    auto Caption = [&](CGridCtrlSys& Grid, int r, int c, LPCTSTR pszText, bool bYellow, const LOGFONT* pFont) {
        CGridCellBase* pCell = Grid.GetCell(r, c);
        if (!pCell)
            return;
        pCell->SetText(pszText);
        if (bYellow)
            pCell->SetTextClr(RGB(255, 255, 100));
        if (pFont)
            pCell->SetFont(pFont);
    };
    Caption(m_GridBrokerList, 0, 0, L"经纪", true, pHeader);
    Caption(m_GridBrokerList, 1, 0, L"01", false, pSmall);
    Caption(m_GridBrokerOrders, 0, 0, L"买盘信息(10)", true, pHeader);
    Caption(m_GridBrokerOrders, 0, 1, L"卖盘信息(20)", true, pHeader);
    return TRUE;
}

BOOL CDlgBrokerWatch::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN))
        PostMessage(WM_CLOSE);
    return CDialog::PreTranslateMessage(pMsg);
}

void CDlgBrokerWatch::OnClose()
{
    // The frame sees the window gone and makes a new one on its next command.
    DestroyWindow();
}

void CDlgBrokerWatch::OnListSelChanged(NMHDR*, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
}

void CDlgBrokerWatch::OnOrdersDblClk(NMHDR*, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
}
