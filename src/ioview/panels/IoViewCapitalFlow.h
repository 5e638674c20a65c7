// The "资金流向" view: for one merchandise, over the day or the last five days, what orders of
// four sizes bought and sold: a pie of all buying against all selling, a bar pair of volume
// per size and a bar of net amount per size. The figures are the market's deal statistics
// (T_TickEx) asked for the day (reply 14) or day by day (reply 16, newest first), kept as
// they arrive and pushed on with every new deal (push type 4). The day mode is not saved.
// UI thread only.
#pragma once

#include "ioview/base/IoViewBase.h"
#include "plugquote/PluginComm.h"

// The figures of one reply record: 0-3 bought volume of super-large, large, medium and small
// orders, 4-7 their sold volume, 8-11 bought amount, 12-15 sold amount, 16-19 four more figures
// carried along. Adding and comparing take figures 0 to 15 only.
struct T_CapitalFlowDataPseudo {
    enum { kCount = 20, kCompared = 16 };
    float m_afFigures[kCount] = {};

    void Reset();
    T_CapitalFlowDataPseudo& operator+=(const T_CapitalFlowDataPseudo& o);
    bool operator==(const T_CapitalFlowDataPseudo& o) const;
    bool operator!=(const T_CapitalFlowDataPseudo& o) const { return !(*this == o); }
    float Bought() const { return m_afFigures[0] + m_afFigures[1] + m_afFigures[2] + m_afFigures[3]; }
    float Sold() const { return m_afFigures[4] + m_afFigures[5] + m_afFigures[6] + m_afFigures[7]; }
};

class CIoViewCapitalFlow : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewCapitalFlow)
public:
    enum : UINT { kTimerRequest = 1002, kTimerRequestMs = 300000 };

    // The pie as it is drawn: the unchanged bought and sold sums, the sweep of the buying
    // sector (degrees, counter-clockwise from the right) and the two labels.
    struct T_PieFace {
        float fBought = 0, fSold = 0, fUnit = 1;
        float fSweep = 0;
        CString StrBought, StrSold, StrUnit;
    };
    // The rows of the volume bars in a detail area: caption height, bar height and the gap
    // after every pair.
    struct T_DetailRows {
        int iCaption = 0, iBar = 0, iGap = 0;
    };

    CIoViewCapitalFlow();
    ~CIoViewCapitalFlow() override;

    // ---- data --------------------------------------------------------------------------------
    static void TickExToFlowData(const T_TickEx& TickEx, T_CapitalFlowDataPseudo& Data);
    // The day's figures (14) or a period record (26): the first record of this merchandise
    // becomes record 0.
    void OnTickExResp(const CTickExArray& aTickEx);
    void OnPeriodTickExResp(const CMmiRespPeriodTickEx& Resp);
    // Day by day (16): the records of this merchandise replace the list, when the reply ends
    // with one of them.
    void OnTickExListResp(const CTickExArray& aTickEx);
    // The shown figures from the records: their sum over five days, record 0 for the day.
    void UpdateFlowData();
    // Replaces the shown figures and repaints, unless figures 0 to 15 are the same.
    void SetFlowData(const T_CapitalFlowDataPseudo& Data);
    void SetDayMode(int iMode);
    int GetDayMode() const { return m_iDayMode; }
    static CString GetDayModeName(int iMode);
    const T_CapitalFlowDataPseudo& GetShownFigures() const { return m_Shown; }
    const CArray<T_CapitalFlowDataPseudo, const T_CapitalFlowDataPseudo&>& GetRecords() const { return m_aRecords; }

    // ---- layout and drawing values -----------------------------------------------------------
    void RecalcLayout();
    const CRect& GetTitleRect() const { return m_RectTitle; }
    const CRect& GetDayTabRect() const { return m_RectDayTab; }
    const CRect& GetPieRect() const { return m_RectPie; }
    const CRect& GetDetailRect() const { return m_RectDetail; }
    const CRect& GetNetRect() const { return m_RectNet; }
    static T_PieFace CalcPieFace(const T_CapitalFlowDataPseudo& Data);
    // hs and hn: the text height of the small and of the normal font.
    static T_DetailRows CalcDetailRows(int iDetailHeight, int hs, int hn);
    // A net bar in its column; the rectangle it fills.
    CRect DrawFlowBarV(CDC& dc, const CRect& rcColumn, int iZeroY, const CString& StrCaption, float fValue,
                       float fReference, COLORREF clr);
    // A volume bar in its row; the rectangle it fills.
    CRect DrawFlowBarH(CDC& dc, const CRect& rcRow, const CString& StrCaption, float fValue, float fLargest,
                       COLORREF clr);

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
    void OnIoViewDeactive() override;
    bool UiNotifyUpdate() override { return false; }
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // The record of this merchandise among the reply's; false when none is.
    bool IsOwnRecord(const T_TickEx& TickEx) const;
    void DrawPie(CDC& dc, CFont* pNormal, CFont* pSmall);
    void DrawDetail(CDC& dc, CFont* pNormal, CFont* pSmall);
    void DrawNet(CDC& dc, CDC& dcPaint, CFont* pNormal, CFont* pSmall);

    CRect m_RectTitle, m_RectDayTab, m_RectPie, m_RectDetail, m_RectNet;
    int m_iDayMode = 0;
    T_CapitalFlowDataPseudo m_Shown;
    CArray<T_CapitalFlowDataPseudo, const T_CapitalFlowDataPseudo&> m_aRecords;
};
