// The formula chooser of the K-line charts: the indicators (mode 1), the colour K-line formulas
// (mode 3) or the trade-system formulas (mode 4), the library's system ones first, then the
// user's, each with its icon (system or user, protected or not). The clicked formula's
// description is shown beside the list.
#pragma once

#include "afx.h"
#include "afxcmn.h"
#include "afxwin.h"
#include "ctrlpack/DialogEx.h"

#include <vector>

class CFormularContent;

class CDlgColorKLine : public CDialogEx {
    DECLARE_DYNAMIC(CDlgColorKLine)
public:
    enum { IDD = 470, kListId = 1091, IDC_DESCRIPTION = 1164, IDB_IMAGES = 472 };
    enum { kModeIndicator = 1, kModeClrKLine = 3, kModeTradeSystem = 4 };

    CDlgColorKLine(int iMode, CWnd* pParent = nullptr);

    // The formula chosen with OK; null before, after Cancel or without a selection.
    CFormularContent* GetSelected() const { return m_pSelected; }
    // The formulas offered, in the list's order.
    const std::vector<CFormularContent*>& GetFormulas() const { return m_aFormulas; }
    static std::vector<CFormularContent*> CollectFormulas(int iMode);
    // The formula's icon in the strip of bitmap 472: indicators (and trade systems) 7, 8 for the
    // user's, 9, 10 protected; colour K-line formulas 18, 20 protected, the user's always 19.
    static int ChooserImage(int iMode, bool bUser, bool bProtected);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnListClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    void ShowDescription();
    int SelectedRow() const;
    // The formula type a mode offers; -1 for an unknown mode.
    static int FormulaTypeOfMode(int iMode);
    DECLARE_MESSAGE_MAP()

private:
    CImageList m_Images;
    CListCtrl m_List;
    int m_iMode;
    std::vector<CFormularContent*> m_aFormulas;
    CFormularContent* m_pSelected = nullptr;
};
