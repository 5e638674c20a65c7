#include "dialog/statistics/DlgPhaseSort.h"

#include "app/AppServices.h"
#include "centerhub/BlockConfig.h"
#include "quotemodel/Language.h"

BEGIN_MESSAGE_MAP(CDlgPhaseSort, CDialogEx)
ON_BN_CLICKED(CDlgPhaseSort::IDC_RANGE_CLASSES, &CDlgPhaseSort::OnRangeClasses)
ON_BN_CLICKED(CDlgPhaseSort::IDC_RANGE_BLOCKS, &CDlgPhaseSort::OnRangeBlocks)
END_MESSAGE_MAP()

namespace {
const int kTypeIds[] = {CDlgPhaseSort::IDC_TYPE_RISE, CDlgPhaseSort::IDC_TYPE_TURNOVER, CDlgPhaseSort::IDC_TYPE_VOLUME,
                        CDlgPhaseSort::IDC_TYPE_AMPLITUDE};
}  // namespace

CDlgPhaseSort::CDlgPhaseSort(CWnd* pParent) : CDialogEx(IDD, pParent) {}

bool CDlgPhaseSort::EditParam(T_PhaseSortParam& Out, const T_PhaseSortParam* pIn)
{
    CDlgPhaseSort Dlg;
    Dlg.SetParam(pIn);
    if (Dlg.DoModal() != IDOK)
        return false;
    Out = Dlg.GetParam();
    return true;
}

void CDlgPhaseSort::SetParam(const T_PhaseSortParam* pIn)
{
    m_Param = pIn ? *pIn : T_PhaseSortParam();
}

BOOL CDlgPhaseSort::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    if (CWnd* p = GetDlgItem(IDC_DATE_START))
        m_DateStart.SubclassWindow(p->GetSafeHwnd());
    if (CWnd* p = GetDlgItem(IDC_DATE_END))
        m_DateEnd.SubclassWindow(p->GetSafeHwnd());
    if (CWnd* p = GetDlgItem(IDC_BLOCKS))
        m_Blocks.SubclassWindow(p->GetSafeHwnd());
    const CTime Start(m_Param.m_TimeStart.GetTime());
    const CTime End(m_Param.m_TimeEnd.GetTime());
    m_DateStart.SetTime(&Start);
    m_DateEnd.SetTime(&End);
    const int iType = m_Param.m_iSortType >= 0 && m_Param.m_iSortType <= 3 ? m_Param.m_iSortType : 0;
    for (int i = 0; i < 4; ++i)
        CheckDlgButton(kTypeIds[i], i == iType ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_PRE_WEIGHT, m_Param.m_bPreWeight ? BST_CHECKED : BST_UNCHECKED);
    // The range that holds the parameters' block.
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> aClasses;
    CBlockConfig::Instance()->GetMarketClassBlocks(aClasses);
    bool bClasses = aClasses.IsEmpty();
    for (INT_PTR i = 0; i < aClasses.GetSize() && !bClasses; ++i)
        bClasses = aClasses[i] && aClasses[i]->m_blockInfo.m_iBlockId == m_Param.m_iBlockId;
    if (!CBlockConfig::Instance()->FindBlock(m_Param.m_iBlockId))
        bClasses = true;
    CheckDlgButton(IDC_RANGE_CLASSES, bClasses ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_RANGE_BLOCKS, bClasses ? BST_UNCHECKED : BST_CHECKED);
    FillBlockList(bClasses);
    return TRUE;
}

void CDlgPhaseSort::FillBlockList(bool bClasses)
{
    CComboBox* pCombo = m_Blocks.GetSafeHwnd() ? &m_Blocks : nullptr;
    if (!pCombo)
        return;
    pCombo->ResetContent();
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> aBlocks;
    CBlockConfig* pConfig = CBlockConfig::Instance();
    if (bClasses)
        pConfig->GetMarketClassBlocks(aBlocks);
    else if (CBlockCollection* pSectors = pConfig->GetBlockCollectionById(CBlockConfig::ECISector))
        pSectors->GetValidBlocks(aBlocks);
    int iSelect = 0;
    for (INT_PTR i = 0; i < aBlocks.GetSize(); ++i) {
        if (!aBlocks[i])
            continue;
        const int iItem = pCombo->AddString(aBlocks[i]->m_blockInfo.m_StrBlockName);
        pCombo->SetItemData(iItem, DWORD_PTR(aBlocks[i]->m_blockInfo.m_iBlockId));
        if (aBlocks[i]->m_blockInfo.m_iBlockId == m_Param.m_iBlockId)
            iSelect = iItem;
    }
    if (pCombo->GetCount() > 0)
        pCombo->SetCurSel(iSelect);
}

void CDlgPhaseSort::OnRangeClasses()
{
    FillBlockList(true);
}

void CDlgPhaseSort::OnRangeBlocks()
{
    FillBlockList(false);
}

void CDlgPhaseSort::OnOK()
{
    CTime Start, End;
    CGmtTime TimeStart = m_Param.m_TimeStart, TimeEnd = m_Param.m_TimeEnd;
    if (m_DateStart.GetSafeHwnd() && m_DateStart.GetTime(Start) == GDT_VALID)
        TimeStart = CGmtTime(Start.GetTime());
    if (m_DateEnd.GetSafeHwnd() && m_DateEnd.GetTime(End) == GDT_VALID)
        TimeEnd = CGmtTime(End.GetTime());
    SaveDay(TimeStart);
    if (TimeEnd < TimeStart) {
        // A range that ends before it starts ranks nothing: the dialog stays open.
        ShowToastMessage(LgConvertTS(L"开始时间必须小于等于结束时间！！"), 0, 2000);
        m_DateStart.SetFocus();
        return;
    }
    m_Param.m_TimeStart = TimeStart;
    m_Param.m_TimeEnd = TimeEnd;
    for (int i = 0; i < 4; ++i)
        if (IsDlgButtonChecked(kTypeIds[i]) == BST_CHECKED)
            m_Param.m_iSortType = i;
    m_Param.m_bPreWeight = IsDlgButtonChecked(IDC_PRE_WEIGHT) == BST_CHECKED ? 1 : 0;
    if (CComboBox* pCombo = m_Blocks.GetSafeHwnd() ? &m_Blocks : nullptr; pCombo && pCombo->GetCurSel() >= 0)
        m_Param.m_iBlockId = int(pCombo->GetItemData(pCombo->GetCurSel()));
    CDialogEx::OnOK();
}
