#include "dialog/settings/DlgMarketProfile.h"

#include "app/AppServices.h"
#include "ctrlpack/SkinManager.h"
#include "quotemodel/Language.h"

#include <cwchar>

IMPLEMENT_DYNAMIC(CDlgMarketProfile, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgMarketProfile, CDialogEx)
    ON_BN_CLICKED(CDlgMarketProfile::IDC_SET_INTERVAL, &CDlgMarketProfile::OnSetInterval)
    ON_BN_CLICKED(CDlgMarketProfile::IDC_SET_RANGE, &CDlgMarketProfile::OnSetRange)
    ON_CBN_SELCHANGE(CDlgMarketProfile::IDC_CYCLE, &CDlgMarketProfile::OnCycleChange)
    ON_CBN_SELCHANGE(CDlgMarketProfile::IDC_DAYS, &CDlgMarketProfile::OnDaysChange)
    ON_CBN_SELCHANGE(CDlgMarketProfile::IDC_MERGE, &CDlgMarketProfile::OnMergeChange)
END_MESSAGE_MAP()

namespace {

// The number in the text and nothing else but blanks around it.
bool MpDlgParseNumber(CString StrText, double& d)
{
    StrText.Trim();
    wchar_t* pEnd = nullptr;
    d = std::wcstod(StrText.GetString(), &pEnd);
    return !StrText.IsEmpty() && pEnd && *pEnd == 0 && d == d;
}

CString MpDlgIntervalText(float f)
{
    if (!(f > 0.0f))
        return CString();
    CString Str;
    Str.Format(L"%g", double(f));
    return Str;
}

}  // namespace

CDlgMarketProfile::CDlgMarketProfile(void* pData) : CDialogEx(IDD, nullptr)
{
    (void)pData;
}

CDlgMarketProfile::~CDlgMarketProfile() = default;

void CDlgMarketProfile::SetNotify(CDlgMarketProfileNotify* pNotify, int iMode)
{
    m_pNotify = pNotify;
    m_iMode = iMode;
    if (GetSafeHwnd())
        FillCombos();
}

BOOL CDlgMarketProfile::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIsNeedDragScale(FALSE);  // the strip keeps its controls where the template puts them
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    FillCombos();
    SetDlgItemText(IDC_INFO, m_StrInfo);
    SetDlgItemText(IDC_INTERVAL, MpDlgIntervalText(m_fInterval));
    if (m_iPercent >= 0) {
        CString Str;
        Str.Format(L"%d", m_iPercent);
        SetDlgItemText(IDC_RANGE, Str);
    }
    ApplySkin();
    return TRUE;
}

void CDlgMarketProfile::AddComboItem(int nId, int iValue, const CString& StrText)
{
    const LRESULT i = SendDlgItemMessage(nId, CB_ADDSTRING, 0, LPARAM(StrText.GetString()));
    if (i >= 0)
        SendDlgItemMessage(nId, CB_SETITEMDATA, WPARAM(i), LPARAM(iValue));
}

void CDlgMarketProfile::SelectComboValue(int nId, int iValue)
{
    if (!GetSafeHwnd())
        return;
    const int n = int(SendDlgItemMessage(nId, CB_GETCOUNT));
    for (int i = 0; i < n; ++i) {
        if (int(SendDlgItemMessage(nId, CB_GETITEMDATA, WPARAM(i))) == iValue) {
            SendDlgItemMessage(nId, CB_SETCURSEL, WPARAM(i));
            return;
        }
    }
}

int CDlgMarketProfile::GetComboValue(int nId) const
{
    if (!GetSafeHwnd())
        return -1;
    const int i = int(SendDlgItemMessage(nId, CB_GETCURSEL));
    return i < 0 ? -1 : int(SendDlgItemMessage(nId, CB_GETITEMDATA, WPARAM(i)));
}

void CDlgMarketProfile::FillCombos()
{
    const CString StrMinutes = LgConvertTS(L"分钟");
    SendDlgItemMessage(IDC_CYCLE, CB_RESETCONTENT);
    for (int i : {15, 30, 60, 120}) {
        CString Str;
        Str.Format(L"%d%s", i, StrMinutes.GetString());
        AddComboItem(IDC_CYCLE, i, Str);
    }
    SelectComboValue(IDC_CYCLE, m_iCycle);

    SendDlgItemMessage(IDC_DAYS, CB_RESETCONTENT);
    SendDlgItemMessage(IDC_MERGE, CB_RESETCONTENT);
    const bool bHourGlass = m_iMode == kModeHourGlass;
    if (bHourGlass) {
        for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 30, 60, 90}) {
            CString Str;
            Str.Format(L"%d", i);
            AddComboItem(IDC_DAYS, i, Str);
        }
        SelectComboValue(IDC_DAYS, 5);
        for (int i : {1, 2, 3, 4, 5, 10, 20}) {
            CString Str;
            Str.Format(L"%d", i);
            AddComboItem(IDC_MERGE, i, Str);
        }
        SelectComboValue(IDC_MERGE, m_iMergeDays);
    }
    for (int nId : {int(IDC_DAYS), int(IDC_DAYS_LABEL), int(IDC_MERGE), int(IDC_MERGE_LABEL)})
        if (CWnd* p = GetDlgItem(nId))
            p->ShowWindow(bHourGlass ? SW_SHOW : SW_HIDE);
}

void CDlgMarketProfile::SelectCycle(int iMinutes)
{
    m_iCycle = iMinutes;
    SelectComboValue(IDC_CYCLE, iMinutes);
}

void CDlgMarketProfile::SelectDays(int iValue)
{
    m_iMergeDays = iValue;
    SelectComboValue(IDC_MERGE, iValue);
}

void CDlgMarketProfile::SetInfoText(const CString& StrText)
{
    m_StrInfo = StrText;
    if (GetSafeHwnd())
        SetDlgItemText(IDC_INFO, StrText);
}

void CDlgMarketProfile::SetPriceInterval(float fInterval)
{
    m_fInterval = fInterval;
    if (GetSafeHwnd())
        SetDlgItemText(IDC_INTERVAL, MpDlgIntervalText(fInterval));
}

void CDlgMarketProfile::SetVolumeRange(int iPercent)
{
    if (iPercent < 0 || iPercent > 100)
        return;
    m_iPercent = iPercent;
    if (GetSafeHwnd()) {
        CString Str;
        Str.Format(L"%d", iPercent);
        SetDlgItemText(IDC_RANGE, Str);
    }
}

bool CDlgMarketProfile::CreateStrip(CDlgMarketProfile*& pDlg, CWnd* pParent, CDlgMarketProfileNotify* pNotify,
                                    int iMode, int iPeriod, float fInterval, int iPercent, const CString& StrInfo)
{
    if (!pDlg)
        pDlg = new CDlgMarketProfile(nullptr);
    if (pDlg->GetSafeHwnd())
        return false;
    pDlg->SetNotify(pNotify, iMode);
    if (!pDlg->Create(IDD, pParent)) {
        delete pDlg;
        pDlg = nullptr;
        return false;
    }
    pDlg->SelectCycle(iPeriod);
    pDlg->SetPriceInterval(fInterval);
    pDlg->SetVolumeRange(iPercent);
    pDlg->SetInfoText(StrInfo);
    pDlg->ShowWindow(SW_SHOW);
    return true;
}

void CDlgMarketProfile::ApplyLanguage()
{
    if (!GetSafeHwnd())
        return;
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    const int iCycle = GetComboValue(IDC_CYCLE);
    const int iDays = GetComboValue(IDC_DAYS);
    FillCombos();
    if (iCycle > 0)
        SelectComboValue(IDC_CYCLE, iCycle);
    if (iDays > 0)
        SelectComboValue(IDC_DAYS, iDays);
    SetDlgItemText(IDC_INFO, m_StrInfo);
}

void CDlgMarketProfile::ApplySkin()
{
    if (!GetSafeHwnd())
        return;
    if (CSkinManager::HasInstance())
        SetBackgroundColor(CSkinManager::Ins()->GetOneColor(9));
    Invalidate();
}

void CDlgMarketProfile::ShowRefusal(const CString& StrText)
{
    TipsMessageBoxEx(GetSafeHwnd(), StrText);
}

void CDlgMarketProfile::ApplyIntervalEdit()
{
    CString Str;
    GetDlgItemText(IDC_INTERVAL, Str);
    double d = 0;
    if (!MpDlgParseNumber(Str, d) || !(d > 0) || d > 1e9) {
        ShowRefusal(LgConvertTS(L"价格间隔请输入大于0的数值"));
        SetDlgItemText(IDC_INTERVAL, MpDlgIntervalText(m_fInterval));
        return;
    }
    m_fInterval = float(d);
    if (m_pNotify)
        m_pNotify->OnPriceIntervalChange(m_fInterval);
}

void CDlgMarketProfile::ApplyRangeEdit()
{
    CString Str;
    GetDlgItemText(IDC_RANGE, Str);
    double d = 0;
    if (!MpDlgParseNumber(Str, d) || d != double(int(d)) || d < 0 || d > 100) {
        ShowRefusal(LgConvertTS(L"价值区请输入0到100之间的整数"));
        if (m_iPercent >= 0)
            SetVolumeRange(m_iPercent);
        return;
    }
    m_iPercent = int(d);
    if (m_pNotify)
        m_pNotify->OnVolumeRangeChange(m_iPercent);
}

void CDlgMarketProfile::OnSetInterval()
{
    ApplyIntervalEdit();
}

void CDlgMarketProfile::OnSetRange()
{
    ApplyRangeEdit();
}

void CDlgMarketProfile::OnOK()
{
    ApplyIntervalEdit();
}

void CDlgMarketProfile::OnCancel() {}

void CDlgMarketProfile::OnCycleChange()
{
    const int i = GetComboValue(IDC_CYCLE);
    if (i <= 0)
        return;
    m_iCycle = i;
    if (m_pNotify)
        m_pNotify->OnCycleChange(i);
}

void CDlgMarketProfile::OnDaysChange()
{
    const int i = GetComboValue(IDC_DAYS);
    if (i > 0 && m_pNotify)
        m_pNotify->OnDaysChange(i);
}

void CDlgMarketProfile::OnMergeChange()
{
    const int i = GetComboValue(IDC_MERGE);
    if (i <= 0)
        return;
    m_iMergeDays = i;
    if (m_pNotify)
        m_pNotify->OnMergeDaysChange(i);
}

void CDlgMarketProfile::PostNcDestroy()
{
    CDlgMarketProfileNotify* pNotify = m_pNotify;
    m_pNotify = nullptr;
    CDialogEx::PostNcDestroy();
    if (pNotify)
        pNotify->OnDlgDestroy();
    delete this;
}
