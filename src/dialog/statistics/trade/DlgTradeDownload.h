// The trade settings' download page: the trade service's page of recommended brokers
// ("alias://tradeSet") in a browser window and the 我的交易 button back to the set-up page.
// The page asks for a broker's program through the web bridge (TradeAppDownload), which
// hands the request here as message 0xBC7 (only for pages of the trade service's host). With
// no trade service configured the page says so and shows no browser.
#pragma once

#include "afx.h"
#include "cefclient/WndCef.h"
#include "ctrlpack/NCButton.h"
#include "dialog/login/DrawnButtonDialog.h"
#include "dialog/statistics/trade/TradeItem.h"

#include <map>
#include <memory>
#include <string>

namespace Gdiplus { class Image; }

class CDlgTradeDownload : public CDrawnButtonDialog {
    DECLARE_DYNAMIC(CDlgTradeDownload)
public:
    // 0xBC7: wParam the request's JSON text (UTF-8, valid during the call), sent.
    enum { IDD = 728, kWndCefId = 9877, kMsgTradeAppDownload = 0xBC7, kMsgBusy = 0x600 };
    enum { IDB_MY_TRADE = 1675 };
    enum { kPageWidth = 570, kPageHeight = 340 };

    explicit CDlgTradeDownload(CWnd* pParent = nullptr);
    ~CDlgTradeDownload() override;

    CWndCef& GetWndCef() { return m_wndCef; }
    // The last download request a page made (empty before the first).
    const std::string& GetLastRequest() const { return m_strLastRequest; }
    // Fills the item from the request's JSON object: each key read when it is a string
    // ("iType" its leading number, 0 when none); an unreadable text leaves the item as it was.
    static void ParseTradeItemJson(const char* pszJson, T_TradeItem& Item);
    // The text shown in place of the broker page when no trade service is configured.
    static const wchar_t* NoServiceText();
    bool HasService() const { return m_bService; }
    const CNCButton* GetButton(int iId) const;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg LRESULT OnTradeAppDownload(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnBusy(WPARAM wParam, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    struct ImageDeleter {
        void operator()(Gdiplus::Image* p) const;
    };

    CWndCef m_wndCef;
    std::string m_strLastRequest;
    bool m_bService = false;
    std::unique_ptr<Gdiplus::Image, ImageDeleter> m_pButtonImage;
};
