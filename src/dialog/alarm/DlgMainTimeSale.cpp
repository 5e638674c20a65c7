#include "dialog/alarm/DlgMainTimeSale.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "ioview/panels/IoViewMainTimeSale.h"
#include "quotemodel/Language.h"

#include <tinyxml.h>

#include <string>

IMPLEMENT_DYNCREATE(CDlgMainTimeSale, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgMainTimeSale, CDialogEx)
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {
CDlgMainTimeSale* g_pOpenMainTimeSaleDlg = nullptr;
}

CDlgMainTimeSale::CDlgMainTimeSale(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgMainTimeSale::~CDlgMainTimeSale()
{
    CUiNotifyCenter::GetInistance()->UnRegister(this);
    if (g_pOpenMainTimeSaleDlg == this)
        g_pOpenMainTimeSaleDlg = nullptr;
    delete m_pView;
}

CDlgMainTimeSale* CDlgMainTimeSale::GetOpen()
{
    return g_pOpenMainTimeSaleDlg && ::IsWindow(g_pOpenMainTimeSaleDlg->GetSafeHwnd()) ? g_pOpenMainTimeSaleDlg : nullptr;
}

BOOL CDlgMainTimeSale::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIsNeedDragScale(FALSE);
    UpdateTitle();
    m_pView = new CIoViewMainTimeSale;
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    m_pView->SetCenterManager(pDoc ? pDoc->m_pAbsCenterManager : nullptr);
    m_pView->SetOwnerValue(0);
    if (!m_pView->Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, this, CRect(0, 0, 0, 0), IDC_VIEW)) {
        delete m_pView;
        m_pView = nullptr;
    }
    // The view sets itself up from its own element, as a page would.
    if (m_pView) {
        const std::string StrXml(CW2A(m_pView->ToXml(), CP_UTF8));
        TiXmlDocument Doc;
        if (!StrXml.empty() && (Doc.Parse(StrXml.c_str(), nullptr, TIXML_ENCODING_UTF8), !Doc.Error()) &&
            Doc.FirstChildElement())
            m_pView->FromXml(Doc.FirstChildElement());
    }
    CUiNotifyCenter::GetInistance()->Register(this);
    LayoutView();
    return TRUE;
}

void CDlgMainTimeSale::UpdateTitle()
{
    if (GetSafeHwnd())
        SetWindowText(CLanguage::GetInistance().TranslateText(L"DlgMainMontiorInfo_764_0", L"主力监控"));
}

void CDlgMainTimeSale::LayoutView()
{
    if (!m_pView || !::IsWindow(m_pView->GetSafeHwnd()))
        return;
    CRect rc;
    GetClientRect(&rc);
    m_pView->MoveWindow(&rc);
    m_pView->Invalidate();
    m_pView->SelectItem(m_pView->GetSelectedIndex());
}

void CDlgMainTimeSale::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    LayoutView();
    Invalidate();
}

void CDlgMainTimeSale::OnDestroy()
{
    CUiNotifyCenter::GetInistance()->UnRegister(this);
    CDialogEx::OnDestroy();
}

bool CDlgMainTimeSale::UiNotifyUpdate()
{
    UpdateTitle();
    return true;
}

void CDlgMainTimeSale::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    if (eUpdate != ESFUSkin)
        return;
    ResetSkin(0);
    Invalidate();
}

void CDlgMainTimeSale::OnClose()
{
    ShowWindow(SW_HIDE);
}

BOOL CDlgMainTimeSale::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CDlgMainTimeSale::PostNcDestroy()
{
    delete m_pView;
    m_pView = nullptr;
    if (g_pOpenMainTimeSaleDlg == this)
        g_pOpenMainTimeSaleDlg = nullptr;
    CDialogEx::PostNcDestroy();
    delete this;
}

int ShowMainTimeSaleDialog()
{
    CDlgMainTimeSale* pDlg = CDlgMainTimeSale::GetOpen();
    if (!pDlg) {
        pDlg = new CDlgMainTimeSale(AfxGetMainWnd());
        if (!pDlg->Create(CDlgMainTimeSale::IDD, AfxGetMainWnd())) {
            delete pDlg;
            return 2;
        }
        g_pOpenMainTimeSaleDlg = pDlg;
    }
    if (!pDlg->IsWindowVisible())
        pDlg->CenterWindow();
    pDlg->ShowWindow(SW_SHOW);
    pDlg->BringWindowToTop();
    pDlg->SetFocus();
    return 1;
}
