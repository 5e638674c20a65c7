// The record of one page command that the web bridge hands to a window (posted as
// message 0xBD3 with the record's address in lParam). The bridge allocates a copy per
// post; the receiving window owns it and deletes it after handling it. Members not set
// by the command's handler keep their initial values.
#pragma once

#include "afxstr.h"

#include <string>
#include <vector>

// A merchandise argument of a page call.
struct T_JsMerchArg {
    CString m_StrCode;
    int m_iMarketId = -1;  // -1: not given
    std::vector<T_JsMerchArg> m_aList;  // used one level deep
};

// A group of merchandise codes of a page call.
struct T_JsMerchGroup {
    std::vector<CString> m_aCodes;
    int m_iGroupId = 0;
};

struct T_CefFunctionCall {
    int m_iBrowserId = 0;          // the calling browser
    std::string m_strCommand;      // the envelope's command
    std::string m_strContent;      // the command's name: the receiver dispatches on it
    std::string m_strParams;       // the params JSON text (UTF-8)
    // The address of the page that made the call, as the browser reports it. The receiver
    // decides by its host whether the page may run commands that touch the user's data or
    // start programs; an empty address is trusted with none of them.
    CString m_StrPageUrl;
    // The origin of the sub-frame that made the call, empty for the page's main frame: a
    // frame of another site inside a service page is trusted with nothing of its own.
    CString m_StrFrameUrl;

    CString m_StrStockModelCode;   // ChangeStockModle

    // ShowWebDlg: the dialog's address and outer size.
    CString m_StrWebDlgUrl;
    int m_iWebDlgWidth = 0;
    int m_iWebDlgHeight = 0;

    CString m_StrExplorerUrl;      // OpenExplorer
    bool m_bAfterUserInput = false;  // OpenExplorer: the user had just clicked or typed in the page

    // NativeOpenCfm: page name, page id, flag.
    CString m_StrCfmName;
    int m_iCfmId = 0;
    CString m_StrCfmFlag;

    T_JsMerchArg m_TrendMerch;     // OpenTrendCfm, HotRadarOpenTrendCfm, the tracer command
    CString m_StrQuantitativeCode; // ChangeQuantitative
    T_JsMerchArg m_AddUserStock;   // AddUserStock (code and market)
    T_JsMerchArg m_DelUserStock;   // DeleteUserStock
    int m_iUserId = 0;             // RefreshUser

    // OpenWebCfm: page name and address.
    CString m_StrWebCfmName;
    CString m_StrWebCfmUrl;

    CString m_StrStockDecisionCode;  // ChangeStockDecision

    // ShowNewspaper: index id, title, address, release date.
    int m_iNewsIndexId = 0;
    CString m_StrNewsTitle;
    CString m_StrNewsUrl;
    CString m_StrNewsDate;

    CString m_StrJsFunction;       // CloseCefCell: the page function
    std::string m_strDownloadArg;  // TradeAppDownload: the params JSON text

    // Relogin: reason and whether to show it.
    CString m_StrReloginReason;
    bool m_bShowReloginReason = false;

    // SwitchKline: merchandise, period type, user period, index, sub-index, list.
    T_JsMerchArg m_KLineMerch;
    int m_iKLinePeriodType = -1;
    int m_iKLineUserPeriod = -1;
    CString m_StrKLineIndex;
    CString m_StrKLineSubIndex;
    std::vector<T_JsMerchArg> m_aKLineMerchs;

    // SwitchFixUrl: fixed window address, position, size, title.
    CString m_StrFixUrl;
    int m_iFixX = 0, m_iFixY = 0, m_iFixCx = 0, m_iFixCy = 0;
    CString m_StrFixTitle;

    // MerchRealtimeprice: codes, sort field, order.
    std::vector<T_JsMerchArg> m_aRealtimeMerchs;
    CString m_StrRealtimeSortField;
    CString m_StrRealtimeSortOrder;

    // UpdateCheckVerison: kind and address.
    int m_iUpdateKind = 0;
    CString m_StrUpdateUrl;

    // SwitchSysApi: settings file name, text, overwrite (else the text is appended).
    CString m_StrSysApiFile;
    CString m_StrSysApiText;
    bool m_bSysApiOverwrite = false;

    // MerchsHistoryKLine: merchandise (code) and count.
    T_JsMerchArg m_HistoryMerch;
    int m_iHistoryCount = 0;

    std::vector<T_JsMerchGroup> m_aMerchGroups;  // AddUserMerchs, DelUserMerchs

    // ShowWebDlg sizes come from the page's content size: the dialog adds its borders
    // (3 pixels a side) and its caption bar.
    enum { kWebDlgExtraWidth = 6, kWebDlgExtraHeight = 33 };
    void SetWebDialog(const CString& StrUrl, int iWebWidth, int iWebHeight)
    {
        m_StrWebDlgUrl = StrUrl;
        m_iWebDlgWidth = iWebWidth + kWebDlgExtraWidth;
        m_iWebDlgHeight = iWebHeight + kWebDlgExtraHeight;
    }
};
