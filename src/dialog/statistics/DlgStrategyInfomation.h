// CDlgStrategyInfomation ("策略提醒"): every strategy signal that falls on one mark of the
// K-line chart, one grid row each (strategy, time, direction, suggested price). It only shows.
// UI thread only.
#pragma once

#include "ctrlpack/DialogEx.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XScrollBar.h"
#include "ioview/kline/KLineStrategy.h"

class CDlgStrategyInfomation : public CDialogEx {
public:
    enum { IDD = 740, IDC_GRID = 54321, IDC_VSCROLL = 10203, IDC_HSCROLL = 10204 };

    // Without signals: the header row only.
    explicit CDlgStrategyInfomation(CWnd* pParent = nullptr);
    // The signals of the mark iKey in the view's map (which outlives the dialog).
    CDlgStrategyInfomation(int64_t iKey, const StrategyRecordMap* pRecords, CWnd* pParent);

    // The grid's texts of one signal: strategy, market time "MM-DD hh:mm", direction, price.
    static void FormatRow(const T_StrategyRecord& Record, CString aTexts[4]);

    CGridCtrlSys& GetGrid() { return m_Grid; }

protected:
    BOOL OnInitDialog() override;
    BOOL FillGrid();

    CGridCtrlSys m_Grid;
    CXScrollBar m_VScroll;
    CXScrollBar m_HScroll;
    const StrategyRecordMap* m_pRecords = nullptr;
    int64_t m_iKey = 0;
};
