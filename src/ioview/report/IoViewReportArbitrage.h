// The arbitrage quote list: one row per arbitrage model the user defined, with its spreads
// and the latest prices of its legs. The models and every value belong to the arbitrage
// store (CArbitrageManage); the list shows them, keeps the legs' prices subscribed and
// offers add, change and delete through the definition dialog.
#pragma once

#include "ctrlpack/GridCtrl.h"
#include "dialog/alarm/ArbitrageManage.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/report/GridRedrawLock.h"

#include <memory>
#include <utility>
#include <vector>

class CGridCtrlSys;
class CNewMenu;
class CXScrollBar;

class CIoViewReportArbitrage : public CIoViewBase, public CArbitrageNotify, public CGridCtrlCB {
    DECLARE_DYNCREATE(CIoViewReportArbitrage)
public:
    enum : UINT {
        kIdGrid = 8230,
        kIdVert = 11243,
        kIdHorz = 10214,
        kMenuResource = 544,
        kCmdAdd = 46796,
        kCmdModify = 46797,
        kCmdDelete = 46798,
        kCmdGridLine = 46800,
    };
    enum { kColumnCount = 12, kScrollBarSize = 12 };

    CIoViewReportArbitrage();
    ~CIoViewReportArbitrage() override;

    // ---- view operations ------------------------------------------------------------------
    void OnVDataMerchChanged(int, const CString&, CMerch*) override {}
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override;
    void SetChildFrameTitle() override {}
    E_IoViewType GetIoViewType() override { return E_IoViewType(1); }
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }
    CMerch* GetMerchXml() override;
    void RequestViewData() override;
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    // The export command is disabled: the list cannot export yet.
    void OnUpdateIoViewMenu(CCmdUI* pCmdUI) override;
    // "导出数据" (33478): the grid's shown rows under "套利列表".
    afx_msg void OnExportData();
    void LockRedraw() override;
    void UnLockRedraw() override;
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // ---- the list ---------------------------------------------------------------------------
    // The model of the last selected row; null for none or the header row.
    virtual CArbitrage* GetSelectedArbitrage();
    // Selects the first row whose model equals Arb as the only selected row; the row or -1.
    int SelectArbitrage(const CArbitrage& Arb);
    // The rows again from the store, with their prices subscribed.
    void ReloadList();
    CGridCtrlSys* GetGrid() const { return m_pGrid.get(); }
    int GetShowGridLine() const { return m_iShowGridLine; }
    // The context menu as it would be shown (resource 544 prepared for the list's state);
    // null when the resource cannot be loaded.
    CNewMenu* BuildContextMenu(CNewMenu& menu);
    // The text a value cell shows for a value against its reference ("-" without a value).
    static CString FormatValue(float fValue, float fReference, int iDecimals);

    // ---- store notifications ----------------------------------------------------------------
    void OnArbitrageAdd(const CArbitrage&) override { ReloadList(); }
    void OnArbitrageDel(const CArbitrage&) override { ReloadList(); }
    void OnArbitrageModify(const CArbitrage&, const CArbitrage&) override { ReloadList(); }

protected:
    // The outside steps, each a seam: the definition dialog (IDOK when it changed the store),
    // the delete question (IDYES to delete) and the arbitrage chart.
    virtual INT_PTR RunArbitrageDlg(BOOL bNew, CArbitrage* pArb);
    virtual int AskDelete();
    virtual void OpenArbitrage(CArbitrage* pArb);

    // ---- grid callbacks (nothing to do) ---------------------------------------------------------
    void OnFixedRowClickCB(CCellID&) override {}
    void OnFixedColumnClickCB(CCellID&) override {}
    void OnHScrollEnd() override {}
    void OnVScrollEnd() override {}
    void OnCtrlMove(CPoint) override {}
    BOOL OnCanCtrlMove() override { return FALSE; }

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    afx_msg void OnArbitrageCommand(UINT nID);
    DECLARE_MESSAGE_MAP()

public:
    void ShowContextMenu();
    void OnCommandId(UINT nID) { OnArbitrageCommand(nID); }

private:
    void CreateGrid();
    void SetupHeaders();
    void FillRow(int iRow, CArbitrage* pArb, bool bStore);
    void SetDefaultCellColors();
    void LayoutChildren();
    void AutoSizeGrid();
    void RedrawNow();

    std::unique_ptr<CGridCtrlSys> m_pGrid;
    std::unique_ptr<CXScrollBar> m_pVert, m_pHorz;
    CArray<CArbitrage, const CArbitrage&> m_aArbitrages;  // rows point into this copy
    std::vector<std::pair<int, CString>> m_aColumns;
    int m_iShowGridLine = 0;
    T_GridRedrawLock m_RedrawLock;
    bool m_bActiveInFrame = false;
    bool m_bRegistered = false;
};
