/*
 * Edits one formula text and binds the variable names in it to merchandise. SetFormulaData has to
 * run before the dialog is shown, because OnInitDialog builds the opening text from what it
 * stored. OnCheck and OnOK both move the edit text into m_Formula and hand it to CheckFormula,
 * which resolves names through FindMerchByVarName and rebuilds m_aRefMerchs. Text, formula and
 * list agree with each other once the dialog has ended with IDOK and a non-empty text.
 */
#include "dialog/arbitrage/DlgArbiFormular.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "dialog/formula/DlgChooseStockVar.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Variable name -> merchandise key. Keys, not pointers: a new login builds a new directory.
std::map<CString, std::pair<int, CString>>& VarNameCache()
{
    // One map serves all callers until the program ends. Its keys compare by exact letter case, so
    // "ab" and "AB" take separate entries even when they lead to the same merchandise.
    static std::map<CString, std::pair<int, CString>> cache;
    return cache;
}

const CMerchManager* CurrentMerchs()
{
    // Asked for on each call rather than kept, since the directory can be replaced. Any missing
    // link in the chain gives null.
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    CAbsCenterManager* pCenter = pDoc ? pDoc->m_pAbsCenterManager : nullptr;
    return pCenter ? pCenter->GetMerchManager() : nullptr;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgArbiFormular, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgArbiFormular, CDialogEx)
    ON_BN_CLICKED(IDC_CHECK, &CDlgArbiFormular::OnCheck)
    ON_BN_CLICKED(IDC_INSERT, &CDlgArbiFormular::OnInsert)
END_MESSAGE_MAP()

CDlgArbiFormular::CDlgArbiFormular(CWnd* pParent) : CDialogEx(IDD, pParent, 0, RGB(255, 255, 255)) {}

void CDlgArbiFormular::SetFormulaData(CMerch* pMerch, const CArbitrageFormula* pFormula,
                                      const CArray<CMerch*, CMerch*>& aOther)
{
    m_aRefMerchs.Copy(aOther);
    m_pMerch = pMerch;
    m_Formula = pFormula ? *pFormula : CArbitrageFormula();
    if (m_pMerch)
        m_Formula.AddSpecialVarName(m_pMerch->GetMerchVarName());
    for (INT_PTR i = 0; i < m_aRefMerchs.GetSize(); ++i)
        if (m_aRefMerchs[i])
            m_Formula.AddSpecialVarName(m_aRefMerchs[i]->GetMerchVarName());
}

void CDlgArbiFormular::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FORMULA, m_Edit);
    DDX_Text(pDX, IDC_FORMULA, m_StrFormula);
}

BOOL CDlgArbiFormular::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    // Without a formula the edit starts with the leg's own variable name, or stays empty when
    // there is no leg.
    if (m_Formula.GetFormula().IsEmpty())
        m_StrFormula = m_pMerch ? m_pMerch->GetMerchVarName() : CString();
    else
        m_StrFormula = m_Formula.GetFormula();
    UpdateData(FALSE);
    m_Edit.SetFocus();
    const int iEnd = m_StrFormula.GetLength();
    m_Edit.SetSel(iEnd, iEnd, FALSE);
    // FALSE tells the dialog manager that the focus is already set; TRUE would let it move the
    // focus to its default control.
    return FALSE;
}

void CDlgArbiFormular::RememberVarName(const CMerch* pMerch)
{
    if (pMerch)
        VarNameCache()[pMerch->GetMerchVarName()] = {pMerch->GetMarketId(), pMerch->GetCode()};
}

CMerch* CDlgArbiFormular::FindMerchByVarName(const CString& StrName, const CMerchManager* pMerchs)
{
    if (!pMerchs)
        pMerchs = CurrentMerchs();
    if (!pMerchs || StrName.IsEmpty())
        return nullptr;
    // The pair holds market id, then code, while FindMerch takes the code first. A key that the
    // current directory no longer resolves falls through to the full search below.
    auto it = VarNameCache().find(StrName);
    if (it != VarNameCache().end())
        if (CMerch* pMerch = pMerchs->FindMerch(it->second.second, it->second.first))
            return pMerch;
    for (INT_PTR b = 0; b < pMerchs->m_BreedListPtr.GetSize(); ++b) {
        const CBreed* pBreed = pMerchs->m_BreedListPtr[b];
        for (INT_PTR k = 0; pBreed && k < pBreed->m_MarketListPtr.GetSize(); ++k) {
            const CMarket* pMarket = pBreed->m_MarketListPtr[k];
            for (INT_PTR i = 0; pMarket && i < pMarket->m_MerchsPtr.GetSize(); ++i) {
                CMerch* pMerch = pMarket->m_MerchsPtr[i];
                if (pMerch && pMerch->GetMerchVarName().CompareNoCase(StrName) == 0) {
                    // Stored under the spelling that was asked for, so the next lookup with that
                    // spelling skips the three loops.
                    VarNameCache()[StrName] = {pMerch->GetMarketId(), pMerch->GetCode()};
                    return pMerch;
                }
            }
        }
    }
    return nullptr;
}

int CDlgArbiFormular::CheckFormula(CArbitrageFormula& Formula)
{
    // Emptied before the first test, so a formula that fails it leaves no merchandise listed.
    m_aRefMerchs.RemoveAll();
    if (!Formula.TestFormula())
        return 0;
    CArbFormulaVarMap mapVars;
    Formula.GetUnInitializedVariables(mapVars);
    // Owns the variable objects, because mapVars holds only raw pointers to them. It must outlive
    // the final TestFormula call.
    std::vector<std::unique_ptr<CArbitrageFormulaVariableVar>> aSeries;
    for (auto& [StrName, pVar] : mapVars) {
        CMerch* pFound = FindMerchByVarName(StrName);
        // An unknown name keeps its entry unbound and is left for the final test to judge.
        if (!pFound)
            continue;
        // Keeps the list free of the leg's own merchandise and of repeats: with leg X and names
        // that resolve to X, Y and Y, only one Y is added. A variable is still bound for each
        // resolved name.
        bool bListed = pFound == m_pMerch;
        for (INT_PTR i = 0; !bListed && i < m_aRefMerchs.GetSize(); ++i)
            bListed = m_aRefMerchs[i] == pFound;
        if (!bListed)
            m_aRefMerchs.Add(pFound);
        aSeries.push_back(std::make_unique<CArbitrageFormulaVariableVar>());
        pVar = aSeries.back().get();
    }
    return Formula.TestFormula(mapVars);
}

void CDlgArbiFormular::ShowTip(const CString& StrText)
{
    ShowToastMessage(StrText, 0, 2000);
}

int CDlgArbiFormular::AskDiscard(const CString& StrText)
{
    return TipsMessageBox(StrText, AfxGetAppName(), MB_YESNO | MB_ICONQUESTION);
}

bool CDlgArbiFormular::ChooseMerch(CArray<CMerch*, CMerch*>& aMerchs)
{
    return ::ChooseStocksByDialog(aMerchs, 0, 0, AfxGetMainWnd()) != 0;
}

void CDlgArbiFormular::OnCheck()
{
    UpdateData(TRUE);
    m_Formula.SetFormula(m_StrFormula);
    if (CheckFormula(m_Formula)) {
        ShowTip(L"公式合法!");
        return;
    }
    CString StrTip;
    StrTip.Format(L"错误信息:\n%s 位置:%d!", m_Formula.GetLastErrorText().GetString(), m_Formula.GetErrorPos());
    ShowTip(StrTip);
}

void CDlgArbiFormular::OnInsert()
{
    CArray<CMerch*, CMerch*> aMerchs;
    if (!ChooseMerch(aMerchs) || aMerchs.GetSize() <= 0 || !aMerchs[0])
        return;
    CMerch* pMerch = aMerchs[0];
    const CString StrName = pMerch->GetMerchVarName();
    m_Edit.SetFocus();
    // Replaces the selection, or inserts at the caret, and can be undone. A variable named X goes
    // in as "(X)".
    m_Edit.ReplaceSel(L"(" + StrName + L")", TRUE);
    RememberVarName(pMerch);
    // The leg's own name was already registered by SetFormulaData.
    if (pMerch != m_pMerch)
        m_Formula.AddSpecialVarName(StrName);
}

void CDlgArbiFormular::OnOK()
{
    UpdateData(TRUE);
    // An empty text counts as acceptance without a check; CDlgArbitrage::EditFormula takes it as
    // the order to drop the leg's formula.
    if (m_StrFormula.IsEmpty()) {
        EndDialog(IDOK);
        return;
    }
    m_Formula.SetFormula(m_StrFormula);
    if (CheckFormula(m_Formula)) {
        EndDialog(IDOK);
        return;
    }
    CString StrAsk;
    StrAsk.Format(L"公式非法, 不会保存, 是否继续？\r\n错误内容: %s\r\n位置:%d", m_Formula.GetLastErrorText().GetString(),
                  m_Formula.GetErrorPos());
    // Yes closes with IDCANCEL, so the caller leaves the leg as it was. Any other answer keeps the
    // dialog open with the text intact for correction.
    if (AskDiscard(StrAsk) == IDYES) {
        m_StrFormula.Empty();
        EndDialog(IDCANCEL);
    }
}
