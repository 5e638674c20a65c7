// The "券商进出" view: for one Hong Kong security, how often each broker bought and sold it
// today. Up to three groups of brokers (by deal size) stand side by side, each row a broker
// with its buy and sell counts; under the grid the day's totals of every group. A search box
// above picks the security through the keyboard spirit. The counts are asked for every 15 s
// and whenever the security changes.
//
// IoViewBrokerIO.cpp: the merchandise, requests, answers, the layout element, keys and the
// keyboard spirit; IoViewBrokerIOLayout.cpp: the windows, layout, grid and drawing.
#pragma once

#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/SpecialCEdit.h"
#include "ctrlpack/XScrollBar.h"
#include "ioview/base/IoViewBase.h"
#include "quotemodel/HkData.h"

namespace Gdiplus {
class Image;
}

class CIoViewBrokerIO : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewBrokerIO)
public:
    enum : UINT {
        kGridId = 1,
        kVertBarId = 10203,
        kHorzBarId = 10204,
        kSearchEditId = 4661,
        kMsgHotKeyChosen = 0x600,
        kMsgReleaseHotKey = 0x642,
        kMsgSearchButton = 0x658,
        kTimerRefresh = 100105,
        kTimerRefreshMs = 15000,
    };
    // Layout in pixels.
    enum {
        kSearchWidth = 200,
        kSearchHeight = 26,
        kSearchTop = 15,
        kTitleGap = 15,
        kTitleHeight = 65,
        kBarWidth = 12,
        kTotalHeight = 35,
        kNameWidth = 140,
        kCountWidth = 70,
        kGroups = 3,
        kColumns = 9,
    };
    // The totals' colours of the three groups.
    static constexpr COLORREF kTotalColors[kGroups] = {RGB(243, 96, 10), RGB(62, 187, 243), RGB(254, 122, 191)};

    struct T_DayTotal {
        float m_fBuy = 0;
        float m_fSell = 0;
    };

    CIoViewBrokerIO();
    ~CIoViewBrokerIO() override;

    // Set by a dialog hosting the view: no view menu on a right click then.
    void SetInDialog(BOOL bInDialog) { m_bInDialog = bInDialog ? TRUE : FALSE; }
    BOOL IsInDialog() const { return m_bInDialog; }

    // ---- CIoViewBase ---------------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override;
    void SetChildFrameTitle() override;
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    // The exchange's broker list and the merchandise's counts, straight to the center manager.
    void RequestViewData() override;
    BOOL GetStdMenuEnable(MSG*) override { return TRUE; }
    BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnVDataAddCompareMerch(CMerch*) override { return TRUE; }

    // ---- CIoViewListner ------------------------------------------------------------------------
    void OnVDataBrokerInOutUpdate(CMerch* pMerch) override;
    void OnVDataForceUpdate() override { RequestViewData(); }

    // ---- IUiNotifyMsg --------------------------------------------------------------------------
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // ---- layout, grid and drawing (IoViewBrokerIOLayout.cpp) ---------------------------------------
    void RecalcLayout();
    void SetGridHeader();
    void FillBrokerIO();
    void FillBrokerRow(const T_BrokerIO& Broker, int iRow, int iCol);
    // The counts last shown for the broker in that group (the broker itself when none);
    // with bStore the group keeps the broker's new counts.
    T_BrokerIO FindLastBrokerIO(int iGroup, const T_BrokerIO& Broker, BOOL bStore);
    // A day total as the total band shows it: the count cut to a whole number.
    static CString DayTotalText(float fTotal);

    // The chosen entry of the keyboard spirit (a CHotKey the view deletes); 1 when it named a
    // merchandise that is now shown.
    LRESULT OnHotKeyChosen(WPARAM wParam, LPARAM lParam);

    // ---- read access -----------------------------------------------------------------------------
    CGridCtrlSys& GetGrid() { return m_GridBrokerIO; }
    CSpecialCEdit& GetSearchEdit() { return m_EditSearch; }
    CXScrollBar& GetVertBar() { return m_XSBVert; }
    const CRect& GetSearchRect() const { return m_RectSearch; }
    const CRect& GetTitleRect() const { return m_RectTitle; }
    const CRect& GetGridRect() const { return m_RectGrid; }
    const CRect& GetTotalRect() const { return m_RectTotal; }
    const T_DayTotal& GetDayTotal(int iType) const { return m_aDayTotals[iType - 1]; }
    int GetDataRows() const { return m_iDataRows; }
    const CBrokerIOItemArray& GetBrokerIOItems() const { return m_aBrokerIOItems; }
    Gdiplus::Image* GetTitleImage() const { return m_pImageTitle; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnReleaseHotKey(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSearchButtonMsg(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSearchEditChange();
    DECLARE_MESSAGE_MAP()

    // Hands one request to the center manager (tests watch what goes out).
    virtual void SendViewRequest(CMmiCommBase& Req);
    // F1: the pane holding the view takes the page's area, or gives it back; false when
    // there is no main window or no pane.
    virtual bool ZoomPane();
    // Opens the keyboard spirit over the rectangle (client coordinates).
    virtual void OpenKeyboardSpirit(const CRect& rc) { DisplayKeyboardDlg(rc); }
    // Sizes the grid's rows to their texts (a fill with a new row count).
    virtual void AutoSizeGridRows() { m_GridBrokerIO.AutoSizeRows(); }
    // Empties the search box and opens the keyboard spirit over it.
    void OnSearchButton();

    // The picture of the skin in force for the title band.
    void LoadTitleImage();
    void CreateViewFont();
    void SetBarsFace();

    CGridCtrlSys m_GridBrokerIO;
    int m_iDataRows = 0;
    CRect m_RectGrid;
    CBrokerIOItemArray m_aBrokerIOItems;
    CXScrollBar m_XSBVert;
    CXScrollBar m_XSBHorz;
    T_DayTotal m_aDayTotals[kGroups];
    CFont m_FontView;
    CSpecialCEdit m_EditSearch;
    CRect m_RectSearch;
    CRect m_RectTitle;
    CRect m_RectTotal;
    Gdiplus::Image* m_pImageSearch = nullptr;  // owned
    Gdiplus::Image* m_pImageTitle = nullptr;   // owned
    BOOL m_bInDialog = FALSE;
    MSG m_LastZoomKey{};      // the last F1 acted on
    bool m_bClearingSearch = false;  // the box is being emptied by the view itself
};
