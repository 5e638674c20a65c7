/*
 * Runs a modal password prompt and, when OK is pressed, keeps the typed text apart from the edit
 * field's own string for AskAndCheck to test against the formula.
 */
#include "dialog/formula/DlgFormularPwd.h"

#include "app/AppServices.h"
#include "indicalc/FormulaLib.h"
#include "quotemodel/Language.h"

IMPLEMENT_DYNAMIC(CDlgFormularPwd, CDialogEx)

CDlgFormularPwd::CDlgFormularPwd(CWnd* pParent) : CDialogEx(IDD, pParent) {}

void CDlgFormularPwd::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PASSWORD, m_StrEdit);
}

BOOL CDlgFormularPwd::OnInitDialog()
{
    // The texts are translated under the template number as the window opens (CDialogEx).
    CDialogEx::OnInitDialog();
    if (CWnd* pEdit = GetDlgItem(IDC_PASSWORD)) {
        pEdit->SetFocus();
        // FALSE keeps the focus set here; TRUE would let Windows move it to the default control.
        return FALSE;
    }
    return TRUE;
}

void CDlgFormularPwd::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Copied on OK alone, so GetPassword stays empty after Cancel.
    m_StrConfirmed = m_StrEdit;
    CDialogEx::OnOK();
}

bool CDlgFormularPwd::AskAndCheck(const CFormularContent& Content)
{
    CDlgFormularPwd Dlg;
    if (Dlg.DoModal() != IDOK)
        return false;
    if (Content.CheckPassword(Dlg.GetPassword()))
        return true;
    ShowToastMessage(CLanguage::GetInistance().TranslateText(L"CTaiKlineDlgEditScreenStock_890_0", L"密码错误!"), 0,
                     2000);
    return false;
}
