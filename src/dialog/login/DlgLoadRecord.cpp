#include "dialog/login/DlgLoadRecord.h"

#include "ctrlpack/SkinManager.h"
#include "quotemodel/Language.h"

IMPLEMENT_DYNAMIC(CDlgLoadRecord, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgLoadRecord, CDialogEx)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgLoadRecord::CDlgLoadRecord(CWnd* pParent) : CDialogEx(IDD, pParent) {}

BOOL CDlgLoadRecord::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    CRect rc;
    GetClientRect(&rc);
    rc.left += 3;
    rc.bottom -= 30;
    if (CWnd* pEdit = GetDlgItem(IDC_EDIT_RECORD)) {
        pEdit->MoveWindow(&rc);
        pEdit->SetWindowText(m_StrText);
        pEdit->SetFocus();
        pEdit->SendMessage(EM_SETSEL, WPARAM(-1), 0);
        ::HideCaret(pEdit->GetSafeHwnd());
    }
    return FALSE;  // the edit has the focus
}

BOOL CDlgLoadRecord::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, CSkinManager::Ins()->GetOneColor(9));
    return TRUE;
}

IMPLEMENT_DYNAMIC(CDlgMarketDataDownLoad, CDialogEx)

CDlgMarketDataDownLoad::CDlgMarketDataDownLoad(CWnd* pParent) : CDialogEx(IDD, pParent) {}

BOOL CDlgMarketDataDownLoad::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_Progress.SubclassDlgItem(IDC_PROGRESS, this);
    return TRUE;
}

void CDlgMarketDataDownLoad::SetProgressRange(int iTotal)
{
    m_iPos = 0;
    if (!m_Progress.GetSafeHwnd())
        return;
    m_Progress.SetRange32(0, iTotal);
    m_Progress.SetBarColor(RGB(1, 27, 146));
    m_Progress.SetPos(0);
}

void CDlgMarketDataDownLoad::SetProgress(int iPos, const CString& StrText)
{
    m_iPos = iPos;
    m_StrStatus = StrText;
    if (m_Progress.GetSafeHwnd())
        m_Progress.SetPos(iPos);
    if (CWnd* pStatus = GetDlgItem(IDC_STATIC_STATUS))
        pStatus->SetWindowText(m_StrStatus);
}
