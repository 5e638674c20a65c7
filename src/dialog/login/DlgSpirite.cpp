#include "dialog/login/DlgSpirite.h"

#include "app/MainFrm.h"
#include "ctrlpack/GridCellBase.h"
#include "quotemodel/Language.h"

#include <algorithm>

namespace {

constexpr DWORD kDataFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr DWORD kLabelFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

CDlgSpirite* g_pSpirite = nullptr;

} // namespace

IMPLEMENT_DYNAMIC(CDlgSpirite, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSpirite, CDialogEx)
    ON_WM_CLOSE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgSpirite::CDlgSpirite(CMainFrame* pFrame) : CDialogEx(IDD, pFrame), m_pFrame(pFrame) {}

CDlgSpirite* CDlgSpirite::GetInstance()
{
    return g_pSpirite;
}

CDlgSpirite* CDlgSpirite::Show(CMainFrame* pFrame)
{
    if (!g_pSpirite) {
        auto* pDlg = new CDlgSpirite(pFrame);
        g_pSpirite = pDlg;
        if (!pDlg->Create(IDD, pFrame)) {
            g_pSpirite = nullptr;
            delete pDlg;
            return nullptr;
        }
    }
    g_pSpirite->ShowWindow(SW_SHOW);
    return g_pSpirite;
}

CRect CDlgSpirite::PlaceOver(const CRect& rcFrameClient, int iStatusBarHeight, int w, int h)
{
    const int iLeft = rcFrameClient.right - w - 2;
    const int iTop = rcFrameClient.bottom - h - iStatusBarHeight - 18;
    return CRect(iLeft, iTop, iLeft + w, iTop + h + 15);
}

BOOL CDlgSpirite::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    CRect rcClient;
    GetClientRect(&rcClient);
    if (m_pFrame && ::IsWindow(m_pFrame->GetSafeHwnd())) {
        CRect rcFrame;
        m_pFrame->GetClientRect(&rcFrame);
        m_pFrame->ClientToScreen(&rcFrame);
        // The status bar's height, counted from its top: bars below it (the comment bar) are
        // kept clear too.
        CStatusBarEx& Bar = m_pFrame->m_wndStatusBar;
        int iBarHeight = 0;
        if (::IsWindow(Bar.GetSafeHwnd()) && Bar.IsWindowVisible()) {
            CRect rcBar;
            Bar.GetWindowRect(&rcBar);
            iBarHeight = std::max(0, rcFrame.bottom - rcBar.top);
        }
        MoveWindow(PlaceOver(rcFrame, iBarHeight, rcClient.Width(), rcClient.Height()));
    }
    BuildGrid();
    return TRUE;
}

void CDlgSpirite::BuildGrid()
{
    if (!m_XSBVert.GetSafeHwnd())
        m_XSBVert.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, this, CRect(0, 0, 0, 0), IDC_VSCROLL);
    m_XSBVert.SetScrollRange(0, 10, TRUE);
    m_XSBVert.ShowWindow(SW_SHOW);
    if (!m_XSBHorz.GetSafeHwnd())
        m_XSBHorz.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, this, CRect(0, 0, 0, 0), IDC_HSCROLL);
    m_XSBHorz.SetScrollRange(0, 0, TRUE);
    m_XSBHorz.ShowWindow(SW_SHOW);

    if (!m_Grid.GetSafeHwnd()) {
        if (!m_Grid.Create(CRect(0, 0, 0, 0), this, IDC_GRID, WS_CHILD | WS_VISIBLE | WS_TABSTOP))
            return;
        if (CGridCellBase* pDefault = m_Grid.GetDefaultCell(FALSE, FALSE)) {
            pDefault->SetBackClr(RGB(0, 0, 0));
            pDefault->SetTextClr(RGB(255, 0, 0));
            pDefault->SetFormat(kDataFormat);
        }
        m_Grid.SetBkColor(RGB(0, 0, 0));
    }
    m_Grid.SetColumnCount(kColumns);
    m_Grid.SetRowCount(kRows);
    if (!m_ImageList.GetSafeHandle())
        m_ImageList.Create(kImageBitmap, 16, 1, RGB(255, 255, 255));
    if (m_ImageList.GetSafeHandle())
        m_Grid.SetImageList(&m_ImageList);
    m_XSBVert.SetOwnerWnd(&m_Grid);
    m_XSBHorz.SetOwnerWnd(&m_Grid);
    m_Grid.SetScrollBar(&m_XSBHorz, &m_XSBVert);
    LayoutGrid();

    for (int c = 0; c < kColumns; ++c) {
        m_Grid.SetItemFormat(0, c, kLabelFormat);
        m_Grid.SetItemText(0, c, L"111");
    }
    for (int r = 1; r < kRows; ++r) {
        CString StrText;
        StrText.Format(L"服务%d", r);
        m_Grid.SetItemFormat(r, 0, kLabelFormat);
        m_Grid.SetItemText(r, 0, StrText);
    }
}

void CDlgSpirite::LayoutGrid()
{
    if (!m_Grid.GetSafeHwnd())
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    m_Grid.MoveWindow(rcClient);
    m_Grid.ExpandToFit();
}

void CDlgSpirite::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    LayoutGrid();
}

BOOL CDlgSpirite::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        PostMessage(WM_CLOSE);
        return TRUE;
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgSpirite::OnClose()
{
    DestroyWindow();
}

void CDlgSpirite::PostNcDestroy()
{
    if (g_pSpirite == this)
        g_pSpirite = nullptr;
    CDialogEx::PostNcDestroy();
    delete this;
}
