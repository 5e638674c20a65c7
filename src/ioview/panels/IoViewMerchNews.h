// The "商品资讯" view: the lower pane of a two-pane splitter under a chart. A 23-pixel bar
// holds the fold button and the tabs "新闻", "公告", "研报" and "板块"; below it an embedded
// page ("alias://MerchNews") shows the current merchandise's news, announcements, research
// reports or sector. A tab or the fold button opens the pane to 30 % of the splitter, the
// fold button folds it back to its bar, and for anything but a stock of the Shanghai,
// Shenzhen and their board markets the pane is hidden. The page learns the merchandise and
// the tab through the page calls "receiveStockInfo" and "changeStockIndex", once it has
// reported itself mounted and while the pane is open. Without a configured page address the
// pane says so instead of staying blank. UI thread only.
#pragma once

#include "cefclient/WndCef.h"
#include "ctrlpack/NCButton.h"
#include "ctrlpack/PolygonButton.h"
#include "ioview/base/IoViewBase.h"

#include <memory>
#include <vector>

namespace Json {
class Value;
}
class CBiSplitterWnd;

class CIoViewMerchNews : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewMerchNews)
public:
    enum : UINT {
        kBrowserId = 12347,
        kBarHeight = 23,
        kTabWidth = 100,
        kTabIdFirst = 1000,
        kFoldImageId = 63102,
        kCodeNotStock = 90000,  // "code" the page gets for anything but a stock
    };
    // The splitter's share of the chart pane at creation: only the bar shows.
    static constexpr double kFoldedRatio = 0.9616648411829135;

    struct T_TabDef {
        int m_iId;
        CString m_StrCaption;
    };

    CIoViewMerchNews();
    ~CIoViewMerchNews() override;

    // ---- the page ---------------------------------------------------------------------------
    // The page has reported itself mounted: it is sent the merchandise from now on.
    void MarkPageReady() { m_bPageReady = true; }
    bool IsPageReady() const { return m_bPageReady; }
    // A stock of the listed markets (report type 1 or 4 in the Shanghai, Shenzhen and board markets).
    static bool IsNewsStock(const CMerch* pMerch);

    // ---- the pane (on the nearest splitter above the view; nothing without one) ---------------
    void OpenPane();
    void FoldPane();
    void HidePane();
    // The web style to the page (while open) and the bar's colours.
    void RefreshLook();
    void ApplyBarColours();

    // ---- CIoViewBase --------------------------------------------------------------------------
    BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    bool FromXml(TiXmlElement* pElement) override;
    void DoInitNoXml() override;
    CString ToXml() override;
    CString GetDefaultXML() override;
    void SetChildFrameTitle() override;
    void RequestViewData() override;
    void OnVDataForceUpdate() override { RequestViewData(); }
    bool CanLoadUrl() override;
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // ---- state, for the owner and the tests ---------------------------------------------------
    bool IsOpen() const { return m_bOpen; }
    bool IsStockShown() const { return m_bStock; }
    bool IsBarCreated() const { return m_bCreated; }
    int GetCurrentTab() const { return m_iCurTab; }
    const std::vector<T_TabDef>& GetTabDefs() const { return m_aTabDefs; }
    CPolygonButton* GetTabButton(int i) const;
    CNCButton* GetFoldButton() const { return m_pFoldButton.get(); }
    CWndCef* GetBrowser() { return &m_wndBrowser; }
    const CString& GetPageUrl() const { return m_StrPageUrl; }

protected:
    // The browser id the page calls go to; -1 while there is no page.
    virtual int GetPageBrowserId() const { return m_wndBrowser.GetBrowserId(); }
    CBiSplitterWnd* FindParentSplitter() const;
    // Sends one page call; nothing while there is no page.
    void CallPage(const CString& StrFunction, const Json::Value& Value);
    void PaintBar(CDC& dc, int iWidth);
    // Shows the browser when there is an address to show, else the pane's own notice.
    void ShowBrowserWhenAddressed();
    // The page address ("alias://MerchNews" resolved), kept in the browser; nothing loads yet.
    void StorePageAddress();

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void DeleteBarButtons();

    bool m_bPageReady = false;
    CWndCef m_wndBrowser;
    CString m_StrPageUrl;
    std::vector<T_TabDef> m_aTabDefs;
    std::vector<std::unique_ptr<CPolygonButton>> m_aTabButtons;
    std::unique_ptr<Gdiplus::Image> m_pFoldImage;
    std::unique_ptr<CNCButton> m_pFoldButton;
    int m_iCurTab = 0;
    bool m_bOpen = false;
    bool m_bCreated = false;
    bool m_bStock = true;
};
