// The trade settings' download page: the service's page of recommended brokers
// ("alias://tradeSet") in a browser window. The page asks for a broker's trade program
// through the web bridge (TradeAppDownload); the bridge hands the request here as
// message 0xBC7. The page that downloads and lists the programs is not there yet, so the
// request is kept as the last one and the log says that nothing was downloaded.
#pragma once

#include "afx.h"
#include "cefclient/WndCef.h"

#include <string>

class CDlgTradeDownload : public CDialog {
    DECLARE_DYNAMIC(CDlgTradeDownload)
public:
    // 0xBC7: wParam the request's JSON text (UTF-8, valid during the call), sent.
    enum { IDD = 728, kWndCefId = 9877, kMsgTradeAppDownload = 0xBC7 };

    explicit CDlgTradeDownload(CWnd* pParent = nullptr);
    ~CDlgTradeDownload() override;

    CWndCef& GetWndCef() { return m_wndCef; }
    // The last download request a page made (empty before the first).
    const std::string& GetLastRequest() const { return m_strLastRequest; }

protected:
    BOOL OnInitDialog() override;
    afx_msg LRESULT OnTradeAppDownload(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CWndCef m_wndCef;
    std::string m_strLastRequest;
};
