// CDlgArbiFormular: "套利计算公式", the price-conversion formula of one arbitrage leg. The
// text is checked against the merchandise it names; "插入商品" puts a merchandise's variable
// in. Modal, UI thread.
#pragma once

#include "afx.h"
#include "ctrlpack/DialogEx.h"
#include "dialog/alarm/ArbitrageFormula.h"

class CMerch;
class CMerchManager;

class CDlgArbiFormular : public CDialogEx {
    DECLARE_DYNAMIC(CDlgArbiFormular)
public:
    enum { IDD = 543, IDC_FORMULA = 1476, IDC_CHECK = 1477, IDC_INSERT = 1478 };

    explicit CDlgArbiFormular(CWnd* pParent = nullptr);

    // The leg's merchandise, its formula (none: a fresh one) and the other merchandise it names.
    void SetFormulaData(CMerch* pMerch, const CArbitrageFormula* pFormula, const CArray<CMerch*, CMerch*>& aOther);
    CString GetFormulaText() const { return m_StrFormula; }
    void GetRefMerchs(CArray<CMerch*, CMerch*>& aOut) const { aOut.Copy(m_aRefMerchs); }
    void CopyFormulaTo(CArbitrageFormula& Formula) const { Formula = m_Formula; }

    // Binds the text's variables to merchandise and tests it; the list of other merchandise
    // becomes those it names (the leg's own left out). Nonzero when valid.
    int CheckFormula(CArbitrageFormula& Formula);

    // The merchandise whose variable name is StrName (any letter case), through the shared
    // cache, else a search of the directory; null when none carries it.
    static CMerch* FindMerchByVarName(const CString& StrName, const CMerchManager* pMerchs = nullptr);
    static void RememberVarName(const CMerch* pMerch);

    const CArbitrageFormula& GetFormula() const { return m_Formula; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    // The merchandise picker, single choice (tests answer it).
    virtual bool ChooseMerch(CArray<CMerch*, CMerch*>& aMerchs);
    virtual void ShowTip(const CString& StrText);
    virtual int AskDiscard(const CString& StrText);

    afx_msg void OnCheck();
    afx_msg void OnInsert();
    DECLARE_MESSAGE_MAP()

    CMerch* m_pMerch = nullptr;
    CArbitrageFormula m_Formula;
    CArray<CMerch*, CMerch*> m_aRefMerchs;
    CString m_StrFormula;
    CEdit m_Edit;
};
