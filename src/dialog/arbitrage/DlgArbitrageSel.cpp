/*
 * Fills a one-column list from the arbitrage store and ends either with a copy of the picked
 * definition or, after a deletion, with a refilled list. The item data of a row is its index in
 * m_aRows, and both OnOK and OnDelete go from the selection to the definition through it, so list
 * and vector must be refilled together, as FillList does. A double-click takes the same path as
 * OK.
 */
#include "dialog/arbitrage/DlgArbitrageSel.h"

#include "app/AppServices.h"

IMPLEMENT_DYNAMIC(CDlgArbitrageSel, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgArbitrageSel, CDialogEx)
    ON_BN_CLICKED(IDC_DELETE, &CDlgArbitrageSel::OnDelete)
    ON_NOTIFY(NM_DBLCLK, IDC_LIST, &CDlgArbitrageSel::OnDblClick)
END_MESSAGE_MAP()

CDlgArbitrageSel::CDlgArbitrageSel(CWnd* pParent) : CDialogEx(IDD, pParent, 0, RGB(255, 255, 255)) {}

void CDlgArbitrageSel::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_List);
}

BOOL CDlgArbitrageSel::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CRect rc;
    m_List.GetClientRect(&rc);
    m_List.InsertColumn(0, L"套利商品", LVCFMT_LEFT, rc.Width());
    FillList();
    return TRUE;
}

void CDlgArbitrageSel::FillList()
{
    m_List.DeleteAllItems();
    m_aRows.assign(CArbitrageManage::Instance()->GetArbitrageDataRef().begin(),
                   CArbitrageManage::Instance()->GetArbitrageDataRef().end());
    for (size_t i = 0; i < m_aRows.size(); ++i) {
        const int iRow = m_List.InsertItem(int(i), m_aRows[i].GetShowName());
        m_List.SetItemData(iRow, DWORD_PTR(i));
    }
}

void CDlgArbitrageSel::ShowTip(const CString& StrText)
{
    ShowToastMessage(StrText, 0, 2000);
}

void CDlgArbitrageSel::OnOK()
{
    const int iSel = m_List.GetNextItem(-1, LVNI_SELECTED);
    if (iSel < 0) {
        ShowTip(L"请选择一个套利商品!");
        return;
    }
    const size_t i = size_t(m_List.GetItemData(iSel));
    if (i >= m_aRows.size())
        return;
    // m_pChosen is set only here, so it stays null after a cancel; it points at a member and is
    // valid only while the dialog object lives.
    m_Chosen = m_aRows[i];
    m_pChosen = &m_Chosen;
    EndDialog(IDOK);
}

void CDlgArbitrageSel::OnDblClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    OnOK();
}

void CDlgArbitrageSel::OnDelete()
{
    const int iSel = m_List.GetNextItem(-1, LVNI_SELECTED);
    if (iSel < 0)
        return;
    const size_t i = size_t(m_List.GetItemData(iSel));
    if (i < m_aRows.size())
        CArbitrageManage::Instance()->DelArbitrage(m_aRows[i]);
    // A deletion shifts the indexes behind it: with row 1 of 0, 1, 2 gone, the former index 2
    // becomes 1, so rows and item data are rebuilt.
    FillList();
}
