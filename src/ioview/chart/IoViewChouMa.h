// The "筹码分布" view: the cost profile of the holders (chips) as of one bar of the K-line
// view it follows in its page and view group. It copies that chart's bars, takes the price
// axis of the chart's main region, so every price level lies at the height of the candles
// beside it, and follows the chart's cross cursor: the profile shows the chips as they stood
// on the bar under the cursor. Three modes: the plain profile (0), with layers of chips older
// than N bars (1, the start mode), with layers of chips bought within the last N bars (2). The
// mode is not saved; the settings (IoViewChouMaSettings.cpp) are shared by every chip view.
// The view is spread over IoViewChouMa.cpp (link, data, layout) and IoViewChouMaDraw.cpp
// (painting). UI thread only.
#pragma once

#include "common/ChouMaParam.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/chart/ChartUpdateMsg.h"
#include "ioview/chart/ChipDistribution.h"
#include "plotcore/ChartCurve.h"
#include "quotemodel/KLine.h"

#include <vector>

class CIoViewKLine;

class CIoViewChouMa : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewChouMa)
public:
    enum : UINT { kButtonBitmap = 515, kButtonCount = 4, kWindowBars = 600 };
    enum E_Mode { EMPlain = 0, EMLongTerm = 1, EMRecent = 2 };

    // What one paint computes of the distribution (nothing of it is kept).
    struct T_Face {
        bool bValid = false;        // a range, distributions and period-0 buckets
        float fTotal = 0;           // T: 0.000001 plus every chip of period 0
        float fLayered = 0;         // the chips of every other period
        float fLargest = 0, fSmallest = 0;  // over the visible period-0 buckets
        float fReferencePrice = 0;  // P
        float fProfitShare = 0;     // R: the chips at or below P over T
        float fMedianPrice = 0;
        int iMedianY = 0, iMedianX = 0;
        int iDecimals = 2;
        float fConcentration70Low = 0, fConcentration70High = 0, fConcentration70 = 0;
        float fConcentration90Low = 0, fConcentration90High = 0, fConcentration90 = 0;
        float fCrossProfit = 0;     // per cent of the chips at or below the cross price
    };

    CIoViewChouMa();
    ~CIoViewChouMa() override;

    // ---- the followed chart --------------------------------------------------------------------
    // An event of the followed chart's kind: 0 attach, 1 its axis, 2 its cross, 3 and 4 its bars.
    virtual void OnKLineEvent(CIoViewKLine* pChart, const T_ChartUpdateMsg& Msg);
    void FindKLineView();
    void AttachKLineView(CIoViewKLine* pChart);
    void CopyKLines(CIoViewKLine* pChart);
    void SyncKLineAxis(CIoViewKLine* pChart);
    void OnKLineCross(CIoViewKLine* pChart, float fPrice, long lTime);
    void SetCrossPrice(float fPrice);
    // The followed chart while its window lives; null otherwise.
    CIoViewKLine* GetFollowedChart() const;

    // ---- the distribution ----------------------------------------------------------------------
    void OnChouMaSettingChanged();
    void CalcChouMa();
    void SetDisplayMode(int iMode);
    int GetDisplayMode() const { return m_iDisplayMode; }
    T_Face CalcFace() const;
    // The bars the distribution is computed over (the chart's, or those given by SetKLines).
    void SetKLines(const std::vector<CKLine>& aBars);
    const std::vector<CKLine>& GetKLines() const { return m_aKLines; }
    const ChipDistributionMap& GetDistributions() const { return m_mapDistributions; }
    // The bars of the last calculation: the first and the count (600 at most).
    int GetWindowFirst() const { return m_iWindowFirst; }
    int GetWindowCount() const { return m_iWindowCount; }
    long GetCursorTime() const { return m_lCursorTime; }
    float GetCrossPrice() const { return m_fCrossPrice; }
    bool IsStale() const { return m_bStale; }
    // The tradable capital the calculation uses: the finance record's circulating shares (0
    // without a record).
    float GetTradableCapital() const;
    // The price range and the axis of the followed region (SyncKLineAxis), or set directly.
    void SetPriceRange(float fMin, float fMax, const CRect& rcRegion);
    float GetMinPrice() const { return m_fMinPrice; }
    float GetMaxPrice() const { return m_fMaxPrice; }

    // ---- layout ---------------------------------------------------------------------------------
    void RecalcLayout();
    int PriceToY(float fPrice) const;
    const CRect& GetTitleRect() const { return m_RectTitle; }
    const CRect& GetChartRect() const { return m_RectChart; }
    const CRect& GetButtonRect(int i) const { return m_aRectButtons[i]; }

    // ---- CIoViewBase ----------------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override;
    void SetChildFrameTitle() override;
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    void RequestViewData() override;
    void OnVDataForceUpdate() override { RequestViewData(); }
    void OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType eType) override;
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    BOOL GetStdMenuEnable(MSG*) override { return TRUE; }

protected:
    // The settings dialog (ShowChouMaSettingDialog); a seam for tests.
    virtual int RunSettingDialog();

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    // IoViewChouMaDraw.cpp
    void DrawHeader(CDC& dc);
    void DrawProfile(CDC& dc, const T_Face& Face);
    void DrawChipProfile(CDC& dc, const std::vector<T_ChipBucket>& aBuckets, const T_Face& Face, bool bSplit);
    void DrawLayer(CDC& dc, const std::vector<T_ChipBucket>& aBuckets, const T_Face& Face, COLORREF clrFill);
    void DrawTextBlock(CDC& dc, const T_Face& Face);
    void DrawCrossProfitLine();
    CString CrossProfitText(const T_Face& Face) const;
    int LineHeight(CDC& dc) const;
    int BucketX(float fVolume, const T_Face& Face) const;
    void RedrawNow();

    CRect m_RectTitle, m_RectChart;
    CRect m_aRectButtons[kButtonCount];
    int m_iDisplayMode = EMLongTerm;
    CImageList m_ImageList;
    float m_fCrossPrice = 0;
    std::vector<CKLine> m_aKLines;
    ChipDistributionMap m_mapDistributions;
    CIoViewKLine* m_pKLineView = nullptr;
    HWND m_hKLineView = nullptr;
    long m_lCursorTime = 0;
    CRect m_RectRegion;           // the followed region's curves, in this view's coordinates
    float m_fMinPrice;
    float m_fMaxPrice;
    CPriceToAxisYObject m_AxisY;
    bool m_bHasAxis = false;
    int m_iAxisOffsetY = 0;       // the axis object's rows to this view's client rows
    bool m_bStale = false;
    int m_iWindowFirst = 0, m_iWindowCount = 0;
};

// The shared settings: a copy of the one record, read from the user's document on the first
// use (whatever the outcome).
T_ChouMaParam GetChouMaSetting();
// Takes the record, tells every chip view of the frame and saves the document.
void ApplyChouMaSetting(const T_ChouMaParam& Param);
// The settings are read again on their next use (a new user's).
void ReloadChouMaSettingOnNextUse();
// The document of the logged-in user (empty without one); false, with the record unchanged,
// when it is missing, damaged (it is set aside and the user told) or has no "param".
CString GetChouMaSettingPath();
bool LoadChouMaSetting(T_ChouMaParam& Param);
bool LoadChouMaSetting(T_ChouMaParam& Param, const CString& StrPath);
bool SaveChouMaSetting(const T_ChouMaParam& Param);
bool SaveChouMaSetting(const T_ChouMaParam& Param, const CString& StrPath);
// The settings dialog with the main window as owner; on OK the edited record goes to
// ApplyChouMaSetting and the answer is 1, otherwise 0.
int ShowChouMaSettingDialog();

// Passes a K-line view's event to the chip views of its page (a page frame) whose view group
// shares a bit with the chart's; the number of views reached. The caller keeps the record.
int DispatchKLineEventToChouMaViews(const T_ChartUpdateMsg& Msg);
