// CDlgCustomStock: "定制选股", the simple custom stock pick: conditions comparing one field with
// a value (quote fields, basic data, three indicator values), all joined by AND or by OR, over
// the chosen merchandise, run by the screening engine on the locally stored data. The result
// goes into the target user block and shows in the quote list. Modal, UI thread; the engine
// reports by posting UM_SELECT_STOCK to this window.
#pragma once

#include "afx.h"
#include "afxcmn.h"
#include "app/SelectStockStruct.h"
#include "centerhub/BlockManager.h"
#include "ctrlpack/DialogEx.h"
#include "ctrlpack/TextProgressCtrl.h"
#include "dialog/screening/SelectStockCenter.h"

#include <memory>

class CDlgCustomStock : public CDialogEx {
    DECLARE_DYNAMIC(CDlgCustomStock)
public:
    enum {
        IDD = 523,
        IDC_FIELDS = 1372, IDC_CONDITIONS = 1220, IDC_ADD = 1104, IDC_MODIFY = 1138, IDC_DELETE = 1029,
        IDC_MERCHS = 1371, IDC_CHOOSE_MERCHS = 1312, IDC_CLEAR_MERCHS = 1313, IDC_PROGRESS = 1366,
        IDC_CHOOSE_BLOCK = 1314, IDC_RUN = 1240, IDC_MERCH_COUNT = 1373, IDC_SELECTED_COUNT = 1374,
        IDC_ALL_AND = 1232, IDC_ALL_OR = 1233, IDC_GROUP_BASIC = 1375, IDC_GROUP_QUOTE = 1261, IDC_GROUP_OTHER = 1262,
    };
    enum E_FieldGroup { EFGBasic = 0, EFGQuote = 1, EFGOther = 2 };

    explicit CDlgCustomStock(CWnd* pParent = nullptr);
    ~CDlgCustomStock() override;

    // ---- what the dialog holds (tests read it) ----
    const CCustomCdtCellArray& GetConditions() const { return m_aConditions; }
    const CSelectMerchSet& GetMerchs() const { return m_aMerchs; }
    const T_Block& GetTargetBlock() const { return m_TargetBlock; }
    bool IsRunning() const { return m_iRunning != 0; }
    CListCtrl& GetFieldList() { return m_FieldList; }
    CListBox& GetConditionList() { return m_ConditionList; }
    CListBox& GetMerchList() { return m_MerchList; }
    CTextProgressCtrl& GetProgress() { return m_Progress; }
    CSelectStockCenter* GetEngine() const { return m_pEngine.get(); }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnFieldDblClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnSelectStock(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    void FillFields();
    void FillMerchs();
    void FillConditions();
    void OnAdd();
    void OnModify();
    void OnDelete();
    void OnChooseMerchs();
    void OnClearMerchs();
    void OnChooseBlock();
    void OnRun();
    // While running: asks "是否停止选股?"; true when the run was stopped (or none was going).
    bool AskStop();

    // The engine the dialog runs (tests give one over their own data source).
    virtual std::unique_ptr<CSelectStockCenter> CreateEngine();
    // The condition editor and the merchandise picker (tests answer them); IDOK / true when taken.
    virtual INT_PTR EditCondition(int iMode, T_CustomCdtCell& Cell, const CString& StrName, const CString& StrUnit);
    virtual bool ChooseMerchs(CArray<CMerch*, CMerch*>& aMerchs);
    void SetTargetBlock(const T_Block& Block) { m_TargetBlock = Block; }

private:
    int m_iRunning = 0;
    std::unique_ptr<CSelectStockCenter> m_pEngine;
    T_Block m_TargetBlock;
    CSelectMerchSet m_aMerchs;
    CCustomCdtCellArray m_aConditions;
    int m_iMerchCount = 0, m_iSelectedCount = 0;
    int m_iLogic = 0;                 // 0 every condition (AND), 1 any (OR)
    int m_iFieldGroup = EFGQuote;

    CListCtrl m_FieldList;
    CListBox m_ConditionList, m_MerchList;
    CTextProgressCtrl m_Progress;
    CImageList m_Images;
};
