/*
 * Fills the texts and the edit from members the caller sets beforehand, then checks the entry on
 * OK. The text must first parse as a number and then satisfy the bound. m_fValue and m_bChecked
 * are written after both tests pass, so a refused entry leaves them as they were.
 */
#include "dialog/settings/DlgSetValue.h"

#include "app/AppServices.h"
#include "quotemodel/Language.h"

#include <cwchar>

IMPLEMENT_DYNCREATE(CDlgSetValue, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSetValue, CDialogEx)
ON_BN_CLICKED(CDlgSetValue::IDC_CHECK_SET, &CDlgSetValue::OnCheckClicked)
END_MESSAGE_MAP()

CDlgSetValue::CDlgSetValue(CWnd* pParent, bool bShowCheck) : CDialogEx(IDD, pParent), m_bShowCheck(bShowCheck) {}

CDlgSetValue::~CDlgSetValue() = default;

BOOL CDlgSetValue::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    if (!m_StrCaption.IsEmpty())
        SetWindowText(m_StrCaption);
    if (!m_StrPrompt.IsEmpty())
        SetDlgItemText(IDC_STATIC_PROMPT, m_StrPrompt);
    SetDlgItemText(IDC_STATIC_RANGE, m_StrRange);
    CString StrValue;
    StrValue.Format(L"%g", double(m_fValue));
    SetDlgItemText(IDC_EDIT_VALUE, StrValue);
    CheckDlgButton(IDC_CHECK_SET, m_bChecked ? BST_CHECKED : BST_UNCHECKED);
    if (CWnd* pCheck = GetDlgItem(IDC_CHECK_SET))
        pCheck->ShowWindow(m_bShowCheck ? SW_SHOW : SW_HIDE);
    // Has to follow CheckDlgButton, because it reads the tick from the control and not from
    // m_bChecked.
    EnableValueControls();
    return TRUE;
}

void CDlgSetValue::EnableValueControls()
{
    const BOOL bEnable = !m_bShowCheck || IsDlgButtonChecked(IDC_CHECK_SET) == BST_CHECKED;
    for (int iId : {int(IDC_EDIT_VALUE), int(IDC_STATIC_RANGE)})
        if (CWnd* p = GetDlgItem(iId))
            p->EnableWindow(bEnable);
}

void CDlgSetValue::OnCheckClicked()
{
    EnableValueControls();
}

CString CDlgSetValue::RefusalText() const
{
    CString Str;
    Str.Format(m_iBoundMode == EBMMinimum ? L"请输入大于等于%.3f的值" : L"请输入小于等于%.3f的值", double(m_fBound));
    return Str;
}

void CDlgSetValue::ShowRefusal(const CString& StrText)
{
    TipsMessageBoxEx(GetSafeHwnd(), StrText, nullptr, MB_ICONQUESTION);
}

void CDlgSetValue::OnOK()
{
    CString StrValue;
    GetDlgItemText(IDC_EDIT_VALUE, StrValue);
    StrValue.Trim();
    wchar_t* pEnd = nullptr;
    const double f = std::wcstod(StrValue.GetString(), &pEnd);
    // wcstod stops at the first character it cannot use, so 12abc leaves pEnd on the a and fails.
    // Empty text needs its own test, since pEnd then points at the terminator.
    const bool bNumber = !StrValue.IsEmpty() && pEnd && *pEnd == 0;
    if (!bNumber) {
        // Not a number at all: the float exchange's own message, before any bound test.
        AfxMessageBox(AFX_IDP_PARSE_REAL, MB_ICONEXCLAMATION);
        if (CWnd* pEdit = GetDlgItem(IDC_EDIT_VALUE))
            pEdit->SetFocus();
        return;
    }
    // A value equal to the bound passes: a minimum of 5 takes 5 and refuses 4.5.
    if ((m_iBoundMode == EBMMinimum && f < m_fBound) || (m_iBoundMode == EBMMaximum && f > m_fBound)) {
        ShowRefusal(RefusalText());
        return;
    }
    m_fValue = float(f);
    // With the box hidden the user had no say, so the caller's m_bChecked is kept.
    m_bChecked = m_bShowCheck ? IsDlgButtonChecked(IDC_CHECK_SET) == BST_CHECKED : m_bChecked;
    EndDialog(IDOK);
}
