#include "dialog/settings/DlgUserCycleSet.h"

#include "ioview/panels/IoViewDetail.h"
#include "quotemodel/Language.h"

#include <algorithm>
#include <cwchar>

IMPLEMENT_DYNCREATE(CDlgUserCycleSet, CDialogEx)

CDlgUserCycleSet::CDlgUserCycleSet(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgUserCycleSet::~CDlgUserCycleSet() = default;

void CDlgUserCycleSet::SetKind(int iKind, int iValue)
{
    m_iKind = iKind == kKindDays ? kKindDays : kKindMinutes;
    m_iCount = iValue;
    if (m_hWnd)
        SetDlgItemText(IDC_STATIC_RANGE, GetRangeText());
}

CString CDlgUserCycleSet::GetRangeText() const
{
    const CLanguage& Lg = CLanguage::GetInistance();
    return m_iKind == kKindDays ? Lg.TranslateText(L"DlgUserCycleSet_58_0", L"天 ( 1 - 364)")
                                : Lg.TranslateText(L"DlgUserCycleSet_54_0", L"分钟(1 - 720)");
}

int CDlgUserCycleSet::ClampCount(int iKind, int iCount)
{
    return std::clamp(iCount, 1, iKind == kKindDays ? int(kMaxDays) : int(kMaxMinutes));
}

BOOL CDlgUserCycleSet::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    SetDlgItemText(IDC_STATIC_RANGE, GetRangeText());
    if (m_iCount > 0) {
        CString Str;
        Str.Format(L"%d", m_iCount);
        SetDlgItemText(IDC_EDIT_COUNT, Str);
    }
    return TRUE;
}

void CDlgUserCycleSet::OnOK()
{
    CString Str;
    GetDlgItemText(IDC_EDIT_COUNT, Str);
    Str.Trim();
    const int iCount = ClampCount(m_iKind, int(std::wcstol(Str.GetString(), nullptr, 10)));
    if (iCount == m_iCount) {
        // Nothing to store; the cycle itself is still the one asked for.
        EndDialog(IDOK);
        return;
    }
    m_iCount = iCount;
    if (auto* pDetail = dynamic_cast<CIoViewDetail*>(m_pTargetView))
        pDetail->SetUserCycle(m_iKind, iCount);
    EndDialog(IDOK);
}
