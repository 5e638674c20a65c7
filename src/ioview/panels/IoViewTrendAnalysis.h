// The trend panel ("Kelvaro"): one picture of the market's trend (bull, bear or consolidation)
// from the trend formula on the day K-lines of its merchandise when that is a signal index,
// else of the default index "000001". It asks for those K-lines when its merchandise changes
// and every five minutes, and works the state out on every K-line notification. UI thread.
#pragma once

#include "ioview/base/IoViewBase.h"
#include "ioview/panels/IndexSignals.h"

#include <memory>
#include <vector>

namespace Gdiplus {
class Image;
}

class CIoViewTrendAnalysis : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewTrendAnalysis)
public:
    enum : UINT {
        kTimerRequest = 1002,
        kTimerRequestMs = 300000,
        kAttendMask = 2,
    };
    static constexpr const wchar_t* kXmlName = L"IoViewTrendAnalysis";

    CIoViewTrendAnalysis();
    ~CIoViewTrendAnalysis() override;

    // ---- CIoViewBase ------------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    void RequestViewData() override;
    void OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwKLineTypeBase) override;
    void OnVDataForceUpdate() override { RequestViewData(); }
    void OnVDataPluginResp(const CMmiQuotePluginBase*) override {}
    BOOL IsAttendData(CMerch* pMerch, E_DataServiceType eDataServiceType) override;
    BOOL IsPluginDataView() override { return TRUE; }
    bool UiNotifyUpdate() override { return false; }
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    void SetChildFrameTitle() override { index_signals::SetSignalViewTitle(this); }
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override { return index_signals::SignalViewToXml(this, kXmlName); }
    CString GetDefaultXML() override { return index_signals::SignalViewDefaultXml(kXmlName); }

    // The picture's place, sized by the consolidation picture; kept when that is missing.
    void RecalcLayout();
    const CRect& GetImageRect() const { return m_rcImage; }
    Gdiplus::Image* GetCurrentImage() const { return m_pCurrentImage; }
    // The picture of a state (consolidation for 2 and 3).
    Gdiplus::Image* GetStateImage(int iState) const;
    const std::vector<T_IndexCodeName>& GetSignalIndexTable() const { return m_aSignalIndexes; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    bool IsIndexMerch(const CMerch* pMerch) const;
    void RequestKLines(bool bForce);

    std::vector<T_IndexCodeName> m_aSignalIndexes;
    std::unique_ptr<Gdiplus::Image> m_pImgBear, m_pImgBull, m_pImgConsolidation;
    Gdiplus::Image* m_pCurrentImage = nullptr;
    CRect m_rcImage;
};
