// CDlgChooseStock: "条件选股", the formula stock screener. The user puts condition formulas with
// their parameters into a list, chooses the merchandise, the cycle, how the formulas combine,
// the bar window and the user block for the result, and runs the screening engine in formula
// mode; progress comes back as UM_SELECT_STOCK. At the end the selection can go into the block,
// which then shows on the user-stock page. The choices can be kept as schemes (system schemes
// from the public selstock file, the user's own in a per-user one). Modal, UI thread; the
// engine's worker reaches the dialog only through posted messages, and nothing it reads (the
// condition copies) changes or goes while a run is on.
#pragma once

#include "afx.h"
#include "afxcmn.h"
#include "centerhub/BlockManager.h"
#include "ctrlpack/DialogEx.h"
#include "ctrlpack/TextProgressCtrl.h"
#include "dialog/screening/SelStockScheme.h"
#include "dialog/screening/SelectStockCenter.h"

#include <memory>
#include <vector>

class CFormulaLib;
class CFormularContent;
class CAbsCenterManager;
struct T_BlockDesc;

class CDlgChooseStock : public CDialogEx {
    DECLARE_DYNAMIC(CDlgChooseStock)
public:
    enum {
        IDD = 331,
        IDC_GROUP = 1160, IDC_FORMULA = 848, IDC_USAGE = 1129,
        IDC_PAGE1 = 1362, IDC_PAGE2 = 1363, IDC_PAGE3 = 1364, IDC_PAGE4 = 1365,
        IDC_PARAM_NAME1 = 1358, IDC_PARAM_NAME2 = 1359, IDC_PARAM_NAME3 = 1360, IDC_PARAM_NAME4 = 1361,
        IDC_PARAM_EDIT1 = 1223, IDC_PARAM_EDIT2 = 1254, IDC_PARAM_EDIT3 = 1259, IDC_PARAM_EDIT4 = 1260,
        IDC_PARAM_RANGE1 = 1367, IDC_PARAM_RANGE2 = 1368, IDC_PARAM_RANGE3 = 1369, IDC_PARAM_RANGE4 = 1370,
        IDC_ADD = 1104, IDC_DELETE = 1029, IDC_UPDATE = 861,
        IDC_AND = 1232, IDC_OR = 1233, IDC_CONDITIONS = 1220, IDC_PERIOD = 1242,
        IDC_RANGE = 1312, IDC_RANGE_EDIT = 852, IDC_BLOCK = 1239, IDC_BLOCK_EDIT = 851,
        IDC_ADVANCED = 853,
        IDC_RECENT_LABEL = 1889, IDC_RECENT = 850, IDC_RECENT_TAIL = 1890, IDC_RECENT_MODE = 858,
        IDC_DATE_MODE = 857, IDC_FROM = 1885, IDC_START = 1346, IDC_TO = 1886, IDC_END = 1347,
        IDC_PROGRESS_LABEL = 864, IDC_PROGRESS = 1366, IDC_MERCH_COUNT = 1237, IDC_SELECTED_COUNT = 1238,
        IDC_RUN = 1240,
        IDC_LOAD = 854, IDC_DEL_SCHEME = 855, IDC_SAVE = 863, IDC_SAVE_AS = 862,
    };
    enum { kPeriodRows = 10, kPageRows = 4 };

    explicit CDlgChooseStock(CWnd* pParent = nullptr);
    ~CDlgChooseStock() override;

    // krvnmain sends at most this many screening results to the server's user block.
    static constexpr int kMaxResultsToBlock = 30000;
    // krvnmain's question before sending iCount results to the block.
    static CString ResultsToBlockQuestion(int iCount, const CString& StrBlockName);
    // The results in their order, at most kMaxResultsToBlock.
    static void LimitResults(const CSelectMerchSet& aResult, CArray<CMerch*, CMerch*>& aOut);

    // The period table: name (translated when the dialog opens) and the engine's cycle.
    static CString PeriodName(int iRow);
    static int PeriodCycle(int iRow);

    // ---- what the controls hold (public for tests) ----
    // The first failing input rule's message; empty when the input may run or be saved.
    CString CheckInput() const;
    // The engine request from the dialog's state (controls read first).
    void BuildRequest(T_FormulaSelectRequest& Req);
    // Applies the typed parameters to a formula copy: false (a toast, nothing more applied,
    // the typed values kept) at the first value outside its parameter's range.
    bool ApplyPendingParams(CFormularContent& Formula);
    // The parameter rows of page 0 .. 3 for the shown formula.
    void ShowParamPage(int iPage);
    // Applies the named scheme as the load menu does; false when there is none of that name.
    bool ApplySchemeByName(const CString& StrName);
    // Saves under a name as "保存方案" does once it has one (checks, then the user file).
    bool SaveSchemeUnder(const CString& StrName);

    bool IsRunning() const { return m_iRunning != 0; }
    const CSelStockFormulas& GetConditions() const { return m_Conditions; }
    const CSelectMerchSet& GetMerchs() const { return m_aMerchs; }
    const CSelStockSchemeMap& GetSchemes() const { return m_Schemes; }
    const CString& GetCurrentScheme() const { return m_StrCurrentScheme; }
    const T_Block& GetDestBlock() const { return m_DestBlock; }
    int GetSelectedCount() const { return m_iSelectedCount; }
    CTextProgressCtrl& GetProgress() { return m_Progress; }
    CSelectStockCenter* GetEngine() const { return m_pEngine.get(); }
    CString UserFilePath() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}
    void OnCancel() override {}

    // ---- what the dialog asks of others (tests put their own in) ----
    virtual std::unique_ptr<CSelectStockCenter> CreateEngine();
    virtual CAbsCenterManager* CenterManager() const;
    // A question box (owner: the dialog): the button pressed.
    virtual int Ask(const CString& StrText, const CString& StrCaption, UINT nType);
    // A short notice (toast of 2000 ms).
    virtual void ShowTip(const CString& StrText);
    virtual void RunDownloadDialog();
    // The name dialog: false when cancelled.
    virtual bool AskName(CString& StrName);
    // The block or market chooser: false when cancelled; else its merchandise, id and name.
    virtual bool ChooseRange(CArray<CMerch*, CMerch*>& aMerchs, int& iRangeId, CString& StrName);
    // The user-block chooser: false when cancelled.
    virtual bool ChooseBlock(T_Block& Block);
    // A popup menu of names below the button (1-based checked entry, 0 none): the chosen
    // index, -1 for none.
    virtual int ChooseFromMenu(UINT nButton, const std::vector<CString>& aNames, int iChecked);
    // The filled block on the user-stock page.
    virtual void ShowResultBlock(const T_BlockDesc& Desc);
    // krvnmain: the results to the user block kept on the server (its answer comes as 0x63C).
    virtual bool SendResultsToServer(const CString& StrBlockName, const CArray<CMerch*, CMerch*>& aMerchs);
    // The user-block service's answers: the results added (0x63C) or to replace the block's (0x63D).
    afx_msg LRESULT OnAddResultsToBlock(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReplaceBlockWithResults(WPARAM wParam, LPARAM lParam);

    afx_msg void OnGroupChange();
    afx_msg void OnFormulaChange();
    afx_msg void OnUsage();
    afx_msg void OnAddCondition();
    afx_msg void OnDeleteCondition();
    afx_msg void OnUpdateCondition();
    afx_msg void OnConditionChange();
    afx_msg void OnPage(UINT nId);
    afx_msg void OnParamEdit(UINT nId);
    afx_msg void OnAnd();
    afx_msg void OnOr();
    afx_msg void OnAdvanced();
    afx_msg void OnPeriodChange();
    afx_msg void OnDateMode();
    afx_msg void OnRecentMode();
    afx_msg void OnRange();
    afx_msg void OnBlock();
    afx_msg void OnRun();
    afx_msg void OnLoadScheme();
    afx_msg void OnDeleteScheme();
    afx_msg void OnSaveScheme();
    afx_msg void OnSaveSchemeAs();
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnSelectStock(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void ReadSchemeFiles();
    bool WriteUserFile();
    void FillGroups();
    void FillFormulas();
    void FillPeriods();
    void SetDefaultDates(bool bLoading);
    void ResetParamView();
    const CFormularContent* ShownFormula() const;
    void ClearPending();
    void UpdateWindowControls();
    void EnableDateControls();
    void ReadControls();
    void RefreshEdits();
    void ShowCounts();
    void FillConditionList();
    void ResetProgress();
    void StartRun();
    // Whether the user asked to stop the run (and the engine was told).
    bool AskStop();
    // One UM_SELECT_STOCK: a step, or the end (then the finish).
    void HandleNotice(CString* pText, LPARAM lKind);
    void Finish();
    void FinishRun();
    void FinishToServer(const CSelectMerchSet& aResult);
    void ShowFiledBlock();
    void EnableForRun(bool bRunning);
    void ApplyScheme(const CString& StrName, const T_SelStockScheme& Scheme);
    CFormularContent* SelectedCondition() const;

    int m_iLoading = 0;
    CString m_StrCurrentScheme;
    int m_iRunning = 0;
    bool m_bCloseWhenIdle = false;  // closing was asked during a run: close once it has ended
    CFormulaLib* m_pFormulaLib = nullptr;
    std::unique_ptr<CSelectStockCenter> m_pEngine;
    CFormularContent* m_pChosenFormula = nullptr;  // the library's; not owned
    int m_iPeriodIndex = 0;
    int m_iAllFormulas = 1;
    int m_iUseDateRange = 0;
    T_Block m_DestBlock;
    int m_iRangeId = -1;
    // Typed parameter values by index; a value counts once typed (0 included).
    float m_fPending[64] = {};
    bool m_bPending[64] = {};
    bool m_bFillingParams = false;
    CSelectMerchSet m_aMerchs;
    CSelStockFormulas m_Conditions;
    CSelStockSchemeMap m_Schemes;
    CTextProgressCtrl m_Progress;
    CComboBox m_GroupCombo, m_FormulaCombo, m_PeriodCombo;
    std::vector<CString> m_aGroupNames;  // row -> group name
    CListBox m_ConditionList;
    int m_iMerchCount = 0;
    int m_iSelectedCount = 0;
    int m_iRecentBars = 5;
    CString m_StrRangeName;
    CString m_StrBlockName;
    CTime m_TimeStart, m_TimeEnd;
    int m_iParamPage = 0;
    CDateTimeCtrl m_DateStart, m_DateEnd;
    CEdit m_RangeEdit, m_BlockEdit;
};
