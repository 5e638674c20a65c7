// The option list ("期权列表", template 772): a tree of every option product the center
// manager knows, grouped into "其它期权", "指数期权" and "股票期权", each product with its
// expiry months. Single-choice mode (0) picks one month of one product (the options view
// switches to it); check-box mode (1) ticks any number of product-months (the option
// monitor watches them). UI thread only.
#pragma once

#include "ctrlpack/DialogEx.h"
#include "dialog/options/OptTreeCheckNode.h"

#include <map>
#include <vector>

struct T_OptionProduct;

// One month of a product as the single choice returns it.
struct T_OptListSelection {
    int32_t m_iMarketId = -1;
    CString m_StrLabel;      // the product's first label
    CString m_StrMonthCode;  // product code + month suffix: the options view's input code
};

class CDlgOptList : public CDialogEx {
    DECLARE_DYNAMIC(CDlgOptList)
public:
    enum { IDD = 772, IDC_TREE = 1950 };
    enum { kModeSingle = 0, kModeCheck = 1 };

    explicit CDlgOptList(CWnd* pParent = nullptr);

    void SetMode(int iMode) { m_iMode = iMode == kModeCheck ? kModeCheck : kModeSingle; }
    int GetMode() const { return m_iMode; }
    // The chosen product-months; in check-box mode they are ticked when the dialog opens.
    void SetCheckedNodes(const std::vector<T_OptTreeCheckNode>& aNodes) { m_aChecked = aNodes; }
    // After OK in check-box mode: the ticked months in tree order.
    void GetCheckedNodes(std::vector<T_OptTreeCheckNode>& aNodes) const { aNodes = m_aChecked; }
    // After OK in single-choice mode: the chosen month (market id -1 and empty texts when
    // none was chosen).
    void GetSelection(T_OptListSelection& Selection) const { Selection = m_Selection; }
    void GetChosenItem(T_OptListSelection& Selection) const { Selection = m_Selection; }

    CTreeCtrl& GetTree() { return m_Tree; }

    // The group a product's market belongs to.
    static CString GroupOfMarket(int iMarketId);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnTreeClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTreeDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    void FillTree();
    void ExpandItem(HTREEITEM hItem, bool bExpand, bool bSubtree);
    void ExpandParents(HTREEITEM hItem);
    bool GetSelectedEntry(T_OptListSelection& Entry) const;
    void CollectCheckedNodes(std::vector<T_OptTreeCheckNode>& aNodes) const;
    void CheckGivenNodes(const std::vector<T_OptTreeCheckNode>& aNodes);
    void SetChildrenCheck(HTREEITEM hItem);
    void UpdateParentCheck(HTREEITEM hItem);
    static bool CompareProducts(const T_OptionProduct* a, const T_OptionProduct* b);
    // Every month item in tree order (root -> group -> product -> month).
    std::vector<HTREEITEM> MonthItems() const;

private:
    std::map<int, T_OptListSelection> m_mapSingle;
    T_OptListSelection m_Selection;
    std::map<int, T_OptTreeCheckNode> m_mapCheck;
    std::vector<T_OptTreeCheckNode> m_aChecked;
    int m_iMode = kModeSingle;
    CTreeCtrl m_Tree;
};
