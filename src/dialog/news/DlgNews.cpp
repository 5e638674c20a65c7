#include "dialog/news/DlgNews.h"

#include "quotemodel/Language.h"

IMPLEMENT_DYNAMIC(CDlgNews, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgNews, CDialogEx)
    ON_WM_CTLCOLOR()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgNews::CDlgNews(CWnd* pParent)
    : CDialogEx(IDD, pParent), m_clrText(::GetSysColor(COLOR_BTNTEXT)), m_clrBack(::GetSysColor(COLOR_BTNFACE))
{
}

CDlgNews::~CDlgNews() = default;

BOOL CDlgNews::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    m_brBack.CreateSolidBrush(m_clrBack);
    SetDlgItemText(IDC_STATIC_TITLE, m_StrTitle);
    SetDlgItemText(IDC_STATIC_TIME, m_StrTime);
    // The edit shows line breaks only as CR LF.
    CString StrBody = m_StrBody;
    StrBody.Replace(L"\r\n", L"\n");
    StrBody.Replace(L"\n", L"\r\n");
    SetDlgItemText(IDC_EDIT_BODY, StrBody);
    if (CWnd* pOk = GetDlgItem(IDOK))
        pOk->SetFocus();
    return FALSE;
}

HBRUSH CDlgNews::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    (void)pWnd, (void)nCtlColor;
    pDC->SetTextColor(m_clrText);
    pDC->SetBkColor(m_clrBack);
    return HBRUSH(m_brBack.GetSafeHandle());
}

BOOL CDlgNews::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(rc, m_clrBack);
    return TRUE;
}
