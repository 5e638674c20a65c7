// The curated stock-pick list: four strategy-model tabs over one grid of stocks with their
// realtime quotes. The list of a model comes from the quote service's selection function
// (ShowList); the view keeps the listed stocks' prices subscribed, redraws a stock's row
// when its price moves, links the selected stock to its page and opens a stock's chart on
// a double click.
#pragma once

#include "ctrlpack/GridCtrl.h"
#include "ctrlpack/GuiTabWnd.h"
#include "dialog/blocks/MarkManager.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/report/GridRedrawLock.h"

#include <memory>

class CGridCtrlSys;
class CNewMenu;
class CGuiTabWnd;
class CXScrollBar;

class CIoViewReportMorvanSelect : public CIoViewBase,
                                  public CGuiTabWndCB,
                                  public CGridCtrlCB,
                                  public CMerchMarkChangeListener {
    DECLARE_DYNCREATE(CIoViewReportMorvanSelect)
public:
    enum : UINT {
        kIdGrid = 7777,
        kIdTabs = 7778,
        kIdVert = 10203,
        kIdHorz = 10204,
        kTimerModel = 7780,
        kModelPeriodMs = 1800000,
    };
    enum { kModelCount = 4, kNoModel = 4, kColumnCount = 16, kFixedColumns = 4 };
    enum { kHeaderHeight = 40, kRowHeight = 28, kTabHeight = 24, kScrollBarSize = 12 };

    CIoViewReportMorvanSelect();
    ~CIoViewReportMorvanSelect() override;

    // ---- view operations ------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrCode, CMerch* pMerch) override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override { return CString(); }
    void SetChildFrameTitle() override {}
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }
    BOOL TestKeyDown(UINT, UINT, UINT) override { return FALSE; }
    BOOL IsAttendCommReqId(int) override { return TRUE; }
    CMerch* GetNextMerch(CMerch* pMerch, DWORD dwPrev) override;
    void RequestViewData() override;
    void OnVDataForceUpdate() override { RequestViewData(); }
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void SetShortShow(BOOL bShort) override;
    int OnContainer_ShowLayout(BOOL bShow) override;
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    void LockRedraw() override;
    void UnLockRedraw() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnUpdateIoViewMenu(CCmdUI* pCmdUI) override;
    // "导出数据" (33478): the grid's shown rows.
    afx_msg void OnExportData();

    // ---- the list ---------------------------------------------------------------------------
    // A model's list; taken only when the model is the current one.
    void ShowList(int iModel, const CArray<CMerch*, CMerch*>& aMerchs);
    // The current model (4 until a tab is chosen) and the request text prepared for it.
    int GetCurrentModel() const { return m_iCurModel; }
    const CString& GetModelRequest() const { return m_StrModelRequest; }
    // The model of a tab click (what TCN_SELCHANGE does).
    void OnModelTab(int iTab);
    // The header click of a column: sorts the quote columns, clears the sort otherwise.
    void OnHeaderClick(int iCol);
    CGridCtrlSys* GetGrid() const { return m_pGrid.get(); }
    CGuiTabWnd* GetTabs() const { return m_pTabs.get(); }
    const CArray<long, long>& GetWidths() const { return m_aWidths; }
    int GetShowLine() const { return m_iShowLine; }
    // The column types, in column order.
    static int ColumnType(int iCol);
    // A listed stock whose mark changed gets its row again.
    void OnMerchMarkChanged(long iMarketId, const CString& StrCode, const T_MarkData& MarkOld) override;
    // The right-button menu as it is shown; null without items.
    CNewMenu* BuildContextMenu(CNewMenu& menu);
    int GetRowFillCount() const { return m_iRowFills; }

protected:
    // The request text of a model's list (the service's selection function, reqtype 67).
    void BuildModelRequest(int iModel);
    void FillRows(CMerch* pOnly);
    void LinkSelectedMerch();

    void OnFixedRowClickCB(CCellID& cell) override { OnHeaderClick(cell.col); }
    void OnFixedColumnClickCB(CCellID&) override {}
    void OnHScrollEnd() override {}
    void OnVScrollEnd() override {}
    void OnCtrlMove(CPoint) override {}
    BOOL OnCanCtrlMove() override { return FALSE; }

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void SetupHeaders();
    void SetTabColors();
    void LayoutChildren();

    std::unique_ptr<CGuiTabWnd> m_pTabs;
    std::unique_ptr<CXScrollBar> m_pVert, m_pHorz;
    std::unique_ptr<CGridCtrlSys> m_pGrid;
    CArray<long, long> m_aWidths;
    int m_iCurModel = kNoModel;
    int m_iShowLine = 0;
    int m_iModelJustChanged = 0;
    T_GridRedrawLock m_RedrawLock;
    CString m_StrModelRequest;
    int m_iRowFills = 0;
};
