// The "主力监控" view: the main-force deals (deals of a million yuan and more) of the
// Shanghai and Shenzhen A shares or of the user's blocks, newest at the bottom, as time,
// name, kind letter and price/volume. Tabs across the top choose the scope; "浮出" opens the
// same view floating in its own window (which has no such tab and no title). Each tab keeps
// at most 200 deals, the grid at most 150 rows. UI thread only.
#pragma once

#include "centerhub/BlockConfig.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XScrollBar.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/panels/BigOrderCommon.h"

#include <map>
#include <memory>
#include <vector>

class CMmiRespMainMonitor;
struct T_MainMonitorNode;

class CIoViewMainTimeSale : public CIoViewBase, public CBlockConfigListener {
    DECLARE_DYNCREATE(CIoViewMainTimeSale)
public:
    enum : int {
        kMaxTrades = 200,
        kMaxRows = 150,
        kGridId = 12366,
        kVScrollId = 10203,
        kHScrollId = 10204,
        kMsgInit = 0x504,
        kTimerRequest = 100005,
        kTimerRequestMs = 10000,
        kTabMarket = 2000,
        kTabUser = -2,
        kTabFloat = int(0x80000000),
        kBlockNumber = 170,
        kUserNumber = 10,
        kMaxUserKeys = 100,
    };

    // One main-force deal.
    struct T_MainTimeSale {
        CMerch* m_pMerch = nullptr;
        int32_t m_iTime = 0;  // UTC seconds
        float m_fPrice = 0;
        float m_fVolume = 0;
        char m_cKind = 0;
        bool operator==(const T_MainTimeSale& o) const
        {
            return m_pMerch == o.m_pMerch && m_iTime == o.m_iTime && m_fPrice == o.m_fPrice && m_fVolume == o.m_fVolume &&
                   m_cKind == o.m_cKind;
        }
    };

    struct T_TabBtn {
        CRect m_rect;
        CString m_StrCaption;
        CString m_StrDefault;  // the untranslated caption and its text key
        CString m_StrKey;
        int m_iValue = -1;
        std::vector<std::unique_ptr<T_MainTimeSale>> m_aTrades;  // ascending time
    };

    CIoViewMainTimeSale();
    ~CIoViewMainTimeSale() override;

    // ---- tabs ---------------------------------------------------------------------------------
    void SelectItem(int iIndex);
    int GetSelectedIndex() const { return m_iCurTab; }
    // The title flag: 1 shows "主力监控" in the tab strip (the floating window passes 0).
    void SetOwnerValue(int iValue) { m_iTitleFlag = iValue; }
    int GetTabCount() const { return int(m_aTabs.size()); }
    const T_TabBtn* GetTab(int i) const { return i >= 0 && i < GetTabCount() ? &m_aTabs[size_t(i)] : nullptr; }
    bool IsPopupHosted() const { return m_bPopup; }
    bool HasTitle() const { return m_iTitleFlag != 0; }
    // The value of the 自选 tab: -2, or in line 5 the block tree's user-defined block.
    static int UserTabValue();

    // ---- deals --------------------------------------------------------------------------------
    // Adds a deal of the merchandise to the current tab in time order: 0 for a duplicate or
    // for a deal older than a full list; with bInsertRow its grid row too.
    int AddTrade(CMerch* pMerch, const T_MainMonitorNode& Node, bool bInsertRow);
    // Drops the oldest deals past 200 (and their rows); bRowLimit then keeps 150 rows.
    void TrimTrades(bool bRowLimit);
    // The same without the row limit and the refresh; true when a row went.
    bool DropOldestTrades();
    void RebuildRows();
    void OnMainMonitorResp(const CMmiRespMainMonitor& Resp, bool bPush);
    bool BelongsToCurrentTab(CMerch* pMerch) const;
    // The deal a grid row shows (null for none).
    const T_MainTimeSale* GetRowTrade(int iRow) const;
    CGridCtrlNormalSys& GetGrid() { return m_Grid; }
    CPluginReplyIds& ReplyIds() { return m_ReplyIds; }
    const CPendingRequest& PendingBlockRequest() const { return m_PendingBlock; }

    // ---- requests -----------------------------------------------------------------------------
    void RequestBlock();
    void RequestUserBlocks();
    void RequestCurrentTab();

    // ---- CIoViewBase --------------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    void OnVDataPluginResp(const CMmiQuotePluginBase* pResp) override;
    BOOL IsPluginDataView() override { return TRUE; }
    void OnVDataForceUpdate() override;
    void GetAttendMarketDataArray(CAttendMarketDataArray& aAttends) override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override;
    void SetChildFrameTitle() override;
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    void OnIoViewTabShow() override;
    CMerch* GetMerchXml() override;
    bool GetMerchArray(CArray<CMerch*, CMerch*>& aMerchs) override;
    E_IoViewType GetIoViewType() override { return EIVTMerchList; }
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }
    void LockRedraw() override;
    void UnLockRedraw() override;
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // ---- CBlockConfigListener -----------------------------------------------------------------
    void OnBlockConfigInitialize(int iFlag) override;
    void OnBlockConfigChange(long lBlockId, int iKind) override;

    void RecalcLayout();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg LRESULT OnMsgInit(WPARAM, LPARAM);
    afx_msg void OnGridDblClk(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnGridRClick(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    // The floating window (overridable for tests).
    virtual void ShowFloating();

private:
    void AddTab(LPCTSTR pszKey, LPCTSTR pszText, int iValue);
    void WriteRow(int iRow, const T_MainTimeSale* pTrade);
    void RewriteRows();
    int InsertTradeRow(const T_MainTimeSale* pTrade);
    void FillMarketList();
    T_TabBtn* CurTab() { return m_iCurTab >= 0 && m_iCurTab < GetTabCount() ? &m_aTabs[size_t(m_iCurTab)] : nullptr; }

    std::vector<T_TabBtn> m_aTabs;
    int m_iCurTab = 0;
    int m_iTitleFlag = 1;
    bool m_bPopup = false;
    CRect m_rcTabs;
    std::map<int, std::vector<int>> m_mapMarkets;  // list number -> market ids (0: block 2000's)
    CGridCtrlNormalSys m_Grid;
    CXScrollBar m_XSBVert;
    CXScrollBar m_XSBHorz;
    CPluginReplyIds m_ReplyIds;
    CPendingRequest m_PendingBlock;  // keyed by the block
    bool m_bListening = false;
};
