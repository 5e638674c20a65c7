// The hot-radar view: the radar web page ("alias://hotRadar") full-size, fed with what the
// page asks for through the web bridge. Built so far: the page, the realtime prices of the
// page's own list and of block lists (answered with the page call "HotRadar", cmd
// "RealtimePrice" or "block"), and the page's right click on a merchandise. Still to come
// with the radar's cloud service: its radar data, the market's open and close notices and
// the user configuration pushes. UI thread only.
#pragma once

#include "cefclient/WndCef.h"
#include "centerhub/ViewDataListner.h"
#include "ioview/base/IoViewBase.h"

#include <vector>

// The page's right click (command 3005): the view deletes it.
struct T_RadarMenuArg {
    CString m_StrCode;
    int m_iMarketId = -1;      // -1: a cloud block
    int m_iAddUserBlock = 0;   // 1: the menu offers adding to the watch list, else removing
};

class CIoViewRadar : public CIoViewBase, public CViewDataListner {
    DECLARE_DYNCREATE(CIoViewRadar)
public:
    IOVIEW_PLAIN_OPERATIONS()

    enum { kBrowserId = 123467, kCmdRightButton = 3005 };
    // The menu's commands (the frame passes them on to the active view).
    enum { kCmdAddToWatch = 35146, kCmdDelFromWatch = 33537, kCmdAddToBlock = 35149, kCmdDelFromBlock = 35148 };

    CIoViewRadar() = default;
    ~CIoViewRadar() override;

    // The page has reported itself ready: from now on it is sent data.
    void SetPageReady() { m_bPageReady = true; }
    bool IsPageReady() const { return m_bPageReady; }
    // The page's list: the view attends these and asks for their prices.
    void SetRealtimeMerchs(const std::vector<CMerch*>& aMerchs);
    // A block list's prices, asked once.
    void RequestBlockPrices(const std::vector<CMerch*>& aMerchs);
    // Asks for the prices of the page's list.
    void RequestViewData() override;
    // The prices of one request arrived: those the page asked for go to it.
    void OnRealtimePriceGroup(CMerch* pFirst, int iCommunicationId, const CArray<CMerch*, CMerch*>& aMerchs) override;
    BOOL IsAttendCommType(int iCommType) override;

    CWndCef& GetBrowser() { return m_wndBrowser; }
    int GetListRequestId() const { return m_iListRequestId; }
    int GetBlockRequestId() const { return m_iBlockRequestId; }

protected:
    // The browser id the page calls go to.
    virtual int GetPageBrowserId() const { return m_wndBrowser.GetBrowserId(); }
    // The right-click menu at the cursor, owned by the main window.
    virtual void ShowMerchMenu(bool bAddToUserBlock);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // Sends one realtime-price request for the list; its id, -1 when none went out.
    int RequestPrices(const std::vector<CMerch*>& aMerchs);
    void Listen(CAbsCenterManager* pCenter);

    CWndCef m_wndBrowser;
    bool m_bPageReady = false;
    int m_iListRequestId = 0;
    int m_iBlockRequestId = -1;
    CAbsCenterManager* m_pListened = nullptr;  // where the view listens for price answers
};
