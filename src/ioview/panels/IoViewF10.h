// The "基本面分析" view: the company-information web page of the current merchandise in an
// embedded browser, following the merchandise of its page; the program's skin, colours,
// language and fonts go to the page through "updateUserConfig". The page's address comes
// from the URL configuration ("alias://stockF10"; without one, the program's own page, which
// asks the view for the figures of the embedded market); merchandise of market 0 show an
// outside company-information site whose host is the setting "outsideStockF10". Without an
// address the view says so. The browser adds the user's token only for the configured service
// hosts. UI thread only.
#pragma once

#include "ioview/base/IoViewBase.h"

#include <memory>
#include <string>

namespace Json {
class Value;
}
class CWndCef;

class CIoViewF10 : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewF10)
public:
    enum : UINT { kBrowserId = 12346 };

    CIoViewF10();
    ~CIoViewF10() override;

    // The page address of a merchandise ("" without one or without a configured address).
    static CString BuildPageUrl(CMerch* pMerch);
    // The setting that names the outside site of market 0.
    static const wchar_t* OutsideHostSetting() { return L"outsideStockF10"; }

    // The company figures the program's own page shows ("GetF10Data"): the merchandise, its
    // market and industry, and the finance record's figures (zeros until the record came).
    static std::string BuildCompanyJson(CMerch* pMerch);

    CWndCef* GetBrowser() const { return m_pBrowser.get(); }
    bool IsBrowserCreated() const { return m_bBrowserCreated; }
    // The address the browser holds (with the session's values added by the browser).
    CString GetStoredUrl() const;
    void Reload();
    void LoadHtml(const CString& StrHtml);

    // ---- CIoViewBase -------------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    bool CanLoadUrl() override;
    void OnIoViewTabShow() override;
    void RequestViewData() override {}
    void OnVDataForceUpdate() override {}
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    void SetChildFrameTitle() override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override;

    // The page's call for the figures of the view's merchandise; asks for the finance record
    // when it has not come yet (the page asks again).
    bool OnJsGetF10Data(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                        const std::string& strParams, std::string& strResult);

protected:
    // Runs a page function in the view's page; how many pages ran it (none without a page).
    virtual int CallPage(const CString& StrFunction, const Json::Value& Params);
    void PushWebStyle();
    void ShowBrowserWhenAddressed();

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CWndCef> m_pBrowser;
    bool m_bBrowserCreated = false;
};
