/*
 * Maps sixteen check boxes to bits of one flag word through a single table: box i has control id
 * IDC_FIRST_PERIOD + i and bit kZqPeriodBits[i]. Opening ticks the boxes from m_dwFlag; OK
 * collects the ticked bits and merges them back. The table's order and the dialog's control ids
 * must therefore stay in step.
 */
#include "dialog/settings/DlgSelectZQ.h"

#include "app/AppServices.h"
#include "quotemodel/Language.h"

namespace {

// Box order: the minute periods, day to year, then the intraday trend, ticks and the
// several-day and several-minute periods.
constexpr DWORD kZqPeriodBits[CDlgSelectZQ::kPeriodCount] = {
    0x1, 0x4, 0x8, 0x10, 0x20, 0x2000, 0x4000, 0x2, 0x100, 0x200, 0x400, 0x1000, 0x10000, 0x20000, 0x80, 0x40,
};

} // namespace

IMPLEMENT_DYNAMIC(CDlgSelectZQ, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSelectZQ, CDialogEx)
ON_BN_CLICKED(CDlgSelectZQ::IDC_SELECT_ALL, &CDlgSelectZQ::OnSelectAll)
ON_BN_CLICKED(CDlgSelectZQ::IDC_CLEAR_ALL, &CDlgSelectZQ::OnClearAll)
END_MESSAGE_MAP()

CDlgSelectZQ::CDlgSelectZQ(CWnd* pParent) : CDialogEx(IDD, pParent) {}

DWORD CDlgSelectZQ::PeriodBit(int i) { return i >= 0 && i < kPeriodCount ? kZqPeriodBits[i] : 0; }

bool CDlgSelectZQ::IsBoxShown(int i)
{
    const DWORD b = PeriodBit(i);
    // An index out of range yields bit 0 and so counts as not shown.
    return b != 0 && b != 0x10000 && b != 0x20000;
}

void CDlgSelectZQ::SetShownBoxes(bool bChecked)
{
    for (int i = 0; i < kPeriodCount; ++i)
        if (IsBoxShown(i))
            CheckDlgButton(IDC_FIRST_PERIOD + i, bChecked ? BST_CHECKED : BST_UNCHECKED);
}

void CDlgSelectZQ::OnSelectAll() { SetShownBoxes(true); }

void CDlgSelectZQ::OnClearAll() { SetShownBoxes(false); }

DWORD CDlgSelectZQ::AllPeriodBits()
{
    DWORD dw = 0;
    for (DWORD b : kZqPeriodBits)
        dw |= b;
    return dw;
}

BOOL CDlgSelectZQ::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    for (int i = 0; i < kPeriodCount; ++i)
        CheckDlgButton(IDC_FIRST_PERIOD + i, (m_dwFlag & kZqPeriodBits[i]) ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CDlgSelectZQ::OnOK()
{
    DWORD dwTicked = 0;
    for (int i = 0; i < kPeriodCount; ++i)
        if (IsDlgButtonChecked(IDC_FIRST_PERIOD + i) == BST_CHECKED)
            dwTicked |= kZqPeriodBits[i];
    // Returning before m_dwFlag is written keeps the dialog open and the preset word intact.
    if (dwTicked == 0) {
        ShowRefusal(LgConvertTS(L"您必须至少选择一个周期."));
        return;
    }
    // Replaces just the period bits: AllPeriodBits is 0x377FF, so a word of 0x805 with only 0x2
    // ticked becomes 0x802, keeping 0x800.
    m_dwFlag = (m_dwFlag & ~AllPeriodBits()) | dwTicked;
    CDialogEx::OnOK();
}

void CDlgSelectZQ::ShowRefusal(const CString& StrText) { ShowToastMessageAt(GetSafeHwnd(), StrText, 0, 2000); }
