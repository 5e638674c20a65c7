/*
 * Gathers the formulas of one mode from the library, lists them with their icons and keeps the one
 * selected when OK closes the dialog. CollectFormulas yields the pointers, OnInitDialog stores
 * them in the rows as item data, and ShowDescription and OnOK cast that data back. The dialog owns
 * none of these formulas, so they must stay alive in the library for as long as the dialog or its
 * result is in use.
 */
#include "dialog/settings/DlgColorKLine.h"

#include "indicalc/FormulaLib.h"
#include "quotemodel/Language.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDlgColorKLine, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgColorKLine, CDialogEx)
ON_NOTIFY(NM_CLICK, CDlgColorKLine::kListId, &CDlgColorKLine::OnListClick)
ON_NOTIFY(NM_DBLCLK, CDlgColorKLine::kListId, &CDlgColorKLine::OnListDblClk)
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

// Goes through the names of the system group, then those of the user group, and looks each up in
// the library. A name present in both can yield the same pointer twice; the second is dropped, so
// the formula keeps its place among the system ones. An unknown mode or a missing library gives an
// empty list.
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

int CDlgColorKLine::ChooserImage(int iMode, bool bUser, bool bProtected)
{
    if (iMode == kModeClrKLine)
        return bUser ? 19 : (bProtected ? 20 : 18);
    // A protected user formula gets 7 + 1 + 2 = 10.
    return 7 + (bUser ? 1 : 0) + (bProtected ? 2 : 0);
}

void CDlgColorKLine::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, kListId, m_List);
}

BOOL CDlgColorKLine::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_List; before it the list has no window.
    CDialogEx::OnInitDialog();
    if (m_iMode == kModeTradeSystem)
        SetWindowText(LgConvertTS(L"交易系统"));
    else if (m_iMode == kModeIndicator)
        SetWindowText(LgConvertTS(L"技术指标"));
    m_aFormulas = CollectFormulas(m_iMode);
    if (!m_List.GetSafeHwnd())
        return TRUE;
    if (m_Images.Create(IDB_IMAGES, 16, 1, RGB(255, 255, 255)))
        m_List.SetImageList(&m_Images, LVSIL_SMALL);
    m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    CFormulaLib* pLib = CFormulaLib::instance();
    for (int i = 0; i < int(m_aFormulas.size()); ++i) {
        CFormularContent* p = m_aFormulas[size_t(i)];
        // A system formula the user changed is still a system one.
        const bool bUser = !(pLib && pLib->m_pSysIndex && pLib->m_pSysIndex->Get(p->name));
        const int iRow = m_List.InsertItem(i, p->name, ChooserImage(m_iMode, bUser, p->bProtected != FALSE));
        m_List.SetItemData(iRow, DWORD_PTR(p));
    }
    if (!m_aFormulas.empty()) {
        m_List.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_List.SetFocus();
        ShowDescription();
        // FALSE keeps the focus just set on the list; TRUE would let the dialog manager move it.
        return FALSE;
    }
    return TRUE;
}

int CDlgColorKLine::SelectedRow() const
{
    return m_List.GetSafeHwnd() ? m_List.GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CDlgColorKLine::ShowDescription()
{
    const int i = SelectedRow();
    if (i < 0)
        return;
    if (auto* p = reinterpret_cast<CFormularContent*>(m_List.GetItemData(i)))
        SetDlgItemText(IDC_DESCRIPTION, p->descripion);
}

void CDlgColorKLine::OnListClick(NMHDR*, LRESULT* pResult)
{
    ShowDescription();
    if (pResult)
        *pResult = 0;
}

// DoModal destroys the list before it returns, so the selection is read here. OK closes without a
// selected row too, and the result is then null.
void CDlgColorKLine::OnOK()
{
    const int i = SelectedRow();
    m_pSelected = i >= 0 ? reinterpret_cast<CFormularContent*>(m_List.GetItemData(i)) : nullptr;
    CDialogEx::OnOK();
}

void CDlgColorKLine::OnListDblClk(NMHDR*, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
    OnOK();
}
