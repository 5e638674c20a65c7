// The "即时监察" view: it hosts the main-force monitoring panel (CDlgMainMontiorInfo) in a
// page or in the real-time monitoring window, and gives it the data-listener connection, its
// place in the layout element, the skin and language updates and a few request services.
// UI thread only.
#pragma once

#include "ioview/base/IoViewBase.h"

class CDlgMainMontiorInfo;
class CNewMenu;

class CIoViewMainMonitoring : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewMainMonitoring)
public:
    enum { kCmdBack = 34015 };

    CIoViewMainMonitoring() = default;
    ~CIoViewMainMonitoring() override;

    CDlgMainMontiorInfo* GetDialog() const { return m_pDialog; }
    bool HasDialogWindow() const;
    // The panel deletes itself with its window and says so here.
    void OnPanelDeleted(CDlgMainMontiorInfo* pDialog)
    {
        if (pDialog == m_pDialog)
            m_pDialog = nullptr;
    }

    // Set: a right-button release is swallowed instead of opening the context menu (the
    // view hosted by the monitoring window has none).
    void SetHideRightMenu(BYTE bHide) { m_bHideRightMenu = bHide; }
    BYTE GetHideRightMenu() const { return m_bHideRightMenu; }
    // The window hosting the view was hidden: a running monitoring stops.
    void OnHostHidden();

    // Services of the hosted panel.
    int RequestPluginData(CMmiQuotePluginBase& Req, BOOL bForce);
    void RefreshMonitorPrices();
    void ClearAttendMerchs() { m_aSmartAttendMerchs.RemoveAll(); }
    void RequestPublicFile(CMerch* pMerch);

    // ---- CIoViewBase -------------------------------------------------------------------------
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // F7 on a shown view zooms its page view.
    BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnIoViewActive() override;
    void OnIoViewDeactive() override { CIoViewBase::OnIoViewDeactive(); }
    void SetChildFrameTitle() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    bool UiNotifyUpdate() override;
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    void RequestViewData() override;
    void OnVDataForceUpdate() override;
    void OnVDataPluginResp(const CMmiQuotePluginBase* pResp) override;
    BOOL IsPluginDataView() override { return TRUE; }
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override;

protected:
    // Opens the context menu at the cursor ("返回" and the standard report-part items).
    virtual void ShowContextMenu();
    // F7: the zoom of the page view that holds the view; false when there is none.
    virtual bool ToggleZoom();

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CString BuildElement(bool bDefault);

    CDlgMainMontiorInfo* m_pDialog = nullptr;  // deletes itself with its window
    BYTE m_bColorsGiven = 0;
    BYTE m_bHideRightMenu = 0;
};
