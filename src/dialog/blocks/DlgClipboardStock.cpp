#include "dialog/blocks/DlgClipboardStock.h"

#include "centerhub/UserBlockManager.h"
#include "dialog/blocks/DlgAddToBlock.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

IMPLEMENT_DYNAMIC(CDlgClipboardStock, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgClipboardStock, CDialogEx)
    ON_BN_CLICKED(IDC_ADD_TO_BLOCK, &CDlgClipboardStock::OnAddToBlock)
    ON_BN_CLICKED(IDC_TICK_ALL, &CDlgClipboardStock::OnTickAll)
    ON_BN_CLICKED(IDC_TICK_NONE, &CDlgClipboardStock::OnTickNone)
    ON_BN_CLICKED(IDC_INVERT, &CDlgClipboardStock::OnInvert)
    ON_BN_CLICKED(IDC_CLOSE, &CDlgClipboardStock::OnCloseButton)
END_MESSAGE_MAP()

CDlgClipboardStock::CDlgClipboardStock(CWnd* pParent) : CDialogEx(IDD, pParent) {}

void CDlgClipboardStock::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_List);
}

BOOL CDlgClipboardStock::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    const CLanguage& Language = CLanguage::GetInistance();
    m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    m_List.InsertColumn(0, Language.TranslateText(L"dlgclipbordstock_10_0", L"品种代码"), LVCFMT_LEFT, 100);
    m_List.InsertColumn(1, Language.TranslateText(L"dlgclipbordstock_10_1", L"品种名称"), LVCFMT_LEFT, 200);
    CRect rcClient;
    GetClientRect(&rcClient);
    m_List.MoveWindow(15, 10, 330 - 15, rcClient.Height() - 10 - 10);
    for (CMerch* pMerch : m_aMerchs) {
        if (!pMerch)
            continue;
        const int iRow = m_List.InsertItem(m_List.GetItemCount(), LgConvertTS(pMerch->m_MerchInfo.m_StrMerchCode));
        m_List.SetItemText(iRow, 1, LgConvertTS(pMerch->m_MerchInfo.m_StrMerchCnName));
        m_List.SetItemData(iRow, DWORD_PTR(pMerch));
        m_List.SetCheck(iRow, FALSE);
    }
    m_List.Invalidate();
    return TRUE;
}

std::vector<CMerch*> CDlgClipboardStock::GetTickedMerchs() const
{
    std::vector<CMerch*> aTicked;
    if (!::IsWindow(m_List.GetSafeHwnd()))
        return aTicked;
    for (int i = 0; i < m_List.GetItemCount(); ++i)
        if (m_List.GetCheck(i))
            aTicked.push_back(reinterpret_cast<CMerch*>(m_List.GetItemData(i)));
    return aTicked;
}

template <typename F> void CDlgClipboardStock::TickRows(F fTick)
{
    if (m_List.GetItemCount() <= 0)
        return;
    for (int i = 0; i < m_List.GetItemCount(); ++i)
        m_List.SetCheck(i, fTick(m_List.GetCheck(i) != FALSE) ? TRUE : FALSE);
    UpdateCountLabel();
}

void CDlgClipboardStock::UpdateCountLabel()
{
    const size_t n = GetTickedMerchs().size();
    CString StrCount;
    if (n > 0)
        StrCount.Format(L"已选中%d只", int(n));
    SetDlgItemText(IDC_COUNT, StrCount);
}

void CDlgClipboardStock::OnTickAll()
{
    TickRows([](bool) { return true; });
}

void CDlgClipboardStock::OnTickNone()
{
    TickRows([](bool) { return false; });
}

void CDlgClipboardStock::OnInvert()
{
    TickRows([](bool bTicked) { return !bTicked; });
}

void CDlgClipboardStock::OnCloseButton()
{
    EndDialog(IDOK);
}

bool CDlgClipboardStock::SelectBlock(CString& StrBlock)
{
    T_Block Block;
    if (!CDlgAddToBlock::SelectBlock(Block))
        return false;
    StrBlock = Block.m_StrName;
    return true;
}

void CDlgClipboardStock::OnAddToBlock()
{
    const std::vector<CMerch*> aTicked = GetTickedMerchs();
    if (aTicked.empty())
        return;
    CString StrBlock;
    if (!SelectBlock(StrBlock) || StrBlock.IsEmpty())
        return;
    CArray<CMerch*, CMerch*> aMerchs;
    for (CMerch* pMerch : aTicked)
        aMerchs.Add(pMerch);
    CUserBlockManager::Instance()->AddMerchsToUserBlock(aMerchs, StrBlock, TRUE, TRUE, GetSafeHwnd());
}
