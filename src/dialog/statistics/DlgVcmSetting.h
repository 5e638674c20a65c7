// The VCM settings ("VCM Setting", modal): the user's VCM watch list with each entry's state.
// The context menu of a row enables or disables it, adds merchandise through the stock
// chooser and deletes it; the system entries HSICC and HHICC lead the list in blue and cannot
// be deleted. Every change refreshes today's VCM watch. UI thread.
#pragma once

#include "ctrlpack/DialogEx.h"
#include "ctrlpack/GridCtrl.h"
#include "ctrlpack/XScrollBar.h"

class CMerch;
class CNewMenu;

class CDlgVcmSetting : public CDialogEx {
    DECLARE_DYNCREATE(CDlgVcmSetting)
public:
    enum { IDD = 746 };
    enum : UINT {
        IDC_GRID = 4660,
        IDC_SCROLL = 12345,
        IDM_VCM = 63071,
        IDM_ENABLE = 63072,
        IDM_ADD = 63073,
        IDM_DELETE = 63074,
    };

    explicit CDlgVcmSetting(CWnd* pParent = nullptr);
    ~CDlgVcmSetting() override;

    // Fills the grid from the watch list.
    void FillGrid();
    // Runs a menu command for a merchandise of the list (what the context menu does).
    void RunCommand(UINT nCmd, CMerch* pMerch);
    // The context menu of a grid row (the row's merchandise must be in the list).
    void ShowRowMenu(int iRow, CPoint ptScreen);
    CGridCtrl& GetGrid() { return m_Grid; }

protected:
    BOOL OnInitDialog() override;
    // Tracks the menu and gives the chosen command (tests answer here).
    virtual UINT TrackMenu(CNewMenu& Menu, CPoint pt);
    // The stock chooser's pick; false when cancelled (tests answer here).
    virtual bool ChooseStocks(CArray<CMerch*, CMerch*>& aMerchs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnGridRClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void CreateGrid();
    void LayoutGrid();

    CGridCtrl m_Grid;
    CXScrollBar m_XBar;
    LOGFONT m_lf{};
    int m_iRowHeight = 30;
};
