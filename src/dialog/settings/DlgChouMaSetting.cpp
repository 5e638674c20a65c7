#include "dialog/settings/DlgChouMaSetting.h"

#include "app/AppServices.h"
#include "quotemodel/Language.h"

#include <algorithm>
#include <cwchar>

IMPLEMENT_DYNCREATE(CDlgChouMaSetting, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgChouMaSetting, CDialogEx)
END_MESSAGE_MAP()

namespace {

// The number in the text, nothing else around it but blanks.
bool ParseNumber(CString StrText, double& d)
{
    StrText.Trim();
    wchar_t* pEnd = nullptr;
    d = std::wcstod(StrText.GetString(), &pEnd);
    return !StrText.IsEmpty() && pEnd && *pEnd == 0;
}

CString Number(double d)
{
    CString Str;
    Str.Format(L"%g", d);
    return Str;
}

}  // namespace

CDlgChouMaSetting::CDlgChouMaSetting(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgChouMaSetting::~CDlgChouMaSetting() = default;

CString CDlgChouMaSetting::FormatPeriods(const std::vector<int>& aPeriods)
{
    CString Str;
    for (int i : aPeriods) {
        if (i <= 0)
            continue;
        if (!Str.IsEmpty())
            Str += L",";
        Str.AppendFormat(L"%d", i);
    }
    return Str;
}

bool CDlgChouMaSetting::ParsePeriods(const CString& StrText, std::vector<int>& aPeriods)
{
    std::vector<int> aRead{0};
    CString StrAll = StrText;
    StrAll.Replace(L'，', L',');
    StrAll.Replace(L' ', L',');
    int iPos = 0;
    for (CString StrPart = StrAll.Tokenize(L",", iPos); iPos >= 0; StrPart = StrAll.Tokenize(L",", iPos)) {
        double d = 0;
        if (!ParseNumber(StrPart, d) || d != double(int(d)) || d < 1 || d > double(int(kMaxPeriod)))
            return false;
        const int i = int(d);
        auto it = std::lower_bound(aRead.begin(), aRead.end(), i);
        if (it == aRead.end() || *it != i)
            aRead.insert(it, i);
    }
    aPeriods = aRead;
    return true;
}

void CDlgChouMaSetting::ShowRefusal(const CString& StrText)
{
    TipsMessageBoxEx(GetSafeHwnd(), StrText);
}

BOOL CDlgChouMaSetting::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    SetDlgItemText(IDC_EDIT_RATIO, Number(double(m_Param.m_fTradeRateRatio)));
    SetDlgItemText(IDC_EDIT_RATE, Number(double(m_Param.m_fDefaultTradeRate) * 100));
    SetDlgItemText(IDC_EDIT_LONG_TERM, FormatPeriods(m_Param.m_aCycles0));
    SetDlgItemText(IDC_EDIT_RECENT, FormatPeriods(m_Param.m_aCycles1));
    return TRUE;
}

void CDlgChouMaSetting::OnOK()
{
    CString Str;
    double dRatio = 0, dRate = 0;
    GetDlgItemText(IDC_EDIT_RATIO, Str);
    if (!ParseNumber(Str, dRatio) || dRatio < 0.1 || dRatio > 10) {
        ShowRefusal(LgConvertTS(L"衰减系数请输入0.1到10之间的数值"));
        return;
    }
    GetDlgItemText(IDC_EDIT_RATE, Str);
    if (!ParseNumber(Str, dRate) || dRate < 0 || dRate > 99.9) {
        ShowRefusal(LgConvertTS(L"默认换手率请输入0到99.9之间的数值"));
        return;
    }
    std::vector<int> aLong, aRecent;
    GetDlgItemText(IDC_EDIT_LONG_TERM, Str);
    const bool bLong = ParsePeriods(Str, aLong);
    GetDlgItemText(IDC_EDIT_RECENT, Str);
    if (!bLong || !ParsePeriods(Str, aRecent)) {
        ShowRefusal(LgConvertTS(L"周期请输入1到999之间的整数, 以逗号分隔"));
        return;
    }
    m_Param.m_fTradeRateRatio = float(dRatio);
    m_Param.m_fDefaultTradeRate = float(dRate / 100);
    m_Param.m_aCycles0 = aLong;
    m_Param.m_aCycles1 = aRecent;
    EndDialog(IDOK);
}
