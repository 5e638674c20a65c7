#include "dialog/login/DlgNetWork.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/Components.h"
#include "ctrlpack/GridCellBase.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/MerchManager.h"

namespace {
constexpr UINT NetWorkkCenter = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr UINT NetWorkkLeft = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr int NetWorkkKinds = 6;
} // namespace

const T_FlowKindName CDlgNetWork::s_aKinds[6] = {
    {L"General", 1}, {L"KLine", 2}, {L"TimeSale", 4}, {L"Price", 8}, {L"Level2", 16}, {L"Tick", 32},
};

IMPLEMENT_DYNAMIC(CDlgNetWork, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgNetWork, CDialogEx)
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgNetWork::CDlgNetWork(CMainFrame* pFrame) : CDialogEx(IDD, pFrame), m_pFrame(pFrame) {}

BOOL CDlgNetWork::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIsNeedDragScale(FALSE);
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    CenterWindow();
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    if (!pDoc || !pDoc->m_pQuoteCommHolder) {
        PostMessage(WM_CLOSE);  // nothing to show
        return FALSE;
    }
    pDoc->m_pQuoteCommHolder->GetQuoteComms(m_aComms);
    BuildGrid();
    return TRUE;
}

void CDlgNetWork::BuildGrid()
{
    if (!m_XSBVert.GetSafeHwnd()) {
        m_XSBVert.Create(SBS_VERT | WS_CHILD, this, CRect(0, 0, 0, 0), IDC_VSCROLL);
        m_XSBVert.SetScrollRange(0, 10);
    }
    if (!m_XSBHorz.GetSafeHwnd()) {
        m_XSBHorz.Create(SBS_HORZ | WS_CHILD, this, CRect(0, 0, 0, 0), IDC_HSCROLL);
        m_XSBHorz.SetScrollRange(0, 0);
    }
    m_XSBVert.ShowWindow(SW_HIDE);
    m_XSBHorz.ShowWindow(SW_HIDE);
    if (!m_Grid.GetSafeHwnd()) {
        if (!m_Grid.Create(CRect(0, 0, 0, 0), this, IDC_GRID, WS_CHILD | WS_VISIBLE | WS_TABSTOP))
            return;
        if (CGridCellBase* pCell = m_Grid.GetDefaultCell(FALSE, FALSE)) {
            pCell->SetTextClr(RGB(160, 160, 160));
            pCell->SetFormat(NetWorkkCenter);
        }
    }
    m_Grid.DeleteAllItems();

    struct T_Market {
        int iId;
        CString StrName;
    };
    std::vector<T_Market> aMarkets;
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    CMerchManager* pMerchs = pDoc && pDoc->m_pAbsCenterManager ? pDoc->m_pAbsCenterManager->GetMerchManager() : nullptr;
    if (pMerchs)
        for (INT_PTR b = 0; b < pMerchs->m_BreedListPtr.GetSize(); ++b)
            if (const CBreed* pBreed = pMerchs->m_BreedListPtr[b])
                for (INT_PTR m = 0; m < pBreed->m_MarketListPtr.GetSize(); ++m)
                    if (const CMarket* pMarket = pBreed->m_MarketListPtr[m])
                        aMarkets.push_back({pMarket->GetMarketId(), pMarket->m_MarketInfo.m_StrCnName});

    const int iCols = 1 + int(m_aComms.GetSize());
    const int iRows = 1 + NetWorkkKinds * int(aMarkets.size());
    m_Grid.SetColumnCount(iCols);
    m_Grid.SetRowCount(iRows);
    m_Grid.SetFixedRowCount(1);
    m_Grid.SetFixedColumnCount(1);
    m_Grid.SetScrollBar(&m_XSBHorz, &m_XSBVert);
    m_XSBHorz.SetOwnerWnd(&m_Grid);
    m_XSBVert.SetOwnerWnd(&m_Grid);
    CRect rc;
    GetClientRect(&rc);
    m_Grid.MoveWindow(&rc);

    m_Grid.SetItemFormat(0, 0, NetWorkkCenter);
    m_Grid.SetItemText(0, 0, LgConvertTS(L"F5 切换显示模式 F6 显示所有/局部"));
    for (int c = 1; c < iCols; ++c) {
        CString StrHead;
        StrHead.Format(LgConvertTS(L"服务器%d"), c);
        m_Grid.SetItemFormat(0, c, NetWorkkCenter);
        m_Grid.SetItemFgColour(0, c, RGB(255, 0, 0));
        m_Grid.SetItemText(0, c, StrHead);
    }
    int iRow = 1;
    for (const T_Market& Market : aMarkets) {
        for (const T_FlowKindName& Kind : s_aKinds) {
            m_Grid.SetItemFormat(iRow, 0, NetWorkkLeft);
            m_Grid.SetItemFgColour(iRow, 0, RGB(135, 206, 255));
            m_Grid.SetItemText(iRow, 0, Market.StrName + Kind.m_pszName);
            for (int c = 1; c < iCols; ++c)
                FillCell(m_aComms[c - 1], Market.iId, Kind.m_iBit, iRow, c);
            ++iRow;
        }
    }
    m_Grid.AutoSizeColumn(0);
    m_Grid.ExpandColumnsToFit(FALSE);
}

void CDlgNetWork::FillCell(CQuoteComm* pComm, int, int, int iRow, int iCol)
{
    // The embedded market and every server serve all kinds of a market: the connection says it.
    if (pComm && pComm->IsConnected())
        m_Grid.SetItemBkColour(iRow, iCol, kServedColor);
}

void CDlgNetWork::SwitchDisplayMode()
{
    for (int r = m_Grid.GetFixedRowCount(); r < m_Grid.GetRowCount(); ++r) {
        for (int c = m_Grid.GetFixedColumnCount(); c < m_Grid.GetColumnCount(); ++c) {
            const COLORREF crBk = m_Grid.GetItemBkColour(r, c);
            const CString StrText = m_Grid.GetItemText(r, c);
            // The texts go on the skin's own background (black text on a black cell would
            // hide "NO").
            if (m_bTextMode) {
                const bool bServed = crBk != 0 && crBk != CLR_DEFAULT;
                m_Grid.SetItemFgColour(r, c, bServed ? crBk : CLR_DEFAULT);
                m_Grid.SetItemText(r, c, bServed ? L"YES" : L"NO");
                m_Grid.SetItemBkColour(r, c, CLR_DEFAULT);
                m_Grid.SetItemFormat(r, c, NetWorkkCenter);
            } else if (StrText == L"YES") {
                m_Grid.SetItemBkColour(r, c, m_Grid.GetItemFgColour(r, c));
                m_Grid.SetItemText(r, c, L"");
            } else if (StrText == L"NO") {
                m_Grid.SetItemBkColour(r, c, CLR_DEFAULT);
                m_Grid.SetItemText(r, c, L"");
            }
        }
    }
    m_Grid.RedrawWindow();
}

void CDlgNetWork::OnKey(UINT nKey)
{
    switch (nKey) {
    case VK_RETURN:
    case VK_ESCAPE:
        PostMessage(WM_CLOSE);
        break;
    case VK_F5:
        m_bTextMode = !m_bTextMode;
        SwitchDisplayMode();
        if (IsZoomed())
            ShowWindow(SW_RESTORE);
        break;
    case VK_F6:
        if (!m_Grid.GetSafeHwnd())
            break;
        m_bShowAll = !m_bShowAll;
        if (m_bShowAll)
            ShowWindow(SW_MAXIMIZE);
        for (int r = 1; r < m_Grid.GetRowCount(); ++r)
            m_Grid.SetRowHeight(r, m_Grid.GetRowHeight(0));
        break;
    default:
        break;
    }
    if (m_Grid.GetSafeHwnd()) {
        m_Grid.Refresh();
        m_Grid.SetFocus();
    }
}

BOOL CDlgNetWork::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN) {
        OnKey(UINT(pMsg->wParam));
        if (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_F5 || pMsg->wParam == VK_F6)
            return TRUE;
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgNetWork::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    if (!m_Grid.GetSafeHwnd())
        return;
    CRect rc;
    GetClientRect(&rc);
    m_Grid.MoveWindow(&rc);
    m_Grid.ExpandColumnsToFit(FALSE);
    m_Grid.RedrawWindow();
}

void CDlgNetWork::PostNcDestroy()
{
    if (m_pFrame)
        m_pFrame->OnNetWorkDlgGone(this);
    CDialogEx::PostNcDestroy();
    delete this;
}
