/*
 * Presets one of three radio buttons from the stored choice and, on OK, stores the checked one
 * back.
 */
#include "dialog/settings/DlgOffLineDataTypeChoose.h"


IMPLEMENT_DYNAMIC(CDlgOffLineDataTypeChoose, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgOffLineDataTypeChoose, CDialogEx)
END_MESSAGE_MAP()

CDlgOffLineDataTypeChoose::CDlgOffLineDataTypeChoose(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgOffLineDataTypeChoose::~CDlgOffLineDataTypeChoose() = default;

BOOL CDlgOffLineDataTypeChoose::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetNeedChangeColor(TRUE);  // asked over skinned windows: it wears the skin too
    CheckRadioButton(IDC_ALL, IDC_LOCAL, IDC_ALL + m_iDataType);
    return TRUE;
}

void CDlgOffLineDataTypeChoose::OnOK()
{
    const int iChecked = GetCheckedRadioButton(IDC_ALL, IDC_LOCAL);
    // The ids are consecutive, so 1261 - 1260 gives 1; with no button checked the call returns 0
    // and EDTAll is taken.
    m_iDataType = iChecked >= IDC_ALL && iChecked <= IDC_LOCAL ? iChecked - IDC_ALL : EDTAll;
    CDialogEx::OnOK();
}
