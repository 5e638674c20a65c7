// The "多空资金" view: the long-side and short-side money of its merchandise as two gradient
// columns with rounded tops, each with its percentage, over a legend. It asks for the figures
// when the merchandise changes, when it becomes active and every five minutes; a merchandise
// without figures shows "--" and no columns. UI thread.
#pragma once

#include "ioview/base/IoViewBase.h"
#include "ioview/panels/IndexSignals.h"
#include "plugquote/PluginComm.h"

namespace Gdiplus {
class Graphics;
}

class CIoViewDKMoney : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewDKMoney)
public:
    enum : UINT {
        kTimerRequest = 1002,
        kTimerRequestMs = 300000,
        kAttendMask = 2,
    };
    static constexpr const wchar_t* kXmlName = L"IoViewDKMoney";

    CIoViewDKMoney();
    ~CIoViewDKMoney() override;

    // ---- CIoViewBase ------------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    void RequestViewData() override;
    void OnVDataPluginResp(const CMmiQuotePluginBase* pResp) override;
    void OnVDataMerchKLineUpdate(CMerch*, DWORD) override {}
    void OnVDataForceUpdate() override { RequestViewData(); }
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

    // Takes the figures of a reply about the view's merchandise (others are ignored).
    void UpdateDKMoney(const CMmiRespDKMoney& Resp);
    const CMmiRespDKMoney& GetFigures() const { return m_Money; }
    // Both amounts are 0: nothing to show.
    bool HasFigures() const;

    // The layout of a client area: legend, long and short column.
    struct T_Layout {
        CRect m_rcLegend, m_rcLong, m_rcShort;
    };
    static T_Layout CalcLayout(const CRect& rcClient, int iCharHeight);
    const T_Layout& GetLayout() const { return m_Layout; }
    // A column's bar for a percentage (above 100: 100), from the column's bottom.
    static CRect BarRect(const CRect& rcColumn, float fPercent);
    // The legend's names ("多方", "空方") below the columns, for characters of cx by cy; the
    // swatches before them only when they fit left of the names.
    struct T_Legend {
        CRect m_rcLongName, m_rcShortName;
        bool m_bSwatches = false;
        CRect m_rcLongSwatch, m_rcShortSwatch;
    };
    static T_Legend CalcLegend(const T_Layout& Layout, int cx, int cy);
    // "%.2f%%" of the percentage kept within 100; "--" for a view without figures.
    CString PercentText(float fPercent) const;
    // Whether a bar of that height gets a rounded top.
    static bool HasRoundTop(int iHeight) { return iHeight > 4; }

    static void FillRoundTop(Gdiplus::Graphics& Graphics, COLORREF clr, int x, int y, int w, int h);
    static void StrokeRoundTop(Gdiplus::Graphics& Graphics, COLORREF clr, int x, int y, int w, int h);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

    void DrawBar(CDC* pDC, const CRect& rcColumn, float fPercent, const CRect& rcValue, COLORREF clrFrom, COLORREF clrTo);
    void DrawLegend(CDC* pDC, const CRect& rcLegend, COLORREF clrLong, COLORREF clrShort);

private:
    void ClearFigures();

    CMmiRespDKMoney m_Money;
    CFont m_FontNormal;
    CFont m_FontBold;
    T_Layout m_Layout;
};
