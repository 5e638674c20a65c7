// The formula chooser of the K-line charts: the indicators (mode 1), the colour K-line formulas
// (mode 3) or the trade-system formulas (mode 4), the library's system ones first, then the
// user's. The clicked formula's description is shown beside the list.
#pragma once

#include "afx.h"
#include "afxwin.h"
#include "ctrlpack/DialogEx.h"

#include <vector>

class CFormularContent;

class CDlgColorKLine : public CDialogEx {
    DECLARE_DYNAMIC(CDlgColorKLine)
public:
    enum { IDD = 470, kListId = 1201, IDC_DESCRIPTION = 1164 };
    enum { kModeIndicator = 1, kModeClrKLine = 3, kModeTradeSystem = 4 };

    CDlgColorKLine(int iMode, CWnd* pParent = nullptr);

    // The formula chosen with OK; null before, after Cancel or without a selection.
    CFormularContent* GetSelected() const { return m_pSelected; }
    // The formulas offered, in the list's order.
    const std::vector<CFormularContent*>& GetFormulas() const { return m_aFormulas; }
    static std::vector<CFormularContent*> CollectFormulas(int iMode);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnListDblClk();
    afx_msg void OnListSelChange();
    // The formula type a mode offers; -1 for an unknown mode.
    static int FormulaTypeOfMode(int iMode);
    DECLARE_MESSAGE_MAP()

private:
    CListBox m_List;
    int m_iMode;
    std::vector<CFormularContent*> m_aFormulas;
    CFormularContent* m_pSelected = nullptr;
};
