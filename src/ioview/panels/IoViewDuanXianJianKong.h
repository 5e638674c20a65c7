// The "短线监控" view: the intraday movement signals of the merchandise of the default watch
// list, as the plug-in quote service computes them (deals above five million yuan, big
// orders, fast rises and falls). The view asks for the day's signals so far, registers for
// pushed new ones and keeps the 350 latest in time order, newest at the bottom. A click on a
// row shows its merchandise in the views of the same group; a double click on the name opens
// the intraday page with it. The view has no merchandise of its own. UI thread only.
#pragma once

#include "centerhub/UserBlockManager.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XScrollBar.h"
#include "ioview/base/IoViewBase.h"
#include "plugquote/PluginComm.h"
#include "quotemodel/MerchKey.h"

#include <map>

class CIoViewDuanXianJianKong : public CIoViewBase, public CObserverUserBlock {
    DECLARE_DYNCREATE(CIoViewDuanXianJianKong)
public:
    enum : int {
        kGridId = 12345,
        kVScrollId = 10203,
        kHScrollId = 10204,
        kMsgRequestAll = 0x504,
        kTimerPush = 100005,
        kTimerPushMs = 40000,
        kTimerRequest = 1001,
        kTimerRequestMs = 5000,
        kMaxSignals = 350,
        kEnoughSignals = 100,
        kScopeMerchs = 10,
        kPushKeyType = 2,
        kColumnCount = 6,
        kCaptionColor = 0x393635,
    };

    struct T_DuanXianJianKong {
        CMerch* m_pMerch = nullptr;
        T_ShortMonitorEvent m_Event;
    };

    CIoViewDuanXianJianKong();
    ~CIoViewDuanXianJianKong() override;

    // ---- CIoViewBase --------------------------------------------------------------------------
    void OnVDataMerchChanged(int, const CString&, CMerch*) override {}
    void SetChildFrameTitle() override {}
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override { return CString(); }
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }
    void OnVDataPluginResp(const CMmiQuotePluginBase* pResp) override;
    BOOL IsPluginDataView() override { return TRUE; }
    bool UiNotifyUpdate() override { return false; }
    void OnUserBlockUpdate(int iKind) override;
    // The list's colours of the skin in force, then its rows again.
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // ---- own operations -----------------------------------------------------------------------
    void SetupHeader();
    void RecalcLayout();
    void RequestAll();
    void RegisterPush();
    void RemoveStalePush();
    void OnShortMonitorData(const CMmiRespShortMonitor& Resp);
    // The ordered insert of one signal; false when it was not kept.
    bool AddEvent(CMerch* pMerch, const T_ShortMonitorEvent& Event);
    void RebuildRows();
    void FillRow(int iRow, const T_DuanXianJianKong* pSignal);
    // The texts and colour of a signal's columns 3 to 5.
    void SignalTexts(const T_ShortMonitorEvent& Event, CString& StrSignal, CString& StrValue, CString& StrLabel,
                     COLORREF& clr);

    // ---- inspection ---------------------------------------------------------------------------
    const CList<T_DuanXianJianKong*, T_DuanXianJianKong*>& GetSignals() const { return m_aSignals; }
    const std::map<CMerchKey, int>& GetPushedSet() const { return m_mapPushed; }
    CGridCtrlNormalSys& GetGrid() { return m_Grid; }
    const CRect& GetCaptionRect() const { return m_RectCaption; }
    bool IsRequestTimerOn() const { return m_bRequestTimer; }
    static const CString& Caption(int i);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnMsgRequestAll(WPARAM, LPARAM);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()

    // The default watch list (null when there is none).
    virtual T_Block* GetWatchBlock();
    // Shows the merchandise in the views of the active page of this view's group.
    virtual void ShowInGroup(CMerch* pMerch);
    // Opens the intraday page.
    virtual void OpenTrendPage();

private:
    void FreeSignals();
    void ApplyGridColors();
    void ShowRowMenu();

    CRect m_RectCaption;
    CGridCtrlNormalSys m_Grid;
    CXScrollBar m_XSBVert;
    CXScrollBar m_XSBHorz;
    CList<T_DuanXianJianKong*, T_DuanXianJianKong*> m_aSignals{10};
    std::map<CMerchKey, int> m_mapPushed;
    bool m_bRequestTimer = false;
};
