#include "dialog/blocks/DlgBlockSet.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/ReportScheme.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/PathFactory.h"
#include "commonlib/Pelling.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/MerchManager.h"

namespace {
constexpr UINT kMsgColorPicked = 0x701;  // the colour control's choice, WPARAM the colour
}

IMPLEMENT_DYNAMIC(CDlgBlockSet, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgBlockSet, CDialogEx)
    ON_EN_CHANGE(IDC_NAME, &CDlgBlockSet::OnNameChange)
    ON_BN_CLICKED(IDC_SHOW_COLOR, &CDlgBlockSet::OnShowColor)
    ON_MESSAGE(kMsgColorPicked, &CDlgBlockSet::OnColorPicked)
END_MESSAGE_MAP()

CDlgBlockSet::CDlgBlockSet(CWnd* pParent) : CDialogEx(IDD, pParent) {}

void CDlgBlockSet::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COLOR, m_ColorCtrl);
    DDX_Control(pDX, IDC_HEAD_TYPE, m_HeadTypeCombo);
    DDX_Text(pDX, IDC_NAME, m_StrName);
    DDX_Text(pDX, IDC_SHORT_NAME, m_StrShortName);
    DDX_Check(pDX, IDC_SHOW_COLOR, m_bShowColor);
}

BOOL CDlgBlockSet::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    SetProgramIcon();
    m_StrOldName = m_StrName;

    const int iCount = CReportScheme::Instance()->GetValiateReportHeads();
    for (int i = 0; i < iCount; ++i)
        m_HeadTypeCombo.AddString(LgConvertTS(CReportScheme::GetReportTypeCnName(i)));
    m_HeadTypeCombo.SetCurSel(m_iHeadType >= 0 && m_iHeadType < iCount ? m_iHeadType : 0);

    if (m_clrBlock == CStaticSetColor::kNoColor) {
        m_bShowColor = FALSE;
        m_ColorCtrl.EnableWindow(FALSE);
    } else {
        m_bShowColor = TRUE;
        m_ColorCtrl.EnableWindow(TRUE);
        m_ColorCtrl.SetColor(m_clrBlock);
        m_ColorCtrl.Invalidate();
    }
    UpdateData(FALSE);
    return FALSE;
}

void CDlgBlockSet::OnNameChange()
{
    UpdateData(TRUE);
    m_StrShortName = m_StrName.IsEmpty() ? CString() : CPelling::ins()->ConvertHZToPYExtra(m_StrName);
    // Only the hidden short name is written back, so the caret stays where the user types.
    SetDlgItemText(IDC_SHORT_NAME, m_StrShortName);
}

void CDlgBlockSet::OnShowColor()
{
    UpdateData(TRUE);
    m_ColorCtrl.EnableWindow(m_bShowColor);
    if (m_bShowColor)
        m_ColorCtrl.SetColor(m_clrBlock);
    m_ColorCtrl.Invalidate();
    UpdateData(FALSE);
}

LRESULT CDlgBlockSet::OnColorPicked(WPARAM wParam, LPARAM)
{
    m_clrBlock = COLORREF(wParam);
    return 1;
}

void CDlgBlockSet::ShowRefusal(const CString& StrText)
{
    ShowToastMessage(StrText, 0, 2000);
}

void CDlgBlockSet::OnOK()
{
    UpdateData(TRUE);
    if (m_StrName.IsEmpty() || m_StrShortName.IsEmpty()) {
        ShowRefusal(L"名称或快捷键不能为空.");
        return;
    }
    if (m_StrName.GetLength() > kMaxNameLength) {
        ShowRefusal(L"名称过长");
        return;
    }
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    CAbsCenterManager* pCenter = pDoc ? pDoc->m_pAbsCenterManager : nullptr;
    CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
    if (!pMerchs)
        return;
    for (INT_PTR i = 0; i < pMerchs->m_BreedListPtr.GetSize(); ++i) {
        const CBreed* pBreed = pMerchs->m_BreedListPtr[i];
        for (INT_PTR k = 0; pBreed && k < pBreed->m_MarketListPtr.GetSize(); ++k) {
            const CMarket* pMarket = pBreed->m_MarketListPtr[k];
            if (pMarket && pMarket->m_MarketInfo.m_StrCnName.CompareNoCase(m_StrName) == 0) {
                ShowRefusal(L"与 [" + pBreed->m_StrBreedCnName + L"] [" + m_StrName + L"] 重复,不能添加.");
                return;
            }
        }
    }
    CBlockArray aBlocks;
    CUserBlockManager::Instance()->GetBlocks(aBlocks);
    bool bDuplicate = false;
    for (INT_PTR i = 0; i < aBlocks.GetSize() && !bDuplicate; ++i)
        bDuplicate = aBlocks[i].m_StrName == m_StrName;
    if (bDuplicate && !(m_iEditMode == 1 && m_StrName == m_StrOldName)) {
        ShowRefusal(L"与已有板块名称重复.");
        return;
    }
    m_iHeadType = m_HeadTypeCombo.GetCurSel();
    if (!m_bShowColor)
        m_clrBlock = CStaticSetColor::kNoColor;
    EndDialog(IDOK);
}
