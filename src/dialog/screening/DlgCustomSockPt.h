// CDlgCustomSockPt: "定制选股", the custom-condition stock screener. The user picks a field, an
// operator and a value or a second field, collects conditions joined by AND or OR (newest at
// the top), chooses the merchandise to screen and the user block that receives the result,
// and runs the selection data worker over them. Condition lists go to and come from ".cus"
// files. In buy/sell screening mode the result is handed back as codes instead.
//
// Modal, UI thread. The worker reports on its own thread; this dialog only posts those
// reports to its window and reacts when the UI thread handles them.
#pragma once

#include "afx.h"
#include "afxcmn.h"
#include "app/SelectStockStruct.h"
#include "centerhub/BlockManager.h"
#include "common/ComboTree.h"
#include "common/NumberEditEx.h"
#include "ctrlpack/DialogEx.h"
#include "dialog/screening/BarSelectStock.h"

#include <memory>
#include <string>
#include <vector>

class CMerch;

class CDlgCustomSockPt : public CDialogEx, public ISelectStockNotify {
    DECLARE_DYNAMIC(CDlgCustomSockPt)
public:
    enum {
        IDD = 870,
        IDC_FIELD = 875, IDC_FIELD_LABEL = 871, IDC_OPERATOR = 872, IDC_OPERATOR_LABEL = 873,
        IDC_BY_VALUE = 1375, IDC_BY_FIELD = 879, IDC_VALUE = 1228, IDC_UNIT = 1377,
        IDC_CMP_FIELD = 890, IDC_CMP_PLACEHOLDER = 889, IDC_LOGIC = 876, IDC_LOGIC_LABEL = 877,
        IDC_LIST = 1220, IDC_ADD = 1104, IDC_DELETE = 1029, IDC_MODIFY = 1138, IDC_SAVE = 1016, IDC_LOAD = 878,
        IDC_RANGE = 881, IDC_CHOOSE_RANGE = 882, IDC_BLOCK_LABEL = 883, IDC_BLOCK = 884, IDC_CHOOSE_BLOCK = 1314,
        IDC_PROGRESS = 1366, IDC_PROGRESS_TEXT = 888, IDC_TOTAL = 1373, IDC_SELECTED = 1374, IDC_RUN = 1240,
    };
    // The worker's reports, posted to this dialog's window.
    enum {
        UM_SelectFinished = 0xFA5,
        UM_SelectStarted = 0xFA6,
        UM_SelectStopped = 0xFA7,  // WPARAM 1: the answers did not come in time
        UM_SelectProgress = 0xFA8, // WPARAM: selected in the high, done in the low 32 bits; LPARAM: total
    };
    static constexpr int kValueMaxChars = 18;

    explicit CDlgCustomSockPt(CWnd* pParent = nullptr);
    ~CDlgCustomSockPt() override;

    // Set before DoModal: the result goes back to the caller as codes, not into a block.
    void SetBuySellScreening(bool bOn) { m_bBuySell = bOn; }
    // One code per selected merchandise of the last run in buy/sell screening mode.
    const std::vector<std::wstring>& GetResultCodes() const { return m_aResultCodes; }

    // ---- what the dialog shows (tests and callers read it) ----
    const CBssCellArray& GetConditions() const { return m_aConditions; }
    const CArray<CMerch*, CMerch*>& GetRange() const { return m_aRange; }
    const T_Block& GetTargetBlock() const { return m_TargetBlock; }
    bool IsRunning() const { return m_iRunning != 0; }
    CListCtrl& GetList() { return m_List; }
    ComboTree& GetFieldTree() { return m_FieldTree; }
    ComboTree& GetCmpFieldTree() { return m_CmpFieldTree; }
    CComboBox& GetOperatorBox() { return m_OperatorBox; }
    CComboBox& GetLogicBox() { return m_LogicBox; }
    // The row text of a condition: field name, operator text, then the compared field's
    // name or the value text.
    CString CellRowText(const T_BSSCell& Cell, const CString& StrValueText) const;
    // Selects the field of the path "<category>\n<name>" in a tree (false when not there).
    bool SelectFieldPath(ComboTree& Tree, int iFieldId);

    // ---- ISelectStockNotify: posts only ----
    void OnSelectFinished() override;
    void OnSelectStarted() override;
    void OnSelectStopped(const CString& StrMsg) override;
    void OnSelectProgress(int iDone, int iTotal, int iSelected) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnListClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListDblClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnClose();
    afx_msg LRESULT OnWorkerFinished(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnWorkerStarted(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnWorkerStopped(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnWorkerProgress(WPARAM wParam, LPARAM lParam);
    // krvnmain: the server took the results sent to the block (0x63C).
    afx_msg LRESULT OnResultsAddedToBlock(WPARAM wParam, LPARAM lParam);
    // The watch-list page shows the block that took the results.
    void ShowTargetBlockPage();
    DECLARE_MESSAGE_MAP()
    CArray<CMerch*, CMerch*> m_aSentResults;  // krvnmain: the results sent, at most 30000

    // The commands, reachable by tests as the buttons reach them.
    void OnAdd();
    void OnModify();
    void OnDelete();
    void OnSave();
    void OnLoad();
    void OnChooseRange();
    void OnChooseBlock();
    void OnRun();
    void LoadRow(int iRow);
    void ApplyRules();

    // Where the file dialogs' answers come from (tests answer them); false: cancelled.
    virtual bool AskSavePath(CString& StrPath);
    virtual bool AskLoadPath(CString& StrPath);
    // The worker the dialog runs (tests give one of their own before the dialog opens).
    void SetWorker(std::unique_ptr<CBarSelectStock> pWorker);
    void SetRange(const CString& StrName, const CArray<CMerch*, CMerch*>& aMerchs);
    void SetTargetBlock(const T_Block& Block);

private:
    const T_BssItem* FieldOf(HTREEITEM hItem, ComboTree& Tree) const;
    const T_BssItem* SelectedField() const;
    const T_BssItem* SelectedCmpField() const;
    const T_BssItem* FindField(int iId) const;
    void FillOperators(const T_BssItem* pField);
    void OnFieldChanged();
    // The candidate of Add and Modify from the controls; false when they hold nothing usable.
    bool BuildCandidate(T_BSSCell& Cell, CString& StrRowText);
    bool HasCondition(const T_BSSCell& Cell) const;
    void RefillList();
    CString LogicText(int iAndOr) const;
    CString FieldName(int iId) const;
    CString OperatorText(int iCmp) const;
    bool RefuseWhileRunning();
    void SetRunCaption(bool bRunning);

    T_Block m_TargetBlock;
    CString m_StrTargetName;
    std::unique_ptr<CBarSelectStock> m_pWorker;
    std::vector<T_BssItem> m_aOperators;
    CBssCellArray m_aConditions;       // row i is condition i, newest first
    CArray<CMerch*, CMerch*> m_aRange;
    CString m_StrRangeName;
    int m_iRangeTab = -1, m_iRangeSel = -1;
    std::vector<T_BssItem> m_aFields;
    CString m_StrValue = L"0";
    CString m_StrUnit;
    int m_iOperator = 0, m_iLogic = 0;
    int m_iCompareMode = 0;            // 0 with a value, 1 with a field
    int m_iSelected = 0, m_iTotal = 0;
    CString m_StrProgress;
    int m_iRunning = 0;
    bool m_bBuySell = false;
    std::vector<std::wstring> m_aResultCodes;

    ComboTree m_FieldTree, m_CmpFieldTree;
    CComboBox m_OperatorBox, m_LogicBox;
    CListCtrl m_List;
    CNumberEditEx m_ValueEdit;
    CProgressCtrl m_Progress;
};
