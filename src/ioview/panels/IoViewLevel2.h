// The level-2 queues of the current merchandise: a 4 x 10 grid of the buy queue under "买盘"
// and one of the sell queue under "卖盘", filled column by column; a merchandise whose market
// carries no queues (report types other than 4 and 7) shows the single cell
// "暂无Level2 数据". The view has no view-type entry: no page or menu creates it. UI thread
// only.
#pragma once

#include "common/StaticSD.h"
#include "ctrlpack/GridCellLevel2.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XScrollBar.h"
#include "ioview/base/IoViewBase.h"
#include "quotemodel/RealtimeLevel2.h"

#include <afxcmn.h>

#include <memory>

class CIoViewLevel2 : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewLevel2)
public:
    enum : UINT {
        kVScrollId = 10203,
        kHScrollId = 10204,
        kGridId = 20205,
        kBuyCaptionId = 1041,
        kCaptionHeight = 22,
        kImageBitmapId = 147,
    };
    enum { kQueueCols = 4, kQueueRows = 10, kQueueCells = kQueueCols * kQueueRows, kLayoutNone = -1 };

    CIoViewLevel2();
    ~CIoViewLevel2() override;

    // Report types whose markets carry broker queues.
    static bool IsQueueKind(int iKind) { return iKind == ERTStockHk || iKind == ERTWarrantHk; }

    CGridCtrlSys* GetBuyGrid() const { return m_pBuyGrid.get(); }
    CGridCtrlSys* GetSellGrid() const { return m_pSellGrid.get(); }
    CGridCtrlSys* GetNoDataGrid() const { return m_pNoDataGrid.get(); }
    CStaticSD* GetBuyCaption() const { return m_pBuyCaption.get(); }
    CStaticSD* GetSellCaption() const { return m_pSellCaption.get(); }
    int GetLayoutKind() const { return m_iLayoutKind; }
    // The queue images (made with the first grid) and the scroll bars the grids share.
    CImageList* GetImageList() { return m_ImageList.GetSafeHandle() ? &m_ImageList : nullptr; }
    CXScrollBar& GetVertBar() { return m_XSBVert; }
    CXScrollBar& GetHorzBar() { return m_XSBHorz; }
    const CLevel2DetailArray& GetKeptBuy() const { return m_aKeptBuy; }
    const CLevel2DetailArray& GetKeptSell() const { return m_aKeptSell; }
    void SetShowType(E_ShowType eShow) { m_eShowType = eShow; }
    // Refills both grids from the kept lists.
    void RefillFromKept();

    // ---- CIoViewBase -------------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    void OnVDataForceUpdate() override;
    void OnVDataRealtimeLevel2Update(CMerch* pMerch) override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override { return CString(); }
    void SetChildFrameTitle() override;
    void OnIoViewActive() override;
    void OnIoViewDeactive() override {}
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    bool UiNotifyUpdate() override { return false; }
    BOOL TestKeyDown(UINT, UINT, UINT) override { return FALSE; }

protected:
    // Builds the layout of report type T; false when a window could not be made (the kind
    // then stays as it was).
    bool BuildLayout(int T);
    void Fill(CGridCtrlSys& Grid, const CLevel2DetailArray& aEntries, int iTextColor);
    void PlaceChildren();
    std::unique_ptr<CGridCtrlSys> MakeGrid();

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
    afx_msg LRESULT OnMsg644(WPARAM, LPARAM) { return 0; }
    DECLARE_MESSAGE_MAP()

private:
    CXScrollBar m_XSBVert, m_XSBHorz;
    CImageList m_ImageList;
    std::unique_ptr<CGridCtrlSys> m_pNoDataGrid, m_pBuyGrid, m_pSellGrid;
    std::unique_ptr<CStaticSD> m_pNoDataLabel, m_pBuyCaption, m_pBuyCompanion, m_pSellCaption, m_pSellCompanion;
    CLevel2DetailArray m_aKeptBuy, m_aKeptSell;
    E_ShowType m_eShowType = ESTBoth;
    int m_iLayoutKind = ERTStockHk;
    bool m_bTracking = false;
};
