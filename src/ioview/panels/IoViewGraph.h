// The "图表管理" view: four stacked widgets for its merchandise — a caption line, the market's
// trend picture, the long and short money bars and the suggested-position picture. Every second
// it asks for the money figures and, for a merchandise that is no signal index, the default
// index's day K-lines; it works out the trend (on the index) and the position (on its own day
// K-lines) whenever its merchandise's K-lines change. UI thread.
#pragma once

#include "ioview/base/IoViewBase.h"
#include "ioview/panels/GraphWidgets.h"
#include "ioview/panels/IndexSignals.h"

#include <memory>
#include <vector>

class CIoViewGraph : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewGraph)
public:
    enum : UINT {
        kTimerRefresh = 1,
        kTimerRefreshMs = 1000,
        kCaptionHeight = 42,
        kMaxPositionLines = 256,
    };
    static constexpr const wchar_t* kXmlName = L"IoViewGraph";

    CIoViewGraph();
    ~CIoViewGraph() override;

    // ---- CIoViewBase ------------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    void RequestViewData() override;
    void OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwKLineTypeBase) override;
    void OnVDataPluginResp(const CMmiQuotePluginBase* pResp) override;
    void OnVDataForceUpdate() override { RequestViewData(); }
    BOOL IsAttendData(CMerch* pMerch, E_DataServiceType eDataServiceType) override;
    BOOL IsPluginDataView() override { return TRUE; }
    bool UiNotifyUpdate() override { return false; }
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    void OnIoViewActive() override;
    void OnIoViewDeactive() override { m_bActive = FALSE; }
    void SetChildFrameTitle() override { index_signals::SetSignalViewTitle(this); }
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override { return index_signals::SignalViewToXml(this, kXmlName); }
    CString GetDefaultXML() override { return CString(); }

    // ---- the widgets ----------------------------------------------------------------------------
    // Every widget draws into its surface; then the window is invalidated.
    void RedrawGraphs(BOOL bErase);
    IGraph* FindGraph(int iType) const;
    int GetGraphCount() const { return int(m_aGraphs.size()); }
    IGraph* GetGraph(int i) const { return i >= 0 && i < GetGraphCount() ? m_aGraphs[size_t(i)].get() : nullptr; }
    // The widgets' rectangles for a client area of cx by cy: caption widgets 42 high, the others
    // sharing the rest, the last one taking what the division leaves.
    static std::vector<CRect> LayoutGraphs(const std::vector<int>& aTypes, int cx, int cy);

    // The day K-line request of the default index (only for a merchandise that is no signal index).
    void RequestSignalKLine();
    void RequestDKMoney();
    void UpdateDKMoney(const CMmiRespDKMoney& Resp);

    const std::vector<T_IndexCodeName>& GetSignalIndexTable() const { return m_aSignalIndexes; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    void Recompute();

    std::vector<T_IndexCodeName> m_aSignalIndexes;
    int m_iDefaultMarketId = index_signals::kDefaultIndexMarket;
    CString m_StrDefaultCode = index_signals::kDefaultIndexCode;
    // Bull, bear, consolidation; three, five and eight tenths.
    std::unique_ptr<Gdiplus::Image> m_pImgBull, m_pImgBear, m_pImgConsolidation;
    std::unique_ptr<Gdiplus::Image> m_pImgThree, m_pImgFive, m_pImgEight;
    std::vector<std::unique_ptr<IGraph>> m_aGraphs;
};
