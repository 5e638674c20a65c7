// The hot-radar view: the radar web page ("alias://hotRadar") full-size, fed with what the
// page asks for through the web bridge. The page gets everything through its function
// "HotRadar", whose object's "cmd" says what it is: "RealtimePrice" and "block" (the prices
// of the page's list and of a block list), "BreedOpen" and "BreedClose" (the Shanghai and
// Shenzhen market opened or closed), and "home", "stocks" and "wss" (the war-zone cloud
// client's radar answers and pushes). Nothing goes to the page before it has reported itself
// mounted. Without a configured page address the view says so instead of staying blank.
// UI thread only: the cloud client's answers reach the view as posted messages.
#pragma once

#include "cefclient/WndCef.h"
#include "centerhub/ViewDataListner.h"
#include "ioview/base/IoViewBase.h"

#include <string>
#include <vector>

namespace Json {
class Value;
}
class CGmtTime;
class CMarket;

// The page's right click (command 3005): the view deletes it.
struct T_RadarMenuArg {
    CString m_StrCode;
    int m_iMarketId = -1;      // -1: a cloud block
    int m_iAddUserBlock = 0;   // 1: the menu offers adding to the watch list, else removing
};

class CIoViewRadar : public CIoViewBase, public CViewDataListner {
    DECLARE_DYNCREATE(CIoViewRadar)
public:
    enum { kBrowserId = 123467, kCmdRightButton = 3005 };
    // The menu's commands (the frame passes the first, third and fourth on to the active view).
    enum { kCmdAddToWatch = 35146, kCmdDelFromWatch = 33537, kCmdAddToBlock = 35149, kCmdDelFromBlock = 35148 };
    enum : UINT {
        kTimerMarket = 4,
        kTimerMarketMs = 60000,
        kMarketWatched = 1001,  // the market whose opening and closing the page is told
        // A cloud client's text for the view (wParam: E_RadarText, lParam: heap std::string).
        kMsgRadarText = WM_APP + 0x3A1,
    };
    // What a cloud client's text is.
    enum E_RadarText { ERTRadarData = 0, ERTRadarStocks = 1, ERTRadarPush = 2 };

    CIoViewRadar() = default;
    ~CIoViewRadar() override;

    // ---- the page ---------------------------------------------------------------------------
    // The page has reported itself ready: from now on it is sent data.
    void MarkPageReady() { m_bPageReady = true; }
    bool IsPageReady() const { return m_bPageReady; }
    // The page's list: the view attends these and asks for their prices.
    void SetListMerchs(const std::vector<CMerch*>& aMerchs);
    // A block list's prices, asked once.
    void RequestBlockPrices(const std::vector<CMerch*>& aMerchs);
    // The cloud client's radar answer, radar-stocks answer and radar pushes (UTF-8 JSON).
    void OnRadarData(const std::string& strJson);
    void OnRadarStocks(const std::string& strJson);
    void OnRadarPush(const std::string& strJson);
    // One minute's look at the watched market: a change to open or closed is told.
    void CheckMarketState();

    // ---- CIoViewBase --------------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override;
    void SetChildFrameTitle() override;
    // Asks for the prices of the page's list.
    void RequestViewData() override;
    void OnVDataForceUpdate() override {}
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    BOOL IsAttendBreedOpenClose(int iBreedId) override { return iBreedId == 0 || iBreedId == 1; }
    BOOL IsNeedRealtimePricePushNotify() override { return TRUE; }
    void OnBreedOpen(int iBreedId, int iMarketId) override;
    void OnBreedClose(int iBreedId, int iMarketId) override;

    // ---- CViewDataListner ---------------------------------------------------------------------
    // The prices of one request arrived: those the page asked for go to it.
    void OnRealtimePriceGroup(CMerch* pFirst, int iCommunicationId, const CArray<CMerch*, CMerch*>& aMerchs) override;
    BOOL IsAttendCommType(int iCommType) override;

    CWndCef& GetBrowser() { return m_wndBrowser; }
    int GetListRequestId() const { return m_iListRequestId; }
    int GetBlockRequestId() const { return m_iBlockRequestId; }
    bool IsBreedOpen() const { return m_bBreedOpen; }
    int GetMarketState() const { return m_iMarketState; }

protected:
    // The browser id the page calls go to; -1 while there is no page.
    virtual int GetPageBrowserId() const { return m_wndBrowser.GetBrowserId(); }
    // The market clock: the center manager's, else the local time.
    virtual CGmtTime GetNowTime() const;
    // The right-click menu at the cursor, owned by the main window.
    virtual void ShowMerchMenu(bool bAddToUserBlock);
    // The merchandise of a cloud block's code; null when there is none.
    virtual CMerch* FindCloudBlockMerch(const CString& StrCode);
    // Sends the page call "HotRadar" with the object; nothing while there is no page.
    void CallHotRadar(const Json::Value& Value);
    void PushUserConfig();
    void SendCloudText(const char* pszCmd, const std::string& strJson);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDelFromWatchList();
    afx_msg LRESULT OnRadarText(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Sends one realtime-price request for the list; its id, -1 when none went out.
    int RequestPrices(const std::vector<CMerch*>& aMerchs);
    void Listen(CAbsCenterManager* pCenter);
    CMarket* FindWatchedMarket() const;
    // Whether the view has a page address to show (an unconfigured page has none).
    bool HasPageAddress() const { return m_wndBrowser.m_hWnd && !m_wndBrowser.GetUrl().IsEmpty(); }

    CWndCef m_wndBrowser;
    bool m_bPageReady = false;
    int m_iListRequestId = 0;
    int m_iBlockRequestId = -1;
    bool m_bBreedOpen = false;
    int m_iMarketState = -1;
    CAbsCenterManager* m_pListened = nullptr;  // where the view listens for price answers
};
