/*
 * Shows the threshold as text and takes it back as a number. OnInitDialog fills the edit through
 * FormatFilterValue, and OnOK stores what ParseFilterValue accepts, so a refused text or Cancel
 * leaves the member as the caller set it.
 */
#include "dialog/settings/DlgFilterTimeSale.h"

#include "app/AppServices.h"
#include "quotemodel/Language.h"

#include <cwchar>

IMPLEMENT_DYNCREATE(CDlgFilterTimeSale, CDialogEx)

CDlgFilterTimeSale::CDlgFilterTimeSale(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgFilterTimeSale::~CDlgFilterTimeSale() = default;

// Checks the whole text by hand before converting, because wcstod alone would also take signs,
// leading blanks, exponents and a valid start followed by rubbish. "12.5" passes; "12.", ".5",
// "1e5" and an empty text fail.
bool CDlgFilterTimeSale::ParseFilterValue(const CString& StrText, float& fValue)
{
    const wchar_t* p = StrText.GetString();
    const wchar_t* const pStart = p;
    int iDigits = 0;
    while (*p >= L'0' && *p <= L'9')
        ++p, ++iDigits;
    if (iDigits == 0)
        return false;
    if (*p == L'.') {
        ++p;
        int iDecimals = 0;
        while (*p >= L'0' && *p <= L'9')
            ++p, ++iDecimals;
        if (iDecimals == 0)
            return false;
    }
    if (*p != 0)
        return false;
    fValue = float(std::wcstod(pStart, nullptr));
    return true;
}

// A negative threshold is shown as 0, since the parser would refuse its sign.
CString CDlgFilterTimeSale::FormatFilterValue(float fValue)
{
    CString Str;
    Str.Format(L"%g", double(fValue > 0 ? fValue : 0.f));
    return Str;
}

BOOL CDlgFilterTimeSale::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage& Lang = CLanguage::GetInistance();
    Lang.TranslateDialog(this, IDD);
    SetWindowTextEx(Lang.TranslateText(L"dlgfiltertimesale_0_0", L"设置过滤值"));
    SetDlgItemText(IDC_STATIC_LABEL, Lang.TranslateText(L"dlgfiltertimesale_0_1", L"过滤值:"));
    SetDlgItemText(IDOK, Lang.TranslateText(L"dlgfiltertimesale_0_2", L"确定"));
    SetDlgItemText(IDCANCEL, Lang.TranslateText(L"dlgfiltertimesale_0_3", L"取消"));
    SetDlgItemText(IDC_EDIT_VALUE, FormatFilterValue(m_fFilterValue));
    return TRUE;
}

void CDlgFilterTimeSale::OnOK()
{
    CString StrText;
    GetDlgItemText(IDC_EDIT_VALUE, StrText);
    float fValue = 0;
    if (!ParseFilterValue(StrText, fValue)) {
        ShowToastMessage(LgConvertTS(L"请输入正确的数字"), 0, 2000);
        if (CWnd* pEdit = GetDlgItem(IDC_EDIT_VALUE)) {
            pEdit->SetFocus();
            ::SendMessageW(pEdit->GetSafeHwnd(), EM_SETSEL, 0, -1);
        }
        return;
    }
    // Reached after a successful parse, so the caller never reads a half-checked number after
    // IDOK.
    m_fFilterValue = fValue;
    EndDialog(IDOK);
}
