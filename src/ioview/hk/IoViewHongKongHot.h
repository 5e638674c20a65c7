// The "综合排行" board: nine small ranking grids (rise, five-minute rise, order imbalance both
// ways, fall, five-minute fall, amplitude, volume ratio, turnover) of one market selection, in
// a three-by-three layout over a tab strip of market selections; re-ranked every 30 s, the
// listed merchandise followed live.
#pragma once

#include "ioview/base/IoViewBase.h"

#include "centerhub/ReportScheme.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/GuiTabWnd.h"

#include <map>
#include <memory>
#include <vector>

// Pointers to these two types are all the declarations below need, so their full definitions are
// not required here.
class CMmiCommBase;
struct T_QuotePushFlag;

// One entry of the market tab strip: its name and the market string it ranks.
struct T_HotMarketTab {
    const wchar_t* name;
    const wchar_t* markets;
};
// The position in this table is the tab number that SelectTab takes, 0 to 10, so moving an entry
// changes which market selection a given number ranks.
extern const T_HotMarketTab kHongKongHotTabs[11];

// The view is also the tab strip's callback: a click arrives in OnLButtonDown2, ranking answers in
// the two OnVDataReport overrides, live prices in UpdateMerch. One _GridUnit per ranking holds its
// grid, its request settings and the merchandise it lists, while the view keeps the requests still
// waiting for an answer.
class CIoViewHongKongHot : public CIoViewBase, public CGuiTabWndCB {
    DECLARE_DYNCREATE(CIoViewHongKongHot)
public:
    enum : UINT { kTabId = 39321, kFirstGridId = 4660, kLastGridId = 4760 };
    static constexpr UINT kTimerRefresh = 1024;
    static constexpr int kDefaultGrids = 3;
    // In minutes: 0.5 of 60 s makes the 30 s between two rankings, which GetTimerPeriodMs has to
    // give in milliseconds.
    static constexpr float kDefaultPeriod = 0.5f;

    // One ranking grid.
    class _GridUnit {
    public:
        void Init(const CString& StrTitle, int iSortField, bool bDescending, const int* pTypes, int iTypes);
        void SetMarkets(const CString& StrMarkets) { m_StrMarkets = StrMarkets; }
        void SetMerchs(const CArray<CMerch*, CMerch*>& aMerchs);
        void SetRect(int l, int t, int r, int b);
        // A new request for the unit's ranking; the caller deletes it.
        CMmiCommBase* CreateRequest() const;

        CGridCtrlSys& Grid() { return m_Grid; }
        const CArray<int, int>& Types() const { return m_aTypes; }
        const CString& Title() const { return m_StrTitle; }
        int Count() const { return m_iCount; }
        int SortField() const { return m_iSortField; }
        bool Descending() const { return m_bDescending; }
        // A unit whose grid window does not exist yet reports 0, so 0 must not be used as the id
        // of a real grid.
        UINT CtrlId() const { return m_Grid.GetSafeHwnd() ? UINT(m_Grid.GetDlgCtrlID()) : 0; }
        // Asks the map instead of walking the ranked array, as the question comes up for live
        // prices; count also leaves the map unchanged, where operator[] would add an entry.
        bool HasMerch(CMerch* p) const { return m_mapMerchs.count(p) != 0; }
        const CArray<CMerch*, CMerch*>& Merchs() const { return m_aMerchs; }
        const CString& Markets() const { return m_StrMarkets; }
        const CRect& Rect() const { return m_rc; }

    private:
        CString m_StrTitle;
        int m_iSortField = 73;
        bool m_bDescending = true;
        int m_iCount = 10;
        CArray<int, int> m_aTypes;
        CRect m_rc;
        // A window object cannot be copied, so neither can the unit. The view therefore holds its
        // units through unique_ptr and hands out references.
        CGridCtrlSys m_Grid;
        // HasMerch reads this map and Merchs the array below. Both have to describe the same
        // ranking, so SetMerchs must replace them together.
        std::map<CMerch*, int> m_mapMerchs;
        CArray<CMerch*, CMerch*> m_aMerchs;
        CString m_StrMarkets = L"2002";
    };

    CIoViewHongKongHot();
    ~CIoViewHongKongHot() override;

    // ---- the view
    void OnVDataMerchChanged(int, const CString&, CMerch*) override {}
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override { return CString(); }
    void SetChildFrameTitle() override;
    void DoInitNoXml() override;
    E_IoViewType GetIoViewType() override { return EIVTMerchList; }
    CMerch* GetNextMerch(CMerch* pMerch, DWORD dwPrev) override;
    bool GetMerchArray(CArray<CMerch*, CMerch*>& aMerchs) override;
    void RequestViewData() override;
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    bool DrawPlainFace(CDC&, const CRect&) override { return false; }

    using CIoViewBase::OnVDataReportUpdate;
    using CIoViewBase::OnVDataReportNoSignleMarketUpdate;
    // Overriding one overload hides the base class's others of the same name; the using
    // declarations above keep those callable.
    void OnVDataReportUpdate(int iCommunicationId, int iMarketId, E_MerchReportField eField, DWORD bDescSort, long lStart,
                             long lCount, const CMerchPtrArray& aMerchs) override;
    // The form of the answer for a ranking over several markets: it brings a map of markets in
    // place of the single market id.
    void OnVDataReportNoSignleMarketUpdate(int iCommunicationId, const std::map<long, long>& mapMarkets,
                                           E_MerchReportField eField, DWORD bDescSort, long lStart, long lCount,
                                           const CMerchPtrArray& aMerchs) override;
    // A plain price update has no push flags, so UpdateMerch and what it calls must accept a null
    // pFlags.
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override { UpdateMerch(pMerch, nullptr); }
    void OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag* pFlags) override { UpdateMerch(pMerch, pFlags); }
    BOOL IsNeedRealtimePricePushNotify() override { return TRUE; }
    void OnVDataForceUpdate() override { RequestViewData(); }
    // Any request id is accepted here, which leaves it to the pending map in OnReportData to tell
    // a current answer from an outdated one.
    BOOL IsAttendCommReqId(int) override { return TRUE; }

    // ---- tab strip
    DWORD OnLButtonDown2(CPoint point, long iTab) override;
    DWORD BlindLButtonBeforeRButtonDown(long) override { return 0; }

    // ---- the board
    // Takes one ranking answer; answers to requests no longer pending change nothing.
    void OnReportData(int iCommunicationId, const CArray<CMerch*, CMerch*>& aMerchs);
    // Selects tab i (0..10) as a click on it would.
    void SelectTab(int iTab);
    void UpdateGridRows(_GridUnit& unit, bool bAll, CMerch* pMerch, const T_QuotePushFlag* pFlags);

    int GetUnitCount() const { return int(m_aUnits.size()); }
    // There is no range check: i must lie between 0 and GetUnitCount() - 1, and the units must
    // have been set up already.
    _GridUnit& GetUnit(int i) { return *m_aUnits[size_t(i)]; }
    _GridUnit* FindGridUnit(UINT nCtrlId);
    int GetHorGrids() const { return m_iHorGrids; }
    int GetVerGrids() const { return m_iVerGrids; }
    float GetPeriodUpdate() const { return m_fPeriodUpdate; }
    bool GetShowTab() const { return m_bShowTab; }
    const CString& GetCurrentMarkets() const { return m_StrMarkets; }
    size_t GetPendingCount() const { return m_mapPending.size(); }
    const std::map<int, _GridUnit*>& GetPending() const { return m_mapPending; }
    bool IsAttended(CMerch* p) const { return m_mapAttended.count(p) != 0; }
    int GetRealtimeRequests() const { return m_iRealtimeRequests; }
    int GetAttendMerchCount() const { return int(m_aSmartAttendMerchs.GetSize()); }
    CGuiTabWnd& GetTabWnd() { return m_TabWnd; }
    UINT GetTimerPeriodMs() const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()

    void InitGridUnits();
    void CreateGrids();
    void RecalcLayout();
    void InitTabs();
    void SetTabColors();
    void Initialise();
    void RequestRealtimeData();
    void UpdateMerch(CMerch* pMerch, const T_QuotePushFlag* pFlags);
    void ApplyGridFaces(_GridUnit& unit, bool bFonts, bool bColours);
    void FillNameCell(CGridCellBase* pCell, CMerch* pMerch);

    std::vector<std::unique_ptr<_GridUnit>> m_aUnits;
    int m_iHorGrids = kDefaultGrids;
    int m_iVerGrids = kDefaultGrids;
    float m_fPeriodUpdate = kDefaultPeriod;
    bool m_bShowTab = true;
    // Keyed by the request's communication id. The unit pointers are borrowed from m_aUnits, so an
    // entry must be gone before its unit is destroyed or replaced.
    std::map<int, _GridUnit*> m_mapPending;
    std::map<CMerch*, int> m_mapAttended;
    // 0 stands for no active grid, the same value CtrlId gives for a unit without a window.
    UINT m_nActiveGridId = 0;
    CString m_StrMarkets = L"1001";
    CGuiTabWnd m_TabWnd;
    int m_iRealtimeRequests = 0;
    int m_iMarketIdXml = -1;
    CString m_StrMerchCodeXml;
};
