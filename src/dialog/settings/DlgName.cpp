/*
 * Shows a dialog for typing a name, with the caller's title and a translated OK caption, and keeps
 * the text once OK finds it non-empty.
 */
#include "dialog/settings/DlgName.h"

#include "quotemodel/Language.h"

IMPLEMENT_DYNCREATE(CDlgName, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgName, CDialogEx)
END_MESSAGE_MAP()

CDlgName::CDlgName(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgName::~CDlgName() = default;

BOOL CDlgName::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    const CLanguage& Language = CLanguage::GetInistance();
    SetDlgItemText(IDOK, Language.TranslateText(L"DlgName_0_0", L"确定"));
    if (!m_StrTitle.IsEmpty())
        SetWindowText(m_StrTitle);
    if (CWnd* pEdit = GetDlgItem(IDC_EDIT_NAME))
        pEdit->SetFocus();
    // FALSE keeps the focus just set on the edit; TRUE would let the dialog manager move it.
    return FALSE;
}

void CDlgName::OnOK()
{
    CString StrName;
    GetDlgItemText(IDC_EDIT_NAME, StrName);
    if (StrName.IsEmpty())
        return;
    m_StrName = StrName;
    EndDialog(IDOK);
}
