// The "国际期货" view: every contract of one futures product (searched by its product code
// through the keyboard spirit) in a virtual grid, under a one-row quote strip of the product's
// spot merchandise, a title line and the summed volume and open interest of the months.
#pragma once

#include "app/ColumnTables.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/hk/DerivativeList.h"

#include "centerhub/ReportScheme.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/SpecialCEdit.h"
#include "ctrlpack/XScrollBar.h"

#include <array>
#include <map>
#include <memory>
#include <set>

namespace Gdiplus { class Image; }
struct T_QuotePushFlag;

// The futures cell record and its cache: the derivative lists' record and cache serve as they are.
typedef T_ReportCellValue T_CellValue;
typedef CReportCellCache CCellValueCache;

// One running highlight of a changed cell.
struct T_CellFlashItem {
    CString StrLastText;
    int iTotalSteps = 0;
    int iStep = 0;
    int iRow = 0;
};

// Marks a cell for some ticks of a one-second timer after its text changed. A first value
// never counts as a change.
class CCellChangeFlash {
public:
    void SetColumnSteps(int iType, int iSteps);
    // Whether the highlight of the cell is running, after taking its current text.
    bool CheckCell(const CMerch* pMerch, int iType, const CString& StrText, int iRow, T_CellFlashItem* pOut = nullptr);
    // One tick: advances every running highlight and hands each cell still to redraw to the callback.
    template <typename Fn>
    void Step(Fn&& redraw)
    {
        std::vector<std::pair<const CMerch*, int>> done;
        for (const auto& key : m_setPending) {
            auto it = m_mapItems.find(key.first);
            T_CellFlashItem* p = nullptr;
            if (it != m_mapItems.end())
                if (auto jt = it->second.find(key.second); jt != it->second.end())
                    p = &jt->second;
            if (p && p->iStep < p->iTotalSteps) {
                ++p->iStep;
                redraw(key.second, p->iRow);
            } else {
                done.push_back(key);
            }
        }
        for (const auto& key : done)
            m_setPending.erase(key);
    }
    void ClearItems()
    {
        m_mapItems.clear();
        m_setPending.clear();
    }
    bool IsPending(const CMerch* pMerch, int iType) const { return m_setPending.count({pMerch, iType}) != 0; }

private:
    int m_bNewCellChanged = 0;
    std::map<const CMerch*, std::map<int, T_CellFlashItem>> m_mapItems;
    std::map<int, int> m_mapSteps;
    std::set<std::pair<const CMerch*, int>> m_setPending;
};

// The state of the last search.
struct T_FuturesSearch {
    CString StrCode;       // the text searched
    CString StrLastInput;  // saved to and read from XML
    CString StrMessage;    // the title line when nothing was found
    CMerch* pSpot = nullptr;
    CArray<CMerch*, CMerch*> aContracts;  // by sort number
    float fTotalVolume = 0;
    float fTotalHold = 0;
};

// Whether a futures code ends with one of the twelve month letters.
bool IsFuturesMonthCode(const CString& StrCode);

class CIoViewHKFuturesReport : public CIoViewBase, public CGridCtrlCB, public CReportSchemeNotify {
    DECLARE_DYNCREATE(CIoViewHKFuturesReport)
public:
    enum : UINT { kGridId = 4660, kEditId = 4661, kScrollVId = 10203, kScrollHId = 10204, kSpotGridId = 131590,
                  kSpotScrollId = 10206 };
    enum : UINT { kMsgInitialSearch = 0x149c, kMsgGridRClick = 0x149d, kMsgSearchButton = 0x658 };
    static constexpr UINT kTimerRefresh = 100005;
    static constexpr UINT kTimerScroll = 1006;
    static constexpr UINT kTimerFlash = 1008;
    static constexpr int kReportType = 5;
    static constexpr int kMinRows = 40;

    CIoViewHKFuturesReport();
    ~CIoViewHKFuturesReport() override;

    // ---- the view
    BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    void OnVDataGridHeaderChanged(E_ReportType eReportType) override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override { return CString(); }
    void SetChildFrameTitle() override {}
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    E_IoViewType GetIoViewType() override { return EIVTMerchList; }
    void OnEscBackFrameMerch(CMerch*) override {}
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }
    CMerch* GetMerchXml() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override { UpdateMerchCells(pMerch, nullptr); }
    void OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag* pFlags) override { UpdateMerchCells(pMerch, pFlags); }
    BOOL IsNeedRealtimePricePushNotify() override { return TRUE; }
    void OnVDataForceUpdate() override;
    void OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType eType) override;

    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    void OnFixedRowClickCB(CCellID&) override {}
    void OnFixedColumnClickCB(CCellID&) override {}
    void OnHScrollEnd() override {}
    void OnVScrollEnd() override {}
    void OnCtrlMove(CPoint) override {}
    BOOL OnCanCtrlMove() override { return FALSE; }
    void OnReportSchemeChanged(int iReportType, int) override;

    // ---- search and data
    // Lists the contracts of the product in the code edit; 1 when contracts or a spot were found.
    int SearchFutures();
    // Puts the code in the edit, sets the spot caption and searches (a keyboard-spirit pick).
    int SearchProduct(const CString& StrProduct);
    void UpdateMerchCells(CMerch* pMerch, const T_QuotePushFlag* pFlags);
    void RequestRealtimeData();
    CMerch* GetRelatedMerch(CMerch* pMerch) const;
    bool HasBasisColumn() const;

    // ---- cells
    void GetCellValue(CMerch* pMerch, int iType, T_CellValue& cell);
    void OnGridGetDispInfo(GV_ITEM& item);

    // ---- spot strip and totals
    // Caption 5 in its "总成交量/额" form (HSI) or its plain form; this view's captions only.
    void SetSpotCaption5(bool bHsi);
    void TranslateSpotCaptions();
    const CString& GetSpotCaption(int i) const { return m_aSpotColumns[size_t(i)].caption; }
    float GetTotalVolume() const;
    float GetTotalOpenInterest() const;
    bool UpdateTotalVolume();
    bool UpdateTotalOpenInterest();
    CString GetTitleText();

    // ---- access
    const T_FuturesSearch& GetSearch() const { return m_Search; }
    CGridCtrlNormalSys& GetGrid() { return m_Grid; }
    CGridCtrlNormalSys& GetSpotGrid() { return m_GridSpot; }
    CSpecialCEdit& GetEdit() { return m_Edit; }
    const CCellValueCache& GetCellCache() const { return m_Cache; }
    CCellChangeFlash& GetFlash() { return m_Flash; }
    const CRect& GetTotalsRect() const { return m_rcSpot; }
    int GetRowCapacity() const { return m_iRowCapacity; }
    int GetTotalsUpdates() const { return m_iTotalsUpdates; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnInitialSearch(WPARAM, LPARAM);
    afx_msg LRESULT OnGridRClick(WPARAM, LPARAM) { return 0; }
    afx_msg LRESULT OnScrollBarMsg(WPARAM, LPARAM);
    afx_msg LRESULT OnHotKeyRelease(WPARAM, LPARAM);
    afx_msg LRESULT OnSearchButton(WPARAM, LPARAM);
    afx_msg LRESULT OnHotKeyChosen(WPARAM, LPARAM);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    bool DrawPlainFace(CDC&, const CRect&) override { return false; }
    DECLARE_MESSAGE_MAP()

    void InitialGrids(bool bColumns);
    void LoadColumns();
    void SetupSpotGrid();
    void FillSpotRow(CMerch* pSpot, int iRow);
    void RefreshSpotRow();
    void ApplyGridFonts();
    void RecalcLayout();
    void ClearSearch();
    void ResetRows();
    void RefreshAll();
    void RequestSnapshots();
    void OpenMerch(CMerch* pMerch);
    void ShowContextMenu();
    void RebuildEditFont();
    void ReleaseHotKeyTarget();
    int ColumnType(int iCol) const;
    CMerch* RowMerch(int iDisplayRow) const;

    CGridCtrlNormalSys m_Grid;
    CXScrollBar m_ScrollV;
    CXScrollBar m_ScrollH;
    CGridCtrlNormalSys m_GridSpot;
    CXScrollBar m_ScrollSpot;
    CSpecialCEdit m_Edit;
    CFont m_FontEdit;
    CRect m_rcLabel, m_rcTitle, m_rcSpot, m_rcEdit;
    int m_iRowCapacity = 0;
    T_FuturesSearch m_Search;
    int m_iReportType = kReportType;
    CArray<T_HeadInfo, const T_HeadInfo&> m_aHeads;
    CCellChangeFlash m_Flash;
    CCellValueCache m_Cache;
    CArray<long, long> m_aSavedWidths;
    struct ImageDeleter {
        void operator()(Gdiplus::Image* p) const;
    };
    std::unique_ptr<Gdiplus::Image, ImageDeleter> m_pImageEdit;
    // The spot strip's columns, this view's own copy (a caption change stays in the view).
    std::array<T_HKFuturesColumn, kHKFuturesColumnCount> m_aSpotColumns;
    bool m_bHotKeyTarget = false;
    int m_iMarketIdXml = -1;
    CString m_StrMerchCodeXml;
    int m_iTotalsUpdates = 0;  // times the totals area was invalidated
};
