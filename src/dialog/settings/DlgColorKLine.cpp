#include "dialog/settings/DlgColorKLine.h"

#include "indicalc/FormulaLib.h"
#include "quotemodel/Language.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDlgColorKLine, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgColorKLine, CDialogEx)
ON_LBN_DBLCLK(CDlgColorKLine::kListId, &CDlgColorKLine::OnListDblClk)
ON_LBN_SELCHANGE(CDlgColorKLine::kListId, &CDlgColorKLine::OnListSelChange)
END_MESSAGE_MAP()

CDlgColorKLine::CDlgColorKLine(int iMode, CWnd* pParent) : CDialogEx(IDD, pParent), m_iMode(iMode) {}

int CDlgColorKLine::FormulaTypeOfMode(int iMode)
{
    switch (iMode) {
    case kModeIndicator: return EFTNormal;
    case kModeClrKLine: return EFTClrKLine;
    case kModeTradeSystem: return EFTTradeChose;
    default: return -1;
    }
}

std::vector<CFormularContent*> CDlgColorKLine::CollectFormulas(int iMode)
{
    std::vector<CFormularContent*> a;
    CFormulaLib* pLib = CFormulaLib::instance();
    const int iType = FormulaTypeOfMode(iMode);
    if (!pLib || iType < 0)
        return a;
    for (CIndexContentXml* pStore : {pLib->m_pSysIndex, pLib->m_pUserIndex}) {
        CIndexGroup* pGroup = pStore ? pStore->GetGroup(iType) : nullptr;
        if (!pGroup)
            continue;
        // The library's copy wins, so a changed system formula is offered as changed.
        for (const CString& StrName : pGroup->AllNames())
            if (CFormularContent* p = pLib->GetFomular(StrName);
                p && p->m_eFormularType == iType && std::find(a.begin(), a.end(), p) == a.end())
                a.push_back(p);
    }
    return a;
}

void CDlgColorKLine::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, kListId, m_List);
}

BOOL CDlgColorKLine::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    if (m_iMode == kModeTradeSystem)
        SetWindowText(LgConvertTS(L"交易系统"));
    else if (m_iMode == kModeIndicator)
        SetWindowText(LgConvertTS(L"技术指标"));
    m_aFormulas = CollectFormulas(m_iMode);
    if (m_List.GetSafeHwnd()) {
        for (CFormularContent* p : m_aFormulas)
            m_List.AddString(p->name);
        if (!m_aFormulas.empty()) {
            m_List.SetCurSel(0);
            m_List.SetFocus();
            OnListSelChange();
            return FALSE;
        }
    }
    return TRUE;
}

void CDlgColorKLine::OnListSelChange()
{
    const int i = m_List.GetSafeHwnd() ? m_List.GetCurSel() : -1;
    if (i >= 0 && i < int(m_aFormulas.size()))
        SetDlgItemText(IDC_DESCRIPTION, m_aFormulas[size_t(i)]->descripion);
}

void CDlgColorKLine::OnOK()
{
    const int i = m_List.GetSafeHwnd() ? m_List.GetCurSel() : -1;
    m_pSelected = i >= 0 && i < int(m_aFormulas.size()) ? m_aFormulas[size_t(i)] : nullptr;
    CDialogEx::OnOK();
}

void CDlgColorKLine::OnListDblClk()
{
    OnOK();
}
