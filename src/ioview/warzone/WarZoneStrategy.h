// The war-zone strategy panel. For now it holds what the shell sets up in it: the grid of
// sell records with its six column headers. The strategy data and the rest of the panel
// come with the war-zone subsystem.
#pragma once

#include "afx.h"
#include "ctrlpack/GridCtrl.h"
#include "ctrlpack/IoViewBase.h"

// A plain child window; it is its grid's face provider, so the grid follows the skin.
class CWarZoneStrategy : public CWnd, public IIoViewBase {
    DECLARE_DYNAMIC(CWarZoneStrategy)
public:
    enum {
        kSellColumnCount = 6,
        kSellFixedRows = 1,     // the header row
        kSellFixedColumns = 3,  // row number, code and name stay when scrolling sideways
        kSellRowNumberWidth = 50,
        kSellTimeWidth = 200,
        kSellTimeColumn = 4,
        kSellGridId = 0x3001,
    };
    // How the headers are drawn.
    static constexpr UINT kSellHeaderFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

    CWarZoneStrategy() = default;
    ~CWarZoneStrategy() override = default;

    // A visible child window of pParent; the sell-record grid fills its client area.
    BOOL Create(CWnd* pParent, const RECT& rect, UINT nID);

    CGridCtrl& GetSellGrid() { return m_GridSell; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    // Six columns, the fixed header row and columns, the headers and the two set widths.
    BOOL InitSellGrid();

    CGridCtrl m_GridSell;
};
