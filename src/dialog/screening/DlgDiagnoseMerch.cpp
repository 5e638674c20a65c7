/*
 * Turns a typed code into a merchandise and closes with IDOK only when one is found; otherwise the
 * dialog stays open with a message for another try. Enter and the confirm button share OnConfirm,
 * which keeps the found merchandise in m_pMerch.
 */
#include "dialog/screening/DlgDiagnoseMerch.h"
#include "line5/Line5Program.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "quotemodel/Language.h"
#include "quotemodel/MerchManager.h"

IMPLEMENT_DYNAMIC(CDlgDiagnoseMerch, CDialog)

BEGIN_MESSAGE_MAP(CDlgDiagnoseMerch, CDialog)
    ON_BN_CLICKED(IDC_CONFIRM, &CDlgDiagnoseMerch::OnConfirm)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDlgDiagnoseMerch::CDlgDiagnoseMerch(CWnd* pParent) : CDialog(IDD, pParent) {}

BOOL CDlgDiagnoseMerch::OnInitDialog()
{
    CDialog::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    if (CWnd* pEdit = GetDlgItem(IDC_CODE)) {
        pEdit->ShowWindow(SW_SHOW);
        pEdit->SetFocus();
    }
    return FALSE;  // the focus stays in the edit
}

void CDlgDiagnoseMerch::OnOK()
{
    OnConfirm();  // Enter: as "确定"
}

void CDlgDiagnoseMerch::OnConfirm()
{
    auto* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
    CAbsCenterManager* pCenter = pMain ? pMain->GetCenterManager() : nullptr;
    CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
    // Without a main frame or its managers there is nothing to search, so the dialog stays open
    // and shows no message.
    if (!pMerchs)
        return;
    GetDlgItemText(IDC_CODE, m_StrCode);
    m_StrCode.Trim();
    // Null stands for "not found" in both branches; an empty code ends there without a search.
    CMerch* pMerch = nullptr;
    if (IsLine5Program())
        pMerch = m_StrCode.IsEmpty() ? nullptr : FindInDiagnoseMarkets(*pMerchs, m_StrCode);
    else if (!m_StrCode.IsEmpty() && !pMerchs->FindMerch(m_StrCode, pMerch))
        pMerch = nullptr;
    if (pMerch) {
        m_pMerch = pMerch;
        m_StrMessage.Empty();
        SetDlgItemText(IDC_MESSAGE, m_StrMessage);
        EndDialog(IDOK);
        return;
    }
    m_StrMessage = LgConvertTS(L"找不到此代码对应的商品");
    SetDlgItemText(IDC_MESSAGE, m_StrMessage);
}

// The order of the markets is their priority: a code present in both 7 and 1001 gives the
// merchandise of 7.
CMerch* CDlgDiagnoseMerch::FindInDiagnoseMarkets(CMerchManager& Merchs, const CString& StrCode)
{
    for (int iMarket : {1, 7, 1001, 1008})
        if (CMerch* pMerch = Merchs.FindMerch(StrCode, iMarket))
            return pMerch;
    return nullptr;
}

HBRUSH CDlgDiagnoseMerch::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH hBrush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    // Only the message text is recoloured; the base class's brush is returned unchanged.
    if (pWnd && pWnd->GetDlgCtrlID() == IDC_MESSAGE) {
        pDC->SetTextColor(kMessageColour);
        pDC->SetBkMode(TRANSPARENT);
    }
    return hBrush;
}
