// The block member list: the members of the block the current merchandise stands for (a block
// index carries its block's id), ten at a time, by default on the change %, descending. A page
// is sorted by the quote server when its column allows it, locally otherwise; the listed rows
// get live prices; the wheel pages; a double click opens a member's K-line page.
#pragma once

#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XScrollBar.h"
#include "ioview/base/IoViewBase.h"

class CMmiReqBlockReport;
class CMmiReqRealtimePrice;

class CIoViewVortel : public CIoViewBase, public CGridCtrlCB {
    DECLARE_DYNCREATE(CIoViewVortel)
public:
    enum : UINT {
        kGridId = 4660,
        kVertBarId = 10203,
        kHorzBarId = 10204,
        kTimerPage = 1,
        kTimerPageMs = 15000,
    };
    // The report-header codes of the five columns, in order.
    static constexpr int kColumnCodes[5] = {1, 2, 6, 14, 15};

    // The page of the block: where it starts, how many rows, the sort and its requests.
    class CBlockPager {
    public:
        explicit CBlockPager(CIoViewVortel* pOwner) : m_pOwner(pOwner) {}
        void SetBlock(int iBlockId);
        bool IsActive() const { return m_iBlockId > 0; }
        bool IsPageValid() const;
        bool IsServerSortable() const;
        void RequestPage();
        void SetSortField(int iColumnCode, bool bDescending);
        void Scroll(bool bUp);

        CIoViewVortel* m_pOwner;
        int m_iBlockId = 0;
        int m_iFirst = 0;
        int m_iRows = 0;
        int m_iDirection = 2;  // 2 descending, 1 ascending
        int m_iMerchCount = 0;
        int m_iPageSize = 10;
        int m_iLastRequestId = 0;
        int m_iSortColumn = 15;
        CArray<CMerch*, CMerch*> m_aMerchs;

    private:
        void ShowLocalPage();
    };

    CIoViewVortel();
    ~CIoViewVortel() override;

    // The listed rows become the merchandise (their live prices are asked for).
    void SetRows(int iRequestId, int iBlockId, const CArray<CMerch*, CMerch*>& aMerchs);
    void RebuildRows();
    // Fills every row's cells (pMerch null) or that merchandise's row.
    void UpdateCells(CMerch* pMerch, bool bChangeMark);
    void SetSortIndicator(int iColumnCode, bool bDescending);
    void FillRow(int iRow, CMerch* pMerch);

    CBlockPager& GetPager() { return m_Pager; }
    CGridCtrlSys& GetGrid() { return m_GridCtrl; }
    const CSmartAttendMerchArray& GetAttends() const { return m_aSmartAttendMerchs; }
    // The merchandise of the listed rows, in row order.
    void GetListedMerchs(CArray<CMerch*, CMerch*>& aMerchs) const;

    // ---- CIoViewBase ------------------------------------------------------------------------
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override { return CString(); }
    void SetChildFrameTitle() override {}
    E_IoViewType GetIoViewType() override { return EIVTMerchList; }
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    CMerch* GetNextMerch(CMerch* pMerch, DWORD dwPrev) override;
    void RequestViewData() override;

    // ---- CIoViewListner -----------------------------------------------------------------------
    void OnVDataForceUpdate() override { RequestViewData(); }
    void ForceUpdateVisibleIoView() override { RequestViewData(); }
    void OnVDataReportInBlockUpdate(int iCommunicationId, int iBlockId, E_MerchReportField eField, DWORD bDescSort,
                                    long lStart, long lCount, const CMerchPtrArray& aMerchs) override;
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override { UpdateCells(pMerch, true); }
    void OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag* pFlags) override;
    BOOL IsAttendCommReqId(int) override { return TRUE; }
    BOOL IsNeedRealtimePricePushNotify() override { return TRUE; }

    // ---- IUiNotifyMsg -----------------------------------------------------------------------
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // ---- CGridCtrlCB ------------------------------------------------------------------------
    void OnFixedRowClickCB(CCellID& cell) override;
    void OnFixedColumnClickCB(CCellID&) override {}
    void OnHScrollEnd() override {}
    void OnVScrollEnd() override {}
    void OnCtrlMove(CPoint) override {}
    BOOL OnCanCtrlMove() override { return FALSE; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()

    // The center manager's side (tests stand in for it): sends the page request and gives the
    // id its reply will carry; false when nothing was sent.
    virtual bool SendPageRequest(const CMmiReqBlockReport& Req, int& iRequestId);
    virtual void SendRealtimeRequest(CMmiReqRealtimePrice& Req);
    virtual void OpenKLine(CMerch* pMerch, const CArray<CMerch*, CMerch*>& aMerchs);

    void BuildHeader();
    int ColumnOfCode(int iCode) const;

    CGridCtrlSys m_GridCtrl;
    CXScrollBar m_XSBVert;
    CXScrollBar m_XSBHorz;
    CBlockPager m_Pager;
};
