/*
 * Collects an arbitrage definition of two or three legs and hands it to CArbitrageManage.
 * SetArbitrage comes before the dialog is shown and picks add or edit mode; FillControls then
 * turns the definition into control contents. ChooseLeg and EditFormula write straight into the
 * legs of m_Arbitrage, while model, price kind and decimals are taken over only in OnOK, which
 * also checks the whole before storing it. One leg index, 0 to 2, selects the leg, its caption and
 * its formula text alike.
 */
#include "dialog/arbitrage/DlgArbitrage.h"

#include "app/AppServices.h"
#include "dialog/arbitrage/DlgArbiFormular.h"
#include "dialog/formula/DlgChooseStockVar.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/UtilTool.h"

namespace {

// Keeps no text itself, so each FillControls run asks CLanguage again.
CString ArbText(const wchar_t* pszKey, const wchar_t* pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgArbitrage, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgArbitrage, CDialogEx)
    ON_BN_CLICKED(IDC_CHOOSE_A, &CDlgArbitrage::OnChooseA)
    ON_BN_CLICKED(IDC_CHOOSE_B, &CDlgArbitrage::OnChooseB)
    ON_BN_CLICKED(IDC_CHOOSE_C, &CDlgArbitrage::OnChooseC)
    ON_BN_CLICKED(IDC_EDIT_A, &CDlgArbitrage::OnEditA)
    ON_BN_CLICKED(IDC_EDIT_B, &CDlgArbitrage::OnEditB)
    ON_BN_CLICKED(IDC_EDIT_C, &CDlgArbitrage::OnEditC)
    ON_CBN_SELCHANGE(IDC_MODEL, &CDlgArbitrage::OnModelChange)
    ON_EN_CHANGE(IDC_DECIMALS, &CDlgArbitrage::OnDecimalsChange)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgArbitrage::CDlgArbitrage(CWnd* pParent) : CDialogEx(IDD, pParent, 0, RGB(255, 255, 255))
{
    // Placeholder captions, shown until a leg has merchandise; its name then takes their place.
    m_StrCaption[0] = ArbText(L"dlgarbitrage_500_0", L"A多");
    m_StrCaption[1] = ArbText(L"dlgarbitrage_500_1", L"B空");
    m_StrCaption[2] = ArbText(L"dlgarbitrage_500_2", L"C多");
}

void CDlgArbitrage::SetArbitrage(BOOL bAdd, const CArbitrage* pArbitrage)
{
    if (bAdd) {
        m_bAdd = 1;
        return;
    }
    // Edit mode needs a definition; with null the call changes nothing. The second copy stays
    // untouched while the user edits, because ModifyArbitrage needs the old definition beside the
    // new one.
    if (pArbitrage) {
        m_bAdd = 0;
        m_Arbitrage = *pArbitrage;
        m_ArbitragePrev = *pArbitrage;
    }
}

void CDlgArbitrage::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KIND, m_ComboKind);
    DDX_Control(pDX, IDC_MODEL, m_ComboModel);
    DDX_Text(pDX, IDC_FORMULA_A, m_StrFormula[0]);
    DDX_Text(pDX, IDC_FORMULA_B, m_StrFormula[1]);
    DDX_Text(pDX, IDC_FORMULA_C, m_StrFormula[2]);
    DDX_Text(pDX, IDC_CAPTION_A, m_StrCaption[0]);
    DDX_Text(pDX, IDC_CAPTION_B, m_StrCaption[1]);
    DDX_Text(pDX, IDC_CAPTION_C, m_StrCaption[2]);
    DDX_Text(pDX, IDC_DECIMALS, m_uiDecimals);
}

BOOL CDlgArbitrage::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    CUiNotifyCenter::GetInistance()->Register(this);
    FillControls();
    return TRUE;
}

void CDlgArbitrage::OnDestroy()
{
    // Pairs with Register in OnInitDialog. It comes before the base call because UiNotifyUpdate
    // works on the controls of this window.
    CUiNotifyCenter::GetInistance()->UnRegister(this);
    CDialogEx::OnDestroy();
}

bool CDlgArbitrage::UiNotifyUpdate()
{
    FillControls();
    return true;
}

void CDlgArbitrage::ShowRowC(bool bShow)
{
    for (int id : {int(IDC_CAPTION_C), int(IDC_CHOOSE_C), int(IDC_FORMULA_C), int(IDC_EDIT_C)})
        if (CWnd* pWnd = GetDlgItem(id))
            pWnd->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CDlgArbitrage::FillControls()
{
    // While this is set, OnDecimalsChange ignores changes to the edit.
    m_bFilling = true;
    m_ComboModel.ResetContent();
    m_ComboKind.ResetContent();
    // Each entry carries its enum value as item data. Later code reads that value instead of the
    // position, so the order of entries does not matter.
    m_ComboModel.SetItemData(m_ComboModel.InsertString(-1, ArbText(L"dlgarbitrage_510_0", L"两腿套利")), EABTwoLegs);
    m_ComboModel.SetItemData(m_ComboModel.InsertString(-1, ArbText(L"dlgarbitrage_510_1", L"蝶式套利")), EABButterfly);
    m_ComboKind.SetItemData(m_ComboKind.AddString(ArbText(L"dlgarbitrage_520_0", L"多/空")), EAPDRatio);
    m_ComboKind.SetItemData(m_ComboKind.AddString(ArbText(L"dlgarbitrage_520_1", L"多-空")), EAPDDifference);
    m_ComboModel.SetCurSel(0);
    m_ComboKind.SetCurSel(0);

    // Edit mode replaces the first-entry defaults with the stored choices. A two-leg definition
    // fills indexes 0 and 1 and hides row C; a butterfly also fills index 2 and shows it.
    if (!m_bAdd) {
        for (int i = 0; i < m_ComboModel.GetCount(); ++i)
            if (int(m_ComboModel.GetItemData(i)) == m_Arbitrage.m_eArbitrage)
                m_ComboModel.SetCurSel(i);
        for (int i = 0; i < m_ComboKind.GetCount(); ++i)
            if (int(m_ComboKind.GetItemData(i)) == m_Arbitrage.m_eArbPrice)
                m_ComboKind.SetCurSel(i);
        const int iLegs = m_Arbitrage.m_eArbitrage == EABButterfly ? 3 : 2;
        for (int i = 0; i < iLegs; ++i) {
            const T_ArbLeg& L = Leg(i);
            if (L.m_pMerch)
                m_StrCaption[i] = CUtilTool::GetMerchNameUseLanguage(L.m_pMerch, 0);
            if (L.m_pFormula)
                m_StrFormula[i] = L.m_pFormula->GetFormula();
        }
        ShowRowC(iLegs == 3);
        m_uiDecimals = UINT(m_Arbitrage.m_iSaveDec);
    }
    UpdateData(FALSE);
    m_bFilling = false;
}

bool CDlgArbitrage::ChooseMerch(CArray<CMerch*, CMerch*>& aMerchs)
{
    return ::ChooseStocksByDialog(aMerchs, 0, 0, this) != 0;
}

INT_PTR CDlgArbitrage::RunFormulaDialog(CDlgArbiFormular& Dlg)
{
    return Dlg.DoModal();
}

void CDlgArbitrage::ShowTip(const CString& StrText)
{
    ShowToastMessage(StrText, 0, 2000);
}

void CDlgArbitrage::ChooseLeg(int i)
{
    CArray<CMerch*, CMerch*> aMerchs;
    if (!ChooseMerch(aMerchs)) {
        // Nothing was picked, so the controls are simply rewritten from the members.
        UpdateData(FALSE);
        return;
    }
    if (aMerchs.GetSize() != 1 || !aMerchs[0])
        return;
    T_ArbLeg& L = Leg(i);
    // A formula belongs to the merchandise it was written for. Picking a different one therefore
    // drops the formula, its list of other merchandise and the shown text; picking the same one
    // again keeps all three.
    if (aMerchs[0] != L.m_pMerch) {
        delete L.m_pFormula;
        L.m_pFormula = nullptr;
        L.m_aOtherMerch.RemoveAll();
        m_StrFormula[i].Empty();
    }
    L.m_pMerch = aMerchs[0];
    m_StrCaption[i] = CUtilTool::GetMerchNameUseLanguage(L.m_pMerch, 0);
    UpdateData(FALSE);
}

void CDlgArbitrage::EditFormula(int i)
{
    T_ArbLeg& L = Leg(i);
    if (!L.m_pMerch) {
        ShowTip(ArbText(L"dlgarbitrage_530_0", L"请先选择商品"));
        return;
    }
    CDlgArbiFormular Dlg(this);
    Dlg.SetFormulaData(L.m_pMerch, L.m_pFormula, L.m_aOtherMerch);
    // IDOK brings either an empty text or one that passed the check. Any other result leaves the
    // leg's formula and list alone.
    if (RunFormulaDialog(Dlg) == IDOK) {
        const CString StrText = Dlg.GetFormulaText();
        if (StrText.IsEmpty()) {
            // The leg goes back to having no formula. The pointer must be cleared after the
            // delete, since FillControls and the next EditFormula test it for null.
            delete L.m_pFormula;
            L.m_pFormula = nullptr;
            L.m_aOtherMerch.RemoveAll();
            m_StrFormula[i].Empty();
        } else {
            // Created on first use and owned by the leg; later edits overwrite the same object.
            if (!L.m_pFormula)
                L.m_pFormula = new CArbitrageFormula;
            Dlg.CopyFormulaTo(*L.m_pFormula);
            Dlg.GetRefMerchs(L.m_aOtherMerch);
            m_StrFormula[i] = StrText;
        }
    }
    UpdateData(FALSE);
}

void CDlgArbitrage::OnModelChange()
{
    const int iSel = m_ComboModel.GetCurSel();
    // Only the visibility of row C changes here. Merchandise already chosen for C survives
    // switching models back and forth until OnOK accepts the two-leg model.
    if (iSel >= 0)
        ShowRowC(int(m_ComboModel.GetItemData(iSel)) == EABButterfly);
}

void CDlgArbitrage::OnDecimalsChange()
{
    if (m_bFilling)
        return;
    // SetDlgItemText below sends another EN_CHANGE before it returns; the flag stops that nested
    // call at the top.
    m_bFilling = true;
    // The edit takes digits only; an empty field reads as the previous value.
    CString StrText;
    GetDlgItemText(IDC_DECIMALS, StrText);
    if (!StrText.IsEmpty()) {
        const unsigned long ul = std::wcstoul(StrText.GetString(), nullptr, 10);
        // Values 1 to 4 are kept and anything else becomes 2: "3" stays 3, while "0", "7" and "12"
        // become 2 and the edit is rewritten to match.
        m_uiDecimals = ul > 4 || ul == 0 ? 2 : UINT(ul);
        if (ul > 4 || ul == 0) {
            CString StrNew;
            StrNew.Format(L"%u", m_uiDecimals);
            SetDlgItemText(IDC_DECIMALS, StrNew);
        }
    }
    m_bFilling = false;
}

void CDlgArbitrage::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const int iModel = m_ComboModel.GetCurSel();
    if (iModel < 0) {
        ShowTip(ArbText(L"dlgarbitrage_530_1", L"请选择套利模型"));
        return;
    }
    // Taken over first, because the check of leg C below depends on the model.
    m_Arbitrage.m_eArbitrage = E_ArbitrageModel(m_ComboModel.GetItemData(iModel));
    const int iKind = m_ComboKind.GetCurSel();
    if (iKind < 0) {
        ShowTip(ArbText(L"dlgarbitrage_530_2", L"请选择价差模型"));
        return;
    }
    m_Arbitrage.m_eArbPrice = E_ArbPriceDifference(m_ComboKind.GetItemData(iKind));
    if (!m_Arbitrage.m_MerchA.m_pMerch) {
        ShowTip(ArbText(L"dlgarbitrage_530_3", L"请选择商品(A多)"));
        return;
    }
    if (!m_Arbitrage.m_MerchB.m_pMerch) {
        ShowTip(ArbText(L"dlgarbitrage_530_4", L"请选择商品(B空)"));
        return;
    }
    // With two legs, C is reset so that a choice left in the hidden row is neither stored nor
    // compared with A and B.
    if (m_Arbitrage.m_eArbitrage != EABButterfly) {
        m_Arbitrage.m_MerchC = T_ArbLeg();
        m_StrFormula[2].Empty();
    } else if (!m_Arbitrage.m_MerchC.m_pMerch) {
        ShowTip(ArbText(L"dlgarbitrage_530_5", L"请选择商品(C多)"));
        return;
    }
    const CMerch* pA = m_Arbitrage.m_MerchA.m_pMerch;
    const CMerch* pB = m_Arbitrage.m_MerchB.m_pMerch;
    const CMerch* pC = m_Arbitrage.m_MerchC.m_pMerch;
    // Compares the merchandise pointers. pC counts only when set, so two legs need just A and B to
    // differ, and a butterfly needs all three to differ.
    if (pA == pB || (pC && (pA == pC || pB == pC))) {
        ShowTip(ArbText(L"dlgarbitrage_530_6", L"不能选择重复商品!"));
        return;
    }
    // OnDecimalsChange corrects typed values, but a number loaded by FillControls has not passed
    // through it, so the range is checked again here.
    if (m_uiDecimals == 0 || m_uiDecimals > 4) {
        ShowTip(ArbText(L"dlgarbitrage_530_7", L"保留位数应该在 1 到 4 之间!"));
        return;
    }
    m_Arbitrage.m_iSaveDec = int(m_uiDecimals);
    // The store refuses a definition equal to another stored one: say so rather than close
    // as if it had been saved.
    CArbitrageManage* pStore = CArbitrageManage::Instance();
    const bool bStored = m_bAdd ? pStore->AddArbitrage(m_Arbitrage) : pStore->ModifyArbitrage(m_ArbitragePrev, m_Arbitrage);
    // The dialog stays open with its entries, and m_ArbitragePrev is unchanged, so a corrected
    // definition can be submitted again.
    if (!bStored) {
        ShowTip(ArbText(L"dlgarbitrage_530_8", L"已存在相同的套利模型!"));
        return;
    }
    EndDialog(IDOK);
}
