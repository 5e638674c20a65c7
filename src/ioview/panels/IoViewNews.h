// The news and web pane: a view holding one browser window that shows an embedded page of a
// page layout (the news centre, a news branch or list, live rooms, the current stock's news,
// the quantitative-trader page, an advertising link or any address). The page kind of the
// view's element picks the address; an optional 25-pixel strip above the browser carries a
// title and "更多>>", which opens a further address in the news page, a web dialog or the
// desktop's browser.
//
// The view also fetches what a page in the active view asks for (day bars, realtime prices)
// and hands the answers to the main frame, which answers the page.
//
// Addresses carry the user only where the pages are the program's own: uid and token come
// from the browser window's trusted-host rule, "username"/"uname" are filled only for the
// configured service hosts, and no password goes into any address. UI thread only.
#pragma once

#include "cefclient/WndCef.h"
#include "centerhub/ViewDataListner.h"
#include "ctrlpack/NCButton.h"
#include "ioview/base/IoViewBase.h"
#include "quotemodel/MerchKey.h"

#include <memory>
#include <vector>

namespace Json { class Value; }
class CMerch;

class CIoViewNews : public CIoViewBase, public CViewDataListner {
    DECLARE_DYNCREATE(CIoViewNews)
public:
    enum : UINT {
        kWndCefId = 12346,
        kTitleBtnId = 1,
        kMoreBtnId = 2,
        kTimerAutoRefresh = 1000,
        kTitleHeight = 25,
    };
    // The page kinds of IsWebNews.
    enum E_PageKind {
        EPKCustom = 0,
        EPKNewsInfo = 1,
        EPKVideoLive = 2,
        EPKAdvertLink = 3,
        EPKTextLive = 4,
        EPKTextLiveBig = 5,
        EPKStockNews = 6,
        EPKNewsList = 7,
        EPKQuantifyTrader = 8,
        EPKNewsInfo2 = 9,
        EPKNewsBranch = 10,
    };

    CIoViewNews();
    ~CIoViewNews() override;

    // ---- page addresses ----
    // The news centre ("alias://newsInfo") with the common query (organisation code hashed)
    // and StrQuery ("treeid=3") appended; empty when that page has no configured address.
    static CString BuildNewsInfoUrl(const CString& StrQuery);
    // The query with "orgcode" (the logged-in user's organisation, unless the query has one;
    // as its SHA-1 digest when bHashOrgCode) and "webcode" (the authentication client's,
    // unless there) added; values the session does not have are left out.
    static CString AddCommonQuery(const CString& StrQuery, bool bHashOrgCode);
    static CString BuildNewsBranchUrl(const CString& StrTreeId);
    static CString BuildNewsListUrl();
    static CString BuildQuantifyTraderUrl();
    // The stock news of the merchandise (600000 of market 1 without one).
    static CString BuildStockNewsUrl(const CMerch* pMerch);
    // The address of a page kind for this view (its custom address, tree id and merchandise),
    // before the session values of the browser window.
    CString BuildPageUrl() const;
    // "username" of an address, when not empty, becomes the logged-in user's name; only for
    // addresses served from the configured service hosts (others keep the value they have).
    static CString FillUserName(const CString& StrUrl, const CString& StrUserName);

    // Sends the browser window to the address: nothing for an empty one, nor for the
    // current page address unless bForce.
    void NavigateTo(const CString& StrUrl, BOOL bForce);
    // The view's page address (as it was given, before the session values).
    CString GetUrl() const;
    CWndCef& GetWndCef() { return m_wndCef; }

    // ---- data for the page ----
    // Day bars of the merchandise (count 0 asks for one) for the bridge call iCallId (the
    // calling browser): the answer goes to the frame's MerchsHistoryKLine reply. False when
    // nothing could be sent (the request before stays the awaited one).
    bool RequestHistoryKLine(const CMerchKey& Key, int iCount, int iCallId);
    // Realtime prices of the merchandise for the call; the texts (sort field and order) go
    // back with the answer to the frame's MerchRealtimeprice reply. False as above.
    bool RequestRealtimePrices(const std::vector<CMerchKey>& aKeys, int iCallId, const CString& StrText1,
                               const CString& StrText2);
    int GetPendingRequestId() const { return m_iPendingReqId; }
    // The child frame's non-client activation: nothing to do.
    void OnChildFrameNcActivate(BOOL bActive) { (void)bActive; }

    // ---- what the element set ----
    int GetPageKind() const { return m_iPageKind; }
    int GetMoreShowType() const { return m_iMoreShowType; }
    int GetAutoRefresh() const { return m_iAutoRefresh; }
    int GetTitleHeight() const { return m_iTitleHeight; }
    const CString& GetMoreUrl() const { return m_StrMoreUrl; }
    const CString& GetTitleText() const { return m_StrTitle; }
    const CString& GetTreeId() const { return m_StrTreeId; }
    COLORREF GetNameBkColor() const { return m_clrTitleBk; }
    COLORREF GetNameTextColor() const { return m_clrTitleText; }
    bool IsPageUrlSet() const { return m_bPageUrlSet; }
    CNCButton& GetMoreButton() { return m_BtnMore; }
    // The more button's command: by the more mode, the more address in the news view of the
    // active page, in a web dialog or in the desktop's browser. 0 when ignored.
    BOOL RunMoreCommand();

    // ---- CIoViewBase ----
    // F7 zooms the view's page; every other key is the base view's.
    BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    BOOL OnVDataAddCompareMerch(CMerch*) override { return FALSE; }
    void OnVDataRemoveCompareMerch(CMerch*) override {}
    void OnVDataClearCompareMerchs() override {}
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override;
    void SetChildFrameTitle() override;
    void OnIoViewActive() override;
    void OnIoViewDeactive() override {}
    // Tells the page to refresh ("RefreshWeb"), then reloads it.
    void RequestViewData() override;
    // The page reported itself mounted: it is told to refresh its data. Not reloaded: the
    // reloaded page would report itself again, and again.
    void OnPageMounted();
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    BOOL IsAttendCommReqId(int) override { return TRUE; }
    BOOL IsNeedRealtimePricePushNotify() override { return FALSE; }
    void OnVDataForceUpdate() override {}

    // ---- CViewDataListner ----
    void OnDataRespMerchKLine(int iCommunicationId, const CMmiRespMerchKLine* pResp) override;
    void OnRealtimePriceGroup(CMerch* pFirst, int iCommunicationId, const CArray<CMerch*, CMerch*>& aMerchs) override;
    BOOL IsAttendCommType(int iCommType) override { return iCommType == m_iAttendCommType; }

protected:
    // Sends a page function to the view's own page; how many pages ran it (none without one).
    virtual int CallPage(const CString& StrFunction, const Json::Value& Params);
    // Pushes the program's web style ("updateUserConfig").
    void PushUserConfig();
    // Picks the page address by the page kind and keeps it in the browser window.
    void LoadPageByKind();
    void CreateTitleButtons();
    int HitTestMoreButton(CPoint pt) const;
    void LayoutBrowser();
    // The more command's three ways.
    virtual void ShowMoreInNewsPage();
    virtual void ShowMoreInDialog();
    virtual void ShowMoreInBrowser();
    // Hands an http/https address to the desktop (anything else is refused).
    virtual bool OpenInShell(const CString& StrUrl);
    // The today-comment web dialog with the address, captioned, of that size.
    virtual void OpenMoreDialog(const CString& StrCaption, const CString& StrUrl, int iWidth, int iHeight);
    // The answers go to the main frame (tests record them).
    virtual void ReplyKLine(const CMmiRespMerchKLine* pResp, int iCallId);
    virtual void ReplyRealtimePrices(const CString& StrText1, const CString& StrText2, int iCallId,
                                     const std::vector<CMerchKey>& aKeys);
    // Sends a request through the frame's center manager's request channel; the first
    // node's id, -1 when nothing was sent.
    virtual int SendPageRequest(const CMmiCommBase& Req);

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    void StartAutoRefresh();
    void RegisterDataListener();
    void UnregisterDataListener();

    CWndCef m_wndCef;
    CString m_StrPageUrl;  // as given (an "alias://" name stays one)
    bool m_bPageUrlSet = false;
    CString m_StrMoreUrl;
    CString m_StrTitle;
    int m_iMoreShowType = 0;
    int m_iAutoRefresh = -1;
    int m_iPageKind = 0;
    CString m_StrTreeId;
    int m_iHoverBtn = -1;
    CNCButton m_BtnTitle;
    CNCButton m_BtnMore;
    int m_iTitleHeight = 0;
    COLORREF m_clrTitleBk = 0x0245EE;
    COLORREF m_clrTitleText = 0xD6D0C9;
    int m_iPendingReqId = -1;
    int m_iCallId = -1;
    std::vector<CMerchKey> m_aReqKeys;
    CString m_StrReqText1;
    CString m_StrReqText2;
    int m_iAttendCommType;
    CAbsCenterManager* m_pListenerCenter = nullptr;  // where the data face is registered
    bool m_bTrackingLeave = false;
};
