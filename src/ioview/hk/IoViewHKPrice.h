// "最新报价": the latest-quote panel of one Hong Kong security. From top to bottom: the shared
// price tab strip, a grid of three title/value column pairs (8 rows by 6 columns) and a small
// button that shows the grid's first 3 rows or all 8. A warrant has a layout of its own (its
// underlying is asked for once, then attended, so the gearing follows the underlying's price);
// every other security shares the general layout.
//
// Files: IoViewHKPrice.cpp (life cycle, XML, requests, listener, layout, painting, menu),
// IoViewHKPriceFields.cpp (the titles and values of both layouts).
#pragma once

#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/NCButton.h"
#include "ctrlpack/XTipWnd.h"
#include "dialog/blocks/MarkManager.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/price/PriceTab.h"

class CMmiCommBase;
class CRealtimePrice;
class CFinanceDataNew;

namespace Gdiplus {
class Image;
}

class CIoViewHKPrice : public CIoViewBase, public CMerchMarkChangeListener, public CGridCtrlCB {
    DECLARE_DYNCREATE(CIoViewHKPrice)
public:
    enum : UINT {
        kGridId = 20210,
        kTabStripId = 0xFFFF,
        kCmdExpand = 6000,
        kMsgDelayedStart = 0x50B,
        kMsgPanelHeight = 4010,  // to the stacked-panel container: wParam 1 expanded, 0 collapsed
    };
    enum {
        kRows = 8,
        kCols = 6,
        kCollapsedRows = 3,
        kTabHeight = 80,
        kButtonHeight = 10,
        kAttendMerch = 9,
        kAttendUnderlying = 11,
    };

    CIoViewHKPrice();
    ~CIoViewHKPrice() override;

    // ---- CIoViewBase ----------------------------------------------------------------------------
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL TestKeyDown(UINT, UINT, UINT) override { return 0; }
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override;
    void SetChildFrameTitle() override;
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    BOOL GetStdMenuEnable(MSG*) override { return 0; }
    void LockRedraw() override;
    void UnLockRedraw() override;
    void RequestViewData() override;
    void SetShortShow(BOOL bShort) override;

    // ---- CIoViewListner -------------------------------------------------------------------------
    void OnVDataMarketSnapshotUpdate(int) override {}
    void OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType eType) override;
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void OnVDataMerchKLineUpdate(CMerch*, DWORD) override {}
    void OnVDataGeneralNormalUpdate(CMerch*) override {}
    void OnVDataMerchAuctionUpdate(CMerch* pMerch) override;
    void OnVDataOriginMerchByWarrant(CMerch* pOrigin, CMerch* pWarrant) override;
    void OnVDataForceUpdate() override { RequestViewData(); }

    // ---- IUiNotifyMsg ---------------------------------------------------------------------------
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // ---- CMerchMarkChangeListener: nothing the panel shows depends on marks -------------------
    void OnMerchMarkChanged(long, const CString&, const T_MarkData&) override {}

    // ---- CGridCtrlCB: the grid is given no callback object ------------------------------------
    void OnFixedRowClickCB(CCellID&) override {}
    void OnFixedColumnClickCB(CCellID&) override {}
    void OnHScrollEnd() override {}
    void OnVScrollEnd() override {}
    void OnCtrlMove(CPoint) override {}
    BOOL OnCanCtrlMove() override { return 0; }

    // ---- the panel's own --------------------------------------------------------------------------
    // Height of what the panel shows: the visible grid rows, the tab strip and the button.
    int GetTotalHeight() const { return m_iTotalHeight; }
    // The row height for a measured text height h: h + h/6 + (h/6 when at least 4, else 6).
    static int RowHeightForTextHeight(int iTextHeight);
    void RecalcRowHeight();
    void RecalcLayout();
    CSize CalcPreferredSize(float* pfCharWidth = nullptr);
    bool ResetGrid();
    void SetGridTitles();
    void LoadButtonImages();
    int HitTestButton(CPoint pt) const;
    void ShowContextMenu();
    void ToggleExpand();

    bool IsExpanded() const { return m_bExpanded; }
    int GetRowHeight() const { return m_iRowHeight; }
    CMerch* GetUnderlying() const { return m_pUnderlying; }
    CGridCtrlSys& GetGrid() { return m_Grid; }
    CPriceTab& GetPriceTab() { return m_PriceTab; }
    const CNCButton& GetExpandButton() const { return m_BtnExpand; }
    const CRect& GetGridRect() const { return m_rcGrid; }
    // The expiry date yyyymmdd as "yyyy-mm-dd", "-" for 0; the last-trading text likewise when
    // it starts with a non-zero number, else as it is.
    static CString FormatExpiryDate(int iDate);
    static CString FormatLastTradeText(const CString& StrText);

protected:
    // Where requests go; tests record them instead.
    virtual DWORD SendViewRequest(CMmiCommBase& Req, bool bForce);
    // The value cells of both layouts (IoViewHKPriceFields.cpp).
    void FillValues(CMerch* pMerch);
    void FillWarrantValues(CMerch* pMerch, const CRealtimePrice& Price, const CFinanceDataNew& Fin);
    void FillGeneralValues(CMerch* pMerch, const CRealtimePrice& Price, const CFinanceDataNew& Fin);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnGridNothing(NMHDR*, LRESULT* pResult);
    afx_msg void OnGridBeginLabelEdit(NMHDR*, LRESULT* pResult);
    afx_msg LRESULT OnMsgDelayedStart(WPARAM, LPARAM);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

    CGridCtrlSys m_Grid;
    CPriceTab m_PriceTab;
    CNCButton m_BtnExpand;
    bool m_bExpanded = false;
    Gdiplus::Image* m_pImageCollapsed = nullptr;
    Gdiplus::Image* m_pImageExpanded = nullptr;
    int m_iHoverId = -1;
    CXTipWnd m_TipWnd;
    int m_iRowHeight = -1;
    int m_iTotalHeight = 0;
    CMerch* m_pUnderlying = nullptr;
    CRect m_rcGrid;
    BOOL m_bRedrawLocked = FALSE;
};
