#include "dialog/formula/DlgIndexSearch.h"

IMPLEMENT_DYNAMIC(CDlgIndexSearch, CDialogEx)

// A light grey face: CDialogEx draws the labels transparently over it.
CDlgIndexSearch::CDlgIndexSearch(CWnd* pParent) : CDialogEx(IDD, pParent, FALSE, kBackColor) {}

void CDlgIndexSearch::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_KEYWORD, m_StrKeyword);
}

BOOL CDlgIndexSearch::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    if (CWnd* pEdit = GetDlgItem(IDC_KEYWORD)) {
        pEdit->SetFocus();
        return FALSE;
    }
    return TRUE;
}
