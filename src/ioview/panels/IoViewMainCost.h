// The "主力成本" view: four institution cost levels (ultra-short, short, middle and long term)
// of the current merchandise against its latest price. A price line across the middle, one dot
// per level above or below it by its distance from the price, a dotted path from the line's
// start through the dots, and a legend. The levels are the last values of the formula
// "个股机构成本" computed on the merchandise's day bars at each K-line update; until then, and
// again after a merchandise change, they read "--". UI thread only.
#pragma once

#include "ioview/base/IoViewBase.h"

#include <vector>

class CIoViewMainCost : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewMainCost)
public:
    enum : UINT { kTimerRequest = 1002, kTimerRequestMs = 300000 };
    // The K-line updates of the current merchandise come through its attention entry.
    enum { kLevelCount = 4, kAttendMask = EDSTKLine };

    // One dot of the path and which side of the price line it is drawn as.
    struct T_PathDot {
        CPoint m_Pt;
        bool m_bAbove;
    };

    CIoViewMainCost();
    ~CIoViewMainCost() override;

    static const wchar_t* FormulaName() { return L"个股机构成本"; }
    // The output line names that feed the four levels, in level order.
    static const wchar_t* LevelName(int i);

    bool HasCost(int i) const { return i >= 0 && i < kLevelCount && m_abCost[i]; }
    float GetCost(int i) const { return i >= 0 && i < kLevelCount ? m_afCost[i] : 0.f; }
    bool HasPrice() const { return m_bPrice; }
    float GetPrice() const { return m_fPrice; }
    const CRect& GetChartRect() const { return m_RectChart; }
    const CRect& GetLegendRect() const { return m_RectLegend; }
    int GetPriceLineY() const { return m_iPriceY; }
    int GetPriceLineLeft() const { return m_iPriceLeft; }
    int GetPriceLineRight() const { return m_iPriceRight; }
    CPoint GetCostPoint(int i) const { return i >= 0 && i < kLevelCount ? m_aPoints[i] : CPoint(); }
    // Whether a level's dot is drawn in the colour of the side above the price line.
    bool IsCostAbove(int i) const { return HasCost(i) && m_bPrice && m_afCost[i] >= m_fPrice; }
    // The dots of one path segment: (target.x - start.x) / 8 steps; a dot exactly on the line
    // takes the side of the segment's target.
    static std::vector<T_PathDot> PathDots(CPoint ptStart, CPoint ptTarget, int iLineY, bool bTargetAbove);

    // Recomputes the levels from the merchandise's day bars (the K-line update's work).
    void Compute();

    // ---- CIoViewBase -------------------------------------------------------------------------
    void RequestViewData() override {}
    void OnVDataForceUpdate() override { RequestViewData(); }
    BOOL IsAttendData(CMerch* pMerch, E_DataServiceType eType) override;
    BOOL IsPluginDataView() override { return TRUE; }
    void OnVDataPluginResp(const CMmiQuotePluginBase*) override {}
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    void OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwKLineTypeBase) override;
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    void SetChildFrameTitle() override;
    bool UiNotifyUpdate() override { return false; }
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override;

protected:
    void Layout();

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    void ResetFigures();
    CString TitleText() const;

    float m_fPrice = 0.f;
    bool m_bPrice = false;
    float m_afCost[kLevelCount] = {};
    bool m_abCost[kLevelCount] = {};
    CRect m_RectTitle, m_RectLegend, m_RectChart;
    int m_iPriceLeft = 0, m_iPriceRight = 0, m_iPriceY = 0;
    CPoint m_aPoints[kLevelCount];
    CFont m_FontTitle;
};
