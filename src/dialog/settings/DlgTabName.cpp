#include "dialog/settings/DlgTabName.h"

IMPLEMENT_DYNCREATE(CDlgTabName, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgTabName, CDialogEx)
END_MESSAGE_MAP()

CDlgTabName::CDlgTabName(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgTabName::~CDlgTabName() = default;

void CDlgTabName::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_EDIT_NAME, m_StrName);
}

BOOL CDlgTabName::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    if (auto* pEdit = static_cast<CEdit*>(GetDlgItem(IDC_EDIT_NAME))) {
        pEdit->SetFocus();
        pEdit->SetSel(0, m_StrName.GetLength());
    }
    return FALSE;  // the focus is on the edit
}
