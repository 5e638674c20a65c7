/*
 * Edits a private copy of one condition: Setup stores it before the dialog runs, OnInitDialog
 * turns it into control values, and OnOK writes it back to m_Cell once the input is valid.
 * GetCondition then hands out that copy, which a cancelled dialog leaves as Setup stored it.
 */
#include "dialog/screening/DlgCustomCondition.h"

#include "quotemodel/Language.h"

IMPLEMENT_DYNAMIC(CDlgCustomCondition, CDialogEx)

CDlgCustomCondition::CDlgCustomCondition(CWnd* pParent) : CDialogEx(IDD, pParent) {}

void CDlgCustomCondition::Setup(int iMode, const T_CustomCdtCell& Cell, const CString& StrName, const CString& StrUnit)
{
    m_iMode = iMode;
    m_Cell = Cell;
    m_StrName = StrName;
    m_StrUnit = StrUnit;
}

void CDlgCustomCondition::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_COMPARE, m_iCompare);
    DDX_Text(pDX, IDC_VALUE, m_fValue);
    DDX_Text(pDX, IDC_NAME, m_StrName);
    DDX_Text(pDX, IDC_UNIT, m_StrUnit);
}

BOOL CDlgCustomCondition::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    const CLanguage& Language = CLanguage::GetInistance();
    Language.TranslateDialog(this, IDD);
    if (auto* pBox = static_cast<CComboBox*>(GetDlgItem(IDC_COMPARE))) {
        // The order of the three strings is the mapping: rows 0, 1 and 2 stand for m_iCmp -1, 0
        // and 1.
        pBox->ResetContent();
        pBox->AddString(Language.TranslateText(L"dlgcustomcondition_56_0", L"小于"));
        pBox->AddString(Language.TranslateText(L"dlgcustomcondition_57_0", L"等于"));
        pBox->AddString(Language.TranslateText(L"dlgcustomcondition_58_0", L"大于"));
    }
    SetWindowText(m_iMode == EMAdd ? Language.TranslateText(L"dlgcustomcondition_55_0", L"增加定制条件")
                                   : Language.TranslateText(L"dlgcustomcondition_59_0", L"修改定制条件"));
    m_fValue = m_Cell.m_fValue;
    // A comparison outside the three shows none chosen; OK then needs one.
    m_iCompare = m_Cell.m_iCmp >= -1 && m_Cell.m_iCmp <= 1 ? m_Cell.m_iCmp + 1 : -1;
    // Comes after the strings are added, because DDX_CBIndex selects by position and an empty box
    // has no row to select.
    UpdateData(FALSE);
    return TRUE;
}

void CDlgCustomCondition::OnOK()
{
    // A value that is not a number keeps the dialog open with the framework's message.
    if (!UpdateData(TRUE))
        return;
    if (m_iCompare < 0 || m_iCompare > 2)
        return;
    m_Cell.m_iCmp = m_iCompare - 1;
    m_Cell.m_fValue = m_fValue;
    EndDialog(IDOK);
}
