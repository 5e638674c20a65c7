/*
 * Edits a copy of one merchandise's alarm conditions, which the caller sets beforehand and reads
 * back after OK. Values go from m_Conditions to the members and on to the controls, and return the
 * same way only once the input has passed the check, so a refused OK or a Cancel leaves the
 * conditions as they were.
 */
#include "dialog/alarm/DlgAlarmModifyNew.h"

#include "app/AppServices.h"
#include "quotemodel/Language.h"
#include "quotemodel/UtilTool.h"

IMPLEMENT_DYNAMIC(CDlgAlarmModifyNew, CDialogEx)

CDlgAlarmModifyNew::CDlgAlarmModifyNew(CWnd* pParent) : CDialogEx(IDD, pParent) {}

void CDlgAlarmModifyNew::SetConditions(const CAlarmConditions& Cdts)
{
    m_Conditions = Cdts;
    m_bExisting = 1;
}

void CDlgAlarmModifyNew::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_CLOUD, m_bCloud);
    DDX_Text(pDX, IDC_UPPER, m_fUpper);
    DDX_Text(pDX, IDC_LOWER, m_fLower);
    DDX_Text(pDX, IDC_RISE, m_fRise);
    DDX_Text(pDX, IDC_FALL, m_fFall);
}

BOOL CDlgAlarmModifyNew::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetNeedChangeColor(TRUE);  // the client in the skin's colours, as the setting page
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    m_fUpper = m_Conditions.m_aValues[0];
    m_fLower = m_Conditions.m_aValues[1];
    m_bCloud = m_Conditions.m_bCloud ? 1 : 0;
    m_fRise = m_Conditions.m_aValues[3];
    m_fFall = m_Conditions.m_aValues[4];
    // The cloud choice is fixed for an existing alarm; the disabled box is still read by the
    // exchange and keeps its state.
    if (m_bExisting)
        if (CWnd* p = GetDlgItem(IDC_CLOUD))
            p->EnableWindow(FALSE);
    if (m_pMerch) {
        CString StrCaption;
        GetWindowText(StrCaption);
        SetWindowText(StrCaption + L" - " + CUtilTool::GetMerchNameUseLanguage(m_pMerch, 0));
    }
    // The members were filled after the base OnInitDialog, so the controls need this second
    // transfer.
    UpdateData(FALSE);
    return TRUE;
}

bool CDlgAlarmModifyNew::ValidateInput()
{
    m_StrError.Empty();
    if (!UpdateData(TRUE))
        return false;  // a text that is not a number: the exchange said so
    // One rule for new and existing alarms (0 leaves a break price unset).
    m_StrError = CAlarmConditions::CheckInput(m_fUpper, m_fLower, m_fRise, m_fFall);
    if (m_StrError.IsEmpty())
        return true;
    ShowToastMessageAt(GetSafeHwnd(), m_StrError, 0, 2000);
    return false;
}

void CDlgAlarmModifyNew::OnOK()
{
    if (!ValidateInput())
        return;
    // Index 2 is not edited here and keeps the value it came with.
    m_Conditions.m_aValues[0] = m_fUpper;
    m_Conditions.m_aValues[1] = m_fLower;
    m_Conditions.m_bCloud = m_bCloud;
    m_Conditions.m_aValues[3] = m_fRise;
    m_Conditions.m_aValues[4] = m_fFall;
    CDialogEx::OnOK();
}
