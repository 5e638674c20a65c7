// CDlgChooseStockVar: "选择品种", the merchandise picker. The tabs choose all markets or a block
// collection, the left list a market or block, the right list (owner data: a market of
// thousands opens at once) its merchandise; the code box opens the keyboard spirit for one
// quick pick. Other windows reach it only through ChooseStocksByDialog. Modal, UI thread.
#pragma once

#include "afx.h"
#include "afxcmn.h"
#include "ctrlpack/DialogEx.h"

class CMerch;

class CDlgChooseStockVar : public CDialogEx {
    DECLARE_DYNAMIC(CDlgChooseStockVar)
public:
    enum {
        IDD = 512, IDC_TAB = 1000, IDC_GROUPS = 1048, IDC_MERCHS = 1348, IDC_CODE = 845, IDC_CODE_LABEL = 869,
        IDC_SELECT_ALL = 3, IDC_HINT = 1331,
    };

    explicit CDlgChooseStockVar(CWnd* pParent = nullptr);

    // 0: one merchandise; otherwise several ("全选" shows).
    void SetMultiple(int iMultiple) { m_iMultiple = iMultiple; }
    // The chosen merchandise after IDOK, in the order of the right list's rows (or the one the
    // keyboard spirit chose).
    const CArray<CMerch*, CMerch*>& GetResult() const { return m_aResult; }

    CTabCtrl& GetTab() { return m_Tab; }
    CListCtrl& GetGroups() { return m_Groups; }
    CListCtrl& GetMerchs() { return m_Merchs; }
    const CArray<CMerch*, CMerch*>& GetShownMerchs() const { return m_aShown; }
    // The left list again for the chosen tab; its selection is applied to the right list.
    void FillGroups();
    // While the keyboard spirit is open, Up, Down, Enter and Escape are its.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnTabSelChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnGroupChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnMerchDispInfo(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnMerchDblClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnMerchCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnHotKeyChosen(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCodeLeft(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnOkAfterSpirit(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void ShowGroup();
    // The merchandise of the selected rows, in row order; false when none.
    bool CollectChoice();
    void OnCodeTyped();
    CWnd* OpenSpirit() const;
    void CloseSpirit();

    int m_iMultiple = 0;
    bool m_bMarketMode = true;  // the left list shows markets (tab 0), else blocks
    bool m_bChosenBySpirit = false;  // the spirit's hot key ended the dialog
    CArray<CMerch*, CMerch*> m_aResult;
    CArray<CMerch*, CMerch*> m_aShown;  // row i of the right list
    CTabCtrl m_Tab;
    CListCtrl m_Groups, m_Merchs;
    CImageList m_Images;
    CString m_StrCellText;  // the text handed to the list for a cell (lives until the next)
};

// Runs the picker modally (parent: pParent, else the main window) in single (iMultiple 0) or
// multiple choice; on OK the chosen merchandise are in aResult (emptied first) and the result
// is 1, else 0 with aResult empty. iReserved is accepted and ignored.
int ChooseStocksByDialog(CArray<CMerch*, CMerch*>& aResult, int iMultiple, int iReserved = 0, CWnd* pParent = nullptr);
