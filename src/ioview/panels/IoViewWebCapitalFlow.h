// The "资金流向" web panel: a 30-pixel header (title, the "一日" and "五日" buttons, the colour
// legend) over an embedded page ("alias://webCapitalflow") that draws the capital flow of one
// stock by order size. The view asks for the market's deal statistics (the day, reply 14, or
// day by day, reply 16), condenses them into one record and hands the page a JSON object
// through the page function "getCapitalInflowData"; the program's style goes to
// "updateUserConfig". Nothing is sent before the page reports itself mounted ("H5Mounted").
// The JSON's texts are UTF-8. UI thread only.
#pragma once

#include "ctrlpack/NCButton.h"
#include "ioview/base/IoViewBase.h"
#include "plugquote/PluginComm.h"

#include <memory>

namespace Json {
class Value;
}
class CWndCef;

// The values of one record: 0-3 bought and 4-7 sold volume of super-large, large, medium
// and small orders, 8-11 bought and 12-15 sold amount, 16-19 carried along. Adding and
// comparing take values 0 to 15.
struct T_WebCapitalFlowDataPseudo {
    enum { kCount = 20, kCompared = 16 };
    float m_afValues[kCount] = {};

    void Reset();
    T_WebCapitalFlowDataPseudo& operator+=(const T_WebCapitalFlowDataPseudo& o);
    bool operator==(const T_WebCapitalFlowDataPseudo& o) const;
    bool operator!=(const T_WebCapitalFlowDataPseudo& o) const { return !(*this == o); }
    float BuyTotal() const { return m_afValues[8] + m_afValues[9] + m_afValues[10] + m_afValues[11]; }
    float SellTotal() const { return m_afValues[12] + m_afValues[13] + m_afValues[14] + m_afValues[15]; }
};

class CIoViewWebCapitalFlow : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewWebCapitalFlow)
public:
    enum : UINT {
        kBrowserId = 7507,
        kBtnOneDay = 10000,
        kBtnFiveDays = 10001,
        kTimerRequest = 1002,
        kTimerRequestMs = 300000,
        kHeaderHeight = 30,
    };

    CIoViewWebCapitalFlow();
    ~CIoViewWebCapitalFlow() override;

    // The page reported itself mounted: it is sent data from now on, the next record at once.
    void SetPageReady()
    {
        m_bPageReady = true;
        m_bFirstSend = true;
    }
    bool IsPageReady() const { return m_bPageReady; }

    // ---- data --------------------------------------------------------------------------------
    static void TickExToFlowData(const T_TickEx& TickEx, T_WebCapitalFlowDataPseudo& Data);
    // The record to push: zeros without records, record 0 for the day, their sum over five days.
    T_WebCapitalFlowDataPseudo UpdateFromList() const;
    // Sends the record unless the page is not ready, or it was the last one sent (neither
    // forced nor the first push since the page became ready).
    void PushData(const T_WebCapitalFlowDataPseudo& Data, bool bForce);
    // The object "getCapitalInflowData" receives.
    static Json::Value BuildCapitalFlowJson(const T_WebCapitalFlowDataPseudo& Data, int iPeriod);
    // A click on a period button (ignored for an index); another period asks again.
    void SetPeriod(int iPeriod);
    int GetPeriod() const { return m_iPeriod; }
    const T_WebCapitalFlowDataPseudo& GetLastSent() const { return m_LastSent; }
    const CArray<T_WebCapitalFlowDataPseudo, const T_WebCapitalFlowDataPseudo&>& GetRecords() const { return m_aRecords; }
    CWndCef* GetBrowser() const { return m_pBrowser.get(); }
    const CString& GetPageUrl() const { return m_StrPageUrl; }
    CNCButton& GetButton(UINT nId) { return nId == kBtnFiveDays ? m_BtnFiveDays : m_BtnOneDay; }

    // ---- CIoViewBase -------------------------------------------------------------------------
    void RequestViewData() override;
    void OnVDataPluginResp(const CMmiQuotePluginBase* pResp) override;
    BOOL IsPluginDataView() override { return TRUE; }
    void OnVDataForceUpdate() override { RequestViewData(); }
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override;
    void SetChildFrameTitle() override;
    void OnIoViewActive() override;
    void OnIoViewDeactive() override { m_bActive = FALSE; }
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

protected:
    // Runs a page function in the view's page; how many pages ran it (none without a page).
    virtual int CallPage(const CString& StrFunction, const Json::Value& Params);
    // Makes the browser on the page (once the program's configuration is there), or shows the
    // page again in the browser made before.
    void LoadPage();
    void SendCapitalFlowJson();
    void SendUserConfig();

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    bool IsOwnRecord(const T_TickEx& TickEx) const;
    void OnFirstRecord(const CTickExArray& aTickEx);
    void ApplyButtonColors();
    void InvalidateHeader();

    std::unique_ptr<CWndCef> m_pBrowser;
    CString m_StrPageUrl;
    CRect m_RectBrowser;
    CNCButton m_BtnOneDay, m_BtnFiveDays;
    bool m_bPageReady = false;
    bool m_bFirstSend = true;
    int m_iPeriod = 0;
    T_WebCapitalFlowDataPseudo m_LastSent;
    CArray<T_WebCapitalFlowDataPseudo, const T_WebCapitalFlowDataPseudo&> m_aRecords;
};
