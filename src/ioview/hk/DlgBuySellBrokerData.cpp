#include "ioview/hk/DlgBuySellBrokerData.h"

#include "app/MainFrm.h"
#include "ioview/hk/IoViewHKBuySellData.h"
#include "quotemodel/Language.h"

IMPLEMENT_DYNCREATE(CDlgBuySellBrokerData, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgBuySellBrokerData, CDialogEx)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CDlgBuySellBrokerData::CDlgBuySellBrokerData(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgBuySellBrokerData::~CDlgBuySellBrokerData()
{
    delete m_pHostedView;
}

void CDlgBuySellBrokerData::SetTitle()
{
    SetWindowText(CLanguage::GetInistance().TranslateText(L"DlgBuySellBrokerData_800_0", L"买卖经纪"));
}

BOOL CDlgBuySellBrokerData::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    if (!m_pCenter)
        if (auto* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()))
            m_pCenter = pMain->GetCenterManager();
    m_pHostedView = new CIoViewHKBuySellData;
    m_pHostedView->SetCenterManager(m_pCenter);
    m_pHostedView->Create(AfxRegisterWndClass(CS_DBLCLKS), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this,
                          kHostedViewId);
    m_pHostedView->SetInDialog(TRUE);
    m_pHostedView->SetFocus();
    SetTitle();
    MoveWindow(0, 0, 855, 500);
    CenterWindow();
    ResizeView();
    return TRUE;
}

void CDlgBuySellBrokerData::ShowMerch(int iMarketId, const CString& StrCode, BOOL bShowNumber, BOOL bNotify)
{
    if (!m_pHostedView)
        return;
    m_pHostedView->ShowBrokerQueue(iMarketId, StrCode, bShowNumber ? 1 : 0, bNotify ? 1 : 0);
    m_pHostedView->Invalidate(TRUE);
}

void CDlgBuySellBrokerData::ShowBroker(int iBrokerNo)
{
    if (!m_pHostedView)
        return;
    m_pHostedView->ShowBrokerData(iBrokerNo);
    m_pHostedView->Invalidate(TRUE);
}

void CDlgBuySellBrokerData::ResizeView()
{
    if (!m_pHostedView || !::IsWindow(m_pHostedView->GetSafeHwnd()))
        return;
    CRect rc;
    GetClientRect(&rc);
    m_pHostedView->MoveWindow(&rc, TRUE);
}

void CDlgBuySellBrokerData::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    ResizeView();
    Invalidate(TRUE);
}

BOOL CDlgBuySellBrokerData::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CDlgBuySellBrokerData::OnPaint()
{
    CPaintDC dc(this);
}

void CDlgBuySellBrokerData::OnClose()
{
    ShowWindow(SW_HIDE);
}

bool CDlgBuySellBrokerData::UiNotifyUpdate()
{
    SetTitle();
    return false;
}

void CDlgBuySellBrokerData::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    if (int(eUpdate) != 2)
        return;
    ResetSkin(0);
    SetTitle();
}

void CDlgBuySellBrokerData::PostNcDestroy()
{
    delete m_pHostedView;
    m_pHostedView = nullptr;
    CDialogEx::PostNcDestroy();
}
