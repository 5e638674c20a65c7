#include "dialog/settings/DlgChouMaSetting.h"

#include "app/AppServices.h"
#include "ioview/chart/IoViewChouMa.h"
#include "quotemodel/Language.h"

#include <algorithm>
#include <cwchar>

IMPLEMENT_DYNCREATE(CDlgChouMaSetting, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgChouMaSetting, CDialogEx)
    ON_BN_CLICKED(CDlgChouMaSetting::IDC_BUTTON_ADD, &CDlgChouMaSetting::OnAddPeriod)
    ON_BN_CLICKED(CDlgChouMaSetting::IDC_DELETE, &CDlgChouMaSetting::OnDeletePeriod)
    ON_NOTIFY(TCN_SELCHANGE, CDlgChouMaSetting::IDC_TAB, &CDlgChouMaSetting::OnTabSelChange)
END_MESSAGE_MAP()

namespace {

CString CmText(const wchar_t* pszKey, const wchar_t* pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

// The edit's text read as "%f"; false when it starts with no number.
bool CmReadFloat(CWnd* pDlg, int nId, float& f)
{
    CString Str;
    pDlg->GetDlgItemText(nId, Str);
    return std::swscanf(Str.GetString(), L"%f", &f) == 1;
}

CString CmFloatText(float f)
{
    CString Str;
    Str.Format(L"%f", double(f));
    return Str;
}

}  // namespace

CDlgChouMaSetting::CDlgChouMaSetting(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgChouMaSetting::~CDlgChouMaSetting() = default;

std::vector<int>& CDlgChouMaSetting::GetTabPeriods()
{
    CTabCtrl* pTab = static_cast<CTabCtrl*>(GetDlgItem(IDC_TAB));
    return pTab && pTab->GetCurSel() == 1 ? m_Param.m_aCycles1 : m_Param.m_aCycles0;
}

BOOL CDlgChouMaSetting::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    m_Param = GetChouMaSetting();
    CheckRadioButton(IDC_RADIO_AVERAGE, IDC_RADIO_TRIANGLE,
                     m_Param.m_iChengBenFenBuSuanFa == 0 ? IDC_RADIO_AVERAGE : IDC_RADIO_TRIANGLE);
    SetDlgItemText(IDC_EDIT_RATIO, CmFloatText(m_Param.m_fTradeRateRatio));
    SetDlgItemText(IDC_EDIT_RATE, CmFloatText(m_Param.m_fDefaultTradeRate * 100));
    SetDlgItemText(IDC_EDIT_PERIOD, L"40");
    if (auto* pTab = static_cast<CTabCtrl*>(GetDlgItem(IDC_TAB))) {
        pTab->InsertItem(0, CmText(L"DlgChouMaSetting_68_0", L"远期成本分布"));
        pTab->InsertItem(1, CmText(L"DlgChouMaSetting_69_0", L"近期成本分布"));
        pTab->SetCurSel(0);
    }
    FillPeriodList();
    return TRUE;
}

void CDlgChouMaSetting::FillPeriodList()
{
    CListBox* pList = static_cast<CListBox*>(GetDlgItem(IDC_LIST));
    if (!pList)
        return;
    pList->ResetContent();
    CTabCtrl* pTab = static_cast<CTabCtrl*>(GetDlgItem(IDC_TAB));
    const CString StrFormat = pTab && pTab->GetCurSel() == 1 ? CmText(L"DlgChouMaSetting_146_0", L"%d日内成本")
                                                             : CmText(L"DlgChouMaSetting_153_0", L"%d日前成本");
    for (int iPeriod : GetTabPeriods()) {
        if (iPeriod == 0)
            continue;
        CString Str;
        Str.Format(StrFormat, iPeriod);
        const int i = pList->AddString(Str);
        if (i >= 0)
            pList->SetItemData(i, DWORD_PTR(iPeriod));
    }
}

void CDlgChouMaSetting::ShowInputTip(const CString& StrText, CWnd* pControl)
{
    ShowToastMessage(StrText, 0, 2000);
    if (pControl) {
        pControl->SetFocus();
        pControl->SendMessage(EM_SETSEL, 0, -1);
    }
}

void CDlgChouMaSetting::OnAddPeriod()
{
    BOOL bRead = FALSE;
    const int iPeriod = int(GetDlgItemInt(IDC_EDIT_PERIOD, &bRead, TRUE));
    if (!bRead || iPeriod < kMinPeriod || iPeriod > kMaxPeriod) {
        CString Str;
        Str.Format(CmText(L"DlgChouMaSetting_229_0", L"周期必须填入 %d--%d 之内的值"), int(kMinPeriod), int(kMaxPeriod));
        ShowInputTip(Str, GetDlgItem(IDC_EDIT_PERIOD));
        return;
    }
    std::vector<int>& aPeriods = GetTabPeriods();
    auto it = std::find_if(aPeriods.begin(), aPeriods.end(), [iPeriod](int i) { return i >= iPeriod; });
    if (it != aPeriods.end() && *it == iPeriod)
        return;
    aPeriods.insert(it, iPeriod);
    FillPeriodList();
}

void CDlgChouMaSetting::OnDeletePeriod()
{
    CListBox* pList = static_cast<CListBox*>(GetDlgItem(IDC_LIST));
    const int iSel = pList ? pList->GetCurSel() : LB_ERR;
    if (iSel < 0)
        return;
    const int iPeriod = int(pList->GetItemData(iSel));
    std::vector<int>& aPeriods = GetTabPeriods();
    auto it = std::find(aPeriods.begin(), aPeriods.end(), iPeriod);
    if (it != aPeriods.end())
        aPeriods.erase(it);
    FillPeriodList();
}

void CDlgChouMaSetting::OnTabSelChange(NMHDR*, LRESULT* pResult)
{
    FillPeriodList();
    if (pResult)
        *pResult = 0;
}

void CDlgChouMaSetting::OnOK()
{
    float fRatio = 0;
    if (!CmReadFloat(this, IDC_EDIT_RATIO, fRatio) || fRatio < 0.1f || fRatio > 10.0f) {
        CString Str;
        Str.Format(CmText(L"DlgChouMaSetting_249_0", L"历史衰减系数必须填入 %0.1f--%0.1f 之内的值"), 0.1, 10.0);
        ShowInputTip(Str, GetDlgItem(IDC_EDIT_RATIO));
        return;
    }
    float fRate = 0;
    if (!CmReadFloat(this, IDC_EDIT_RATE, fRate) || fRate < 0.0f || fRate > 99.9f) {
        CString Str;
        Str.Format(CmText(L"DlgChouMaSetting_271_0", L"默认换手率必须填入 %0.1f--%0.1f%% 之内的值"), 0.0, 99.9);
        ShowInputTip(Str, GetDlgItem(IDC_EDIT_RATE));
        return;
    }
    m_Param.m_fTradeRateRatio = fRatio;
    m_Param.m_fDefaultTradeRate = fRate / 100;
    m_Param.m_iChengBenFenBuSuanFa = IsDlgButtonChecked(IDC_RADIO_AVERAGE) ? 0 : 1;
    EndDialog(IDOK);
}
