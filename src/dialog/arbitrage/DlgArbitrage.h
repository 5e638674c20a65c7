// CDlgArbitrage: "套利分析模型", defines a new arbitrage or changes a stored one (model, kind,
// the legs' merchandise and price formulas, decimals). OK checks the definition and writes it
// to the arbitrage store, whose notifications update the views; each refusal is a toast and
// the dialog stays open. Modal, UI thread.
#pragma once

#include "afx.h"
#include "ctrlpack/DialogEx.h"
#include "dialog/alarm/ArbitrageManage.h"
#include "quotemodel/UiNotify.h"

class CDlgArbiFormular;

class CDlgArbitrage : public CDialogEx, public IUiNotifyMsg {
    DECLARE_DYNAMIC(CDlgArbitrage)
public:
    enum {
        IDD = 542,
        IDC_CHOOSE_A = 1462, IDC_CHOOSE_B = 1463, IDC_CHOOSE_C = 1464,
        IDC_FORMULA_A = 1465, IDC_FORMULA_B = 1466, IDC_FORMULA_C = 1467,
        IDC_EDIT_A = 1468, IDC_EDIT_B = 1469, IDC_EDIT_C = 1470,
        IDC_MODEL = 1471, IDC_KIND = 1472,
        IDC_CAPTION_A = 1473, IDC_CAPTION_B = 1474, IDC_CAPTION_C = 1475,
        IDC_DECIMALS = 1479,
    };

    explicit CDlgArbitrage(CWnd* pParent = nullptr);

    // Before the dialog runs: bAdd nonzero defines a new arbitrage; otherwise pArbitrage (when
    // given) is the stored one to change.
    void SetArbitrage(BOOL bAdd, const CArbitrage* pArbitrage);

    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate&) override {}

    const CArbitrage& GetWorking() const { return m_Arbitrage; }
    bool IsAddMode() const { return m_bAdd != 0; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    // The merchandise picker, single choice, and the formula dialog (tests answer them).
    virtual bool ChooseMerch(CArray<CMerch*, CMerch*>& aMerchs);
    virtual INT_PTR RunFormulaDialog(CDlgArbiFormular& Dlg);
    virtual void ShowTip(const CString& StrText);

    afx_msg void OnChooseA() { ChooseLeg(0); }
    afx_msg void OnChooseB() { ChooseLeg(1); }
    afx_msg void OnChooseC() { ChooseLeg(2); }
    afx_msg void OnEditA() { EditFormula(0); }
    afx_msg void OnEditB() { EditFormula(1); }
    afx_msg void OnEditC() { EditFormula(2); }
    afx_msg void OnModelChange();
    afx_msg void OnDecimalsChange();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    void FillControls();
    void ShowRowC(bool bShow);
    T_ArbLeg& Leg(int i) { return i == 0 ? m_Arbitrage.m_MerchA : i == 1 ? m_Arbitrage.m_MerchB : m_Arbitrage.m_MerchC; }
    void ChooseLeg(int i);
    void EditFormula(int i);

    BOOL m_bAdd = 0;
    CArbitrage m_Arbitrage;
    CArbitrage m_ArbitragePrev;
    CComboBox m_ComboKind;
    CComboBox m_ComboModel;
    CString m_StrFormula[3];
    CString m_StrCaption[3];
    UINT m_uiDecimals = 3;
    bool m_bFilling = false;
};
