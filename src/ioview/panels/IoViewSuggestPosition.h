// The "建议仓位" panel: one picture of the suggested position (three, five or eight tenths) from
// the position formula on its merchandise's day K-lines, worked out whenever those K-lines
// change. It asks for nothing itself: the K-lines come from the other views of its page.
// UI thread.
#pragma once

#include "ioview/base/IoViewBase.h"
#include "ioview/panels/IndexSignals.h"

#include <memory>

namespace Gdiplus {
class Image;
}

class CIoViewSuggestPosition : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewSuggestPosition)
public:
    enum : UINT {
        kTimerRequest = 1002,
        kTimerRequestMs = 300000,
        kAttendMask = 2,
    };
    static constexpr const wchar_t* kXmlName = L"IoViewSuggestPosition";

    CIoViewSuggestPosition();
    ~CIoViewSuggestPosition() override;

    // ---- CIoViewBase ------------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    void RequestViewData() override {}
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

    // The picture's place, sized by the eight-tenths picture; kept when that is missing.
    void RecalcLayout();
    const CRect& GetImageRect() const { return m_rcImage; }
    Gdiplus::Image* GetCurrentImage() const { return m_pCurrentImage; }
    // The picture of a level (1 three, 2 five, 3 eight tenths).
    Gdiplus::Image* GetLevelImage(int iLevel) const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<Gdiplus::Image> m_pImgEight, m_pImgFive, m_pImgThree;
    Gdiplus::Image* m_pCurrentImage = nullptr;
    CRect m_rcImage;
};
