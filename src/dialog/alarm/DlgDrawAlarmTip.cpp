/*
 * Shows a modal tip whose text comes from the drawn-line alarm manager and, on its button, hands
 * the "no more" check box back as that manager's flag before closing.
 */
#include "dialog/alarm/DlgDrawAlarmTip.h"

#include "dialog/alarm/DrawAlarmManager.h"

BEGIN_MESSAGE_MAP(CDlgDrawAlarmTip, CDialogEx)
ON_WM_CTLCOLOR()
ON_BN_CLICKED(CDlgDrawAlarmTip::IDC_GOT_IT, &CDlgDrawAlarmTip::OnGotIt)
END_MESSAGE_MAP()

CDlgDrawAlarmTip::CDlgDrawAlarmTip(CWnd* pParent) : CDialogEx(IDD, pParent, FALSE, RGB(255, 255, 255)) {}

CDlgDrawAlarmTip::~CDlgDrawAlarmTip() = default;

BOOL CDlgDrawAlarmTip::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIsNeedDragScale(FALSE);
    SetDlgItemText(IDC_TIP, CDrawAlarmManager::Instance()->GetExpireTipInfo());
    return TRUE;
}

HBRUSH CDlgDrawAlarmTip::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH hbr = CDialogEx::OnCtlColor(pDC, pWnd, nCtlColor);
    if (nCtlColor == CTLCOLOR_STATIC) {
        // The brush is made at the first static control and kept in a member, because the system
        // paints with the returned handle after this call.
        if (!m_BrushWhite.GetSafeHandle())
            m_BrushWhite.CreateSolidBrush(RGB(255, 255, 255));
        pDC->SetBkMode(TRANSPARENT);
        return HBRUSH(m_BrushWhite.GetSafeHandle());
    }
    return hbr;
}

void CDlgDrawAlarmTip::OnGotIt()
{
    CDrawAlarmManager::Instance()->SetShowExpireTip(IsDlgButtonChecked(IDC_NO_MORE) != BST_CHECKED);
    EndDialog(IDOK);
}
