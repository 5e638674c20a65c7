// The option strategy window ("期权策略", template 777): one embedded page,
// "alias://optStrategy", over the whole client area. The window is the page's native side:
// it answers the page's eleven commands (months, strike lines, built-in and the user's own
// strategies, win/loss tables, theoretical prices), pushes live prices of the underlying and
// of the options once the page asks for quotes, and keeps the user's strategies and win/loss
// tables in one JSON file per user and underlying (read at open, written at close). It
// computes no pay-off itself: the page sends its win/loss figures as texts and gets them
// back unchanged.
//
// Page texts are UTF-8 both ways (the bridge carries UTF-8). Everything runs on the UI
// thread: the bridge hands page calls to the UI thread, so the commands and the price
// notifications never interleave.
#pragma once

#include "ctrlpack/DialogEx.h"
#include "centerhub/OptionProduct.h"
#include "centerhub/ViewDataListner.h"
#include "ioview/options/IoViewOptionsReport.h"

#include <map>
#include <string>
#include <vector>

class CMerch;
class CRealtimePrice;
class CWndCef;
namespace Json { class Value; }

struct T_OptStrategyLeg {
    std::string code;    // the option's code
    std::string strike;  // as the page shows it
    bool call = false;
    bool bLong = false;
    bool bShort = false;
    int32_t num = 0;     // lots
};

struct T_OptStrategy {
    std::string stra_name;
    std::string month;   // the month number in decimal; empty for the built-ins
    bool bPublic = false;
    std::vector<T_OptStrategyLeg> legs;
};

struct T_WinLossHold {
    std::string code;
    std::string month_code;
    std::string strike;
    bool call = false;
    bool bLong = false;
    int32_t num = 0;
    std::string open_price;  // the page's texts, kept unchanged
    std::string win;
    CMerch* pMerch = nullptr;  // found by code in the option market; not owned
};

struct T_WinLossTable {
    std::string stra_id;
    std::string stra_name;
    std::vector<T_WinLossHold> holds;
};

class CDlgOptStrategy : public CDialogEx, public CViewDataListner {
    DECLARE_DYNAMIC(CDlgOptStrategy)
public:
    enum {
        IDD = 777,
        kWndCefId = 7601,
        kListenerKind = 16,
        kAttendKind = 7,
        kAttendDataFlag = 8,
        kOptionMarketId = 2007,
    };

    explicit CDlgOptStrategy(CWnd* pParent = nullptr);
    ~CDlgOptStrategy() override;

    // Ties the window to the options view and loads the chain of the code it shows; once,
    // before DoModal. A null view leaves the window without data (the commands that need
    // the view fail).
    void SetOptionView(CIoViewOptionsReport* pView, const CString& StrCode);

    // ---- the page's commands (bridge rows; true: answered with strResult as data) ----
    bool OnJsDefault(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                     const std::string& strParams, std::string& strResult);
    bool OnJsReqMonthList(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                          const std::string& strParams, std::string& strResult);
    bool OnJsReqMerchList(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                          const std::string& strParams, std::string& strResult);
    bool OnJsReqStrategyList(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                             const std::string& strParams, std::string& strResult);
    bool OnJsReqStrategyInfo(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                             const std::string& strParams, std::string& strResult);
    bool OnJsReqWinLossCalc(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                            const std::string& strParams, std::string& strResult);
    bool OnJsReqQuote(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                      const std::string& strParams, std::string& strResult);
    bool OnJsReqTheoryPrice(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                            const std::string& strParams, std::string& strResult);
    bool OnJsRecvDelWinLossCalc(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                                const std::string& strParams, std::string& strResult);
    bool OnJsRecvAddWinLossCalc(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                                const std::string& strParams, std::string& strResult);
    bool OnJsRecvAddCusStrategy(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                                const std::string& strParams, std::string& strResult);
    bool OnJsRecvDelCusStrategy(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                                const std::string& strParams, std::string& strResult);

    // ---- the operations the commands use ----
    bool LoadMonthChain(const std::string& strMonth);
    CString GetMonthCode(const CString& StrUnderlying, int iMonth);
    static std::string FormatPrice(double fValue, int iDecimals);
    int GetTodayDate() const;
    bool IsWinLossTableExpired(const T_WinLossTable& Table) const;
    void ResetPriceCache();
    bool UpdateCachedPrice(const CRealtimePrice& Price, bool& bKnown);
    void RequestQuotes();
    void SendBasePrice(bool bFuture, int iDecimals, const CRealtimePrice& Price);
    void SendOptQuote(const CRealtimePrice& Price, int iDecimals);
    void LoadStrategyFile();
    void SaveStrategyFile();
    // The built-in strategies of a month (long/short call/put at the flat strike).
    void BuildPublicStrategies(const std::string& strMonth);

    // CViewDataListner
    void OnRealtimePrice(const CRealtimePrice& Price, long iCommunicationId, long iReserved, bool bPush) override;

    // ---- read access (the page and the tests see the same data) ----
    const CString& GetStrategyFilePath() const { return m_StrFilePath; }
    const std::map<std::string, T_WinLossTable>& GetWinLossTables() const { return m_mapWinLoss; }
    const std::vector<T_OptStrategy>& GetPublicStrategies() const { return m_aPublic; }
    const std::vector<T_OptStrategy>& GetCustomStrategies() const { return m_aCustom; }
    const T_OptionChain& GetChain() const { return m_Chain; }
    bool IsQuotesOn() const { return m_bQuotesOn; }
    const std::map<CString, float>& GetPriceCache() const { return m_mapPriceCache; }
    CWndCef* GetWndCef() const { return m_pWndCef; }
    // Whether a page of that browser may change the user's strategies and tables: only the
    // page the window itself ships (or one served by the program's service).
    static bool IsOwnPage(int iBrowserId);

protected:
    // What the window asks of the options view (overridable for a fixture chain).
    virtual bool FindProduct(const CString& StrCode, T_OptionProduct& Product);
    virtual bool LoadChain(const CString& StrCode, T_OptionChain& Chain);
    virtual int GetViewMonth();
    virtual bool FindFlatStrike(const T_OptionChain& Chain, float& fStrike, int& iIndex);
    virtual float CalcTheoryPrice(float fBase, float fStrike, int iExpiry, bool bCall, bool bStock);
    virtual bool IsStockUnderlying(CMerch* pMerch);
    // Runs a page function in the window's page; nothing without a browser window.
    virtual void ExecutePageFunction(const char* pszName, const Json::Value& Params);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void PostNcDestroy() override;
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    CAbsCenterManager* GetCenter() const;
    CMerch* FindOptionMerch(const std::string& strCode) const;
    T_WinLossTable TableFromJson(const Json::Value& Value, bool bInfoKey) const;
    static T_OptStrategyLeg LegFromJson(const Json::Value& Value);
    // The file keeps a table's holds under "hold" and a leg's short flag; the page reads "info".
    static Json::Value TableToJson(const T_WinLossTable& Table, bool bInfoKey);
    static Json::Value LegToJson(const T_OptStrategyLeg& Leg, bool bWithShort);
    std::string StrategyFileText() const;
    // Takes the file's text; false when it is no strategy document.
    bool ReadStrategyText(const std::string& strText);

    CString m_StrFilePath;
    std::map<std::string, T_WinLossTable> m_mapWinLoss;
    T_OptionChain m_Chain;
    std::vector<T_OptStrategy> m_aPublic;
    std::vector<T_OptStrategy> m_aCustom;
    std::map<CString, float> m_mapPriceCache;
    bool m_bQuotesOn = false;
    CWndCef* m_pWndCef = nullptr;
    CIoViewOptionsReport* m_pOptionView = nullptr;
    bool m_bListening = false;
};

// The window's command table (while it initialises; removed when its window goes).
void RegisterOptStrategyJsCommands(CDlgOptStrategy* pDialog);
