// The "大单组合" view: the big-order statistics ("大单统计") and the big-order ranking
// ("大单排行") under one tab strip. The view owns both, shows one of them, lends each a
// horizontal scroll bar of its own, hands the framework's calls to the one shown and
// keeps which tab is selected. It asks for no data itself. UI thread only.
#pragma once

#include "ctrlpack/GuiTabWnd.h"
#include "ctrlpack/XScrollBar.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/panels/IoViewTimeSaleRank.h"
#include "ioview/panels/IoViewTimeSaleStatistic.h"

class CIoViewDaDanPaiHang : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewDaDanPaiHang)
public:
    enum : int {
        kTabId = 770,
        kStatScrollId = 769,
        kRankScrollId = 768,
        kStatisticId = 771,
        kRankId = 772,
        kTabCount = 2,
        kChildTop = 24,
        kScrollHeight = 12,
    };

    CIoViewDaDanPaiHang();
    ~CIoViewDaDanPaiHang() override;

    // ---- CIoViewBase --------------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override;
    void SetChildFrameTitle() override;
    E_IoViewType GetIoViewType() override { return EIVTMerchList; }
    BOOL IsIoViewContainer() override { return TRUE; }
    CIoViewBase* GetActiveIoView() override { return GetActiveChild(); }
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }
    void RequestViewData() override {}
    void OnVDataForceUpdate() override { RequestViewData(); }
    bool UiNotifyUpdate() override { return false; }
    CMerch* GetNextMerch(CMerch* pMerch, DWORD dwPrev) override { return GetActiveChild()->GetNextMerch(pMerch, dwPrev); }
    bool GetMerchArray(CArray<CMerch*, CMerch*>& aMerchs) override { return GetActiveChild()->GetMerchArray(aMerchs); }
    void OnEscBackFrameMerch(CMerch* pMerch) override { GetActiveChild()->OnEscBackFrameMerch(pMerch); }
    CMerch* GetMerchXml() override { return GetActiveChild()->GetMerchXml(); }
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    BOOL PreTranslateMessage(MSG* pMsg) override { return CIoViewBase::PreTranslateMessage(pMsg); }

    // ---- own operations -----------------------------------------------------------------------
    // Selects a tab (ignored out of range); the same tab again shows it once more.
    void SetCurTab(int iTab);
    int GetCurTab() const { return m_TabWnd.m_hWnd ? m_TabWnd.GetCurtab() : 0; }
    void ShowActiveTab();
    CIoViewBase* GetActiveChild();

    // ---- inspection ---------------------------------------------------------------------------
    CIoViewTimeSaleStatistic& GetStatistic() { return m_Statistic; }
    CIoViewTimeSaleRank& GetRank() { return m_Rank; }
    CGuiTabWnd& GetTabWnd() { return m_TabWnd; }
    CXScrollBar& GetStatScroll() { return m_XSBStat; }
    CXScrollBar& GetRankScroll() { return m_XSBRank; }
    int GetStatMode() const { return m_iStatMode; }
    CMerch* GetOwnMerch() const { return m_pMerchXml; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnTabSelChange(NMHDR* pNotify, LRESULT* pResult);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    void ApplyTabSkin();
    void RecalcLayout();

    CIoViewTimeSaleStatistic m_Statistic;
    CIoViewTimeSaleRank m_Rank;
    CGuiTabWnd m_TabWnd;
    CXScrollBar m_XSBStat;
    CXScrollBar m_XSBRank;
    int m_iStatMode = 1;
};
