// The funds holding a stock among their latest ten largest holdings ("在以下基金的最新十大持股
// 中出现"): one row per fund (its holding now and before, its share of the company and of the
// fund) and a pie of how the listed funds' holdings divide. Modal, for one stock. The holdings
// come from the plug-in data service: asked for once per run and kept by the center manager;
// the dialog looks every 500 ms until they are there. A failed answer lets the next opening
// ask again and shows "暂无数据". UI thread.
#pragma once

#include "centerhub/ViewDataListner.h"
#include "ctrlpack/DialogEx.h"
#include "ctrlpack/PieChartCtrl.h"

#include <vector>

class CMerch;
class CAbsCenterManager;

// One fund row.
struct _ZhongCangChiGuPseudo {
    int m_iId = -1;
    CString m_StrText;
    CString m_StrFundName;
    float m_fHolding = 0;       // shares now
    float m_fCompanyShare = 0;  // of the company's shares (a fraction)
    float m_fFundShare = 0;     // of the fund's net value (a fraction)
    float m_fPrevHolding = 0;   // shares at the report before
    float m_fListShare = 0;     // of the listed funds' summed holdings (a fraction)
};

class CDlgZhongCangChiGu : public CDialogEx, public CViewDataListner {
    DECLARE_DYNAMIC(CDlgZhongCangChiGu)
public:
    enum { IDD = 541 };
    enum : UINT {
        IDC_LIST = 1048,
        IDC_PIE = 1450,
        IDC_TITLE = 1331,
        IDC_LEGEND_FIRST = 1396,
        IDC_BOX_FIRST = 1452,
        kTimerCheck = 10000,
        kTimerCheckMs = 500,
    };
    enum : int { kPieMax = 10 };  // pieces of the pie

    explicit CDlgZhongCangChiGu(CWnd* pParent = nullptr);
    ~CDlgZhongCangChiGu() override;

    void SetMerch(CMerch* pMerch) { m_pMerch = pMerch; }

    // The colour of legend row i (0..9).
    static COLORREF LegendColor(int i);
    // Fills the list and the pie from the rows.
    void ShowFundRows(const std::vector<_ZhongCangChiGuPseudo>& aRows);
    // The rows of the stock as the center manager keeps them, in the reverse of its order.
    static std::vector<_ZhongCangChiGuPseudo> ReadFundRows(CAbsCenterManager* pCenter, CMerch* pMerch);
    // How two cells of a column compare when sorted ascending: the fund name as text, any
    // other column as a number; equal cells give 0.
    static int CompareCells(int iColumn, const CString& StrA, const CString& StrB);
    // Sorts by a column as a click on its head does.
    void SortByColumn(int iColumn);

    const std::vector<_ZhongCangChiGuPseudo>& GetRows() const { return m_aRows; }
    CPieChartCtrl& GetPie() { return m_Pie; }
    CListCtrl& GetList() { return m_List; }
    int GetSortColumn() const { return m_iSortColumn; }
    bool IsSortDescending() const { return m_bSortDesc; }
    bool IsDataShown() const { return m_bDataShown; }
    bool IsFailed() const { return m_bFailed; }
    bool IsPolling() const { return m_bPolling; }
    // The fund holdings were asked for in this run (and no failed answer came since).
    static bool IsHoldingRequested() { return s_bRequested; }
    static void ForgetRequestForTest() { s_bRequested = false; }

    // ---- CViewDataListner: a failed fund-holding answer ----------------------------------------
    void OnDataRespPlugin(int iCommunicationId, const CMmiQuotePluginBase* pResp) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CAbsCenterManager* Center() const;
    void InitList();
    void LoadData();
    void CheckData();
    void UpdateTitleLabel();
    void Fail();
    static int CALLBACK CompareItems(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

    static bool s_bRequested;

    std::vector<_ZhongCangChiGuPseudo> m_aRows;
    bool m_bDataShown = false;
    int m_iSortColumn = -1;
    bool m_bSortDesc = true;
    bool m_bDataPresent = false;
    CMerch* m_pMerch = nullptr;
    CPieChartCtrl m_Pie;
    CListCtrl m_List;
    bool m_bFailed = false;
    bool m_bPolling = false;
    bool m_bListening = false;
};
