// The options T-quote view ("香港期权"): for one option product and expiry month, one grid
// line per strike with the call's columns on the left, the strike in the middle and the
// put's columns mirrored on the right. Above the grid sit the mode box (standard or
// analysis columns), the code box with its month spin, a three-row grid of the spot
// underlying and the month's future, and the four command buttons.
//
// The class is spread over files by concern: IoViewOptionsReport.cpp (lifecycle, XML,
// framework calls), ...Layout.cpp (placement, header grids, skin), ...Chain.cpp (the
// chain, requests, updates, pain data), ...Cells.cpp (columns and cell texts), ...Wnd.cpp
// (window, drawing, grid events), ...Analysis.cpp (analysis values), ...Export.cpp (data
// export) and ...Input.cpp (code input and commands).
#pragma once

#include "ioview/base/IoViewBase.h"

#include "centerhub/ReportScheme.h"
#include "centerhub/ViewDataListner.h"
#include "ctrlpack/ComboBoxCheck.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/NewSpinButtonCtrl.h"
#include "ctrlpack/SpecialCEdit.h"
#include "ctrlpack/XScrollBar.h"

#include <map>
#include <memory>

class CMerch;
class CButtonSTMain;
class CCsvTextWriter;
class CMmiCommBase;
class COptionPriceModel;
struct T_OptionProduct;
namespace Gdiplus { class Image; }

// One strike of a chain: the call and put contracts of that strike (either may be null).
struct T_OptionLine {
    float fStrike = 0.0f;
    CMerch* pMerchCall = nullptr;
    CMerch* pMerchPut = nullptr;
};

// The chain of one option product and expiry month. The merchandise pointers are borrowed
// from the merchandise manager.
struct T_OptionChain {
    T_OptionChain() { Clear(); }
    void Clear();

    CString m_StrInput;        // the code as typed or persisted ("lastInput")
    CString m_StrInputUsed;    // the input of the last build whose code parsed
    CString m_StrProductCode;  // 3 or 4 letters
    CString m_StrTitle;        // the future's (else the spot's) name, or the error text
    CString m_StrMonth;        // yyyymm of the chain's expiry, empty when none
    int32_t m_iMultiplier = 0;
    CMerch* m_pMerchSpot = nullptr;
    CMerch* m_pMerchFuture = nullptr;
    CArray<T_OptionLine, const T_OptionLine&> m_aLines;  // strikes ascending
};

// A typed code taken apart: product code, weekly suffix ("W" and two digits), futures month
// letter and year digit (0 when absent).
struct T_OptionCodeParts {
    CString m_StrProductCode;
    CString m_StrWeekly;
    wchar_t m_cMonth = 0;
    wchar_t m_cYear = 0;
    void Clear()
    {
        m_StrProductCode.Empty();
        m_StrWeekly.Empty();
        m_cMonth = 0;
        m_cYear = 0;
    }
};

// The last content of every cell shown: line index -> column type -> grid item.
using T_OptionCellCache = std::map<int, std::map<int, GV_ITEM>>;

class CIoViewOptionsReport : public CIoViewBase,
                             public CViewDataListner,
                             public CGridCtrlCB,
                             public CReportSchemeNotify {
    DECLARE_DYNCREATE(CIoViewOptionsReport)
public:
    using T_OptionLine = ::T_OptionLine;
    using T_OptionChain = ::T_OptionChain;

    enum : UINT {
        kGridId = 4660, kEditCodeId = 4661, kComboModeId = 4662, kSpinMonthId = 4663,
        kBtnOptListId = 4664, kBtnOptStrategyId = 4665, kBtnPainMapId = 4672, kBtnExportId = 4673,
        kScrollUnderlyingId = 10206, kGridUnderlyingId = 0x20206, kScrollVId = 10203, kScrollHId = 10204,
    };
    enum : UINT { kMsgFirstLoad = 0x149C, kMsgGridMenu = 0x149D, kMsgSearchButton = 0x658, kMsgHotKey = 0x600,
                  kMsgKeyboardResult = 0x642, kMsgScrollBar = 0x700 };
    static constexpr UINT kTimerVisiblePrices = 100005;  // every 120 s
    static constexpr UINT kTimerSpotKLine = 100007;      // every 5 s
    static constexpr UINT kTimerScroll = 1006;           // 50 ms after the last scroll
    enum { kFixedRows = 2, kStrikeType = 45, kPutOffset = 1000, kReportHeaderType = 12, kMenuId = 756 };
    enum { kModeStandard = 0, kModeAnalysis = 1 };
    enum { kSummaryColumns = 11 };

    // One entry of the summary header table (the underlying grid's header row).
    struct T_SummaryHead {
        CString m_StrCaption;
        int m_iType;
        int m_iWidth;
        int m_iFormat;
    };
    // The table: captions translated at start and on a language change.
    static T_SummaryHead* GetSummaryHeads();

    CIoViewOptionsReport();
    ~CIoViewOptionsReport() override;

    // ---- framework (IoViewOptionsReport.cpp)
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    void OnVDataGridHeaderChanged(E_ReportType eReportType) override;
    BOOL OnVDataAddCompareMerch(CMerch*) override { return FALSE; }
    void OnVDataRemoveCompareMerch(CMerch*) override {}
    void OnVDataClearCompareMerchs() override {}
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override { return CString(); }
    void SetChildFrameTitle() override {}
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    CMerch* GetNextMerch(CMerch* pMerch, DWORD dwPrev) override;
    E_IoViewType GetIoViewType() override { return EIVTMerchList; }
    void OnEscBackFrameMerch(CMerch*) override {}
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }
    void LockRedraw() override;
    void UnLockRedraw() override;
    int OnContainer_ShowLayout(BOOL bShow) override;
    void SetShortShow(BOOL bShort) override;

    void OnVDataForceUpdate() override;
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void OnVDataMarketSnapshotUpdate(int) override {}
    void OnVDataPublicFileUpdate(CMerch*, E_PublicFileType) override {}
    void OnVDataRealtimeLevel2Update(CMerch*) override {}
    void OnVDataRealtimeTickUpdate(CMerch*) override {}
    void OnVDataMerchKLineUpdate(CMerch*, DWORD) override {}
    void OnVDataMerchTimeSalesUpdate(CMerch*, DWORD) override {}
    void OnVDataRelativeMerchsUpdate() override {}

    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // CViewDataListner: the grouped answer of a realtime-price request.
    void OnRealtimePriceGroup(CMerch* pFirst, int iCommunicationId, const CArray<CMerch*, CMerch*>& aMerchs) override;
    // CReportSchemeNotify
    void OnReportSchemeChanged(int iReportType, int iReserved) override;
    // CGridCtrlCB
    void OnFixedRowClickCB(CCellID&) override {}
    void OnFixedColumnClickCB(CCellID&) override {}
    void OnHScrollEnd() override {}
    void OnVScrollEnd() override {}
    void OnCtrlMove(CPoint) override {}
    BOOL OnCanCtrlMove() override { return FALSE; }

    // The cell cache: true when the cell is new or its text, text colour, back colour or
    // format changed.
    bool UpdateCell(int iLine, int iType, const GV_ITEM& item);
    const GV_ITEM* FindCell(int iLine, int iType) const;
    void ClearCells() { m_CellCache.clear(); }

    // ---- layout and header grids (IoViewOptionsReportLayout.cpp)
    void InitGridHeaders(bool bReset);
    void UpdateGridColumns();
    void ResetGridRows();
    void AdjustColumnWidths();
    // The grid cuts a right-aligned figure that does not fit on its left, so a sign would go
    // first: a column widens to the widest figure it shows (it never narrows for a figure).
    void WidenColumnsToFigures();
    // Spare room right of the last column goes to the columns, evenly (the odd pixels to the
    // strike in the middle), so the grid fills its window; a narrower window keeps them.
    void ShareOutSpareWidth();
    // 期权策略 works on the chain on show: it is enabled only while the chain has lines.
    void UpdateChainButtons();
    bool WidenColumnFor(CDC& dc, int iCol, const CString& StrText);
    void RecalcLayout();
    void CalcFontScale(float& fWidthScale, float& fHeightScale);

    // ---- the chain, requests and updates (IoViewOptionsReportChain.cpp)
    // Builds the chain of a code: 1 when a chain or an underlying was found, else 0 with the
    // reason as title. Changes nothing else of the view.
    int BuildOptionChain(const CString& StrInput, T_OptionChain& chain);
    // The center manager's record of a product (case-sensitive code): 1 when found.
    int FindOptionUnderlying(const CString& StrProductCode, T_OptionProduct& out);
    // yyyymmdd of the first line's call (else put); 0 when none.
    int GetChainExpiryDate();
    // The maximum-pain JSON (texts in GBK); empty without lines.
    CStringA GetPainMapJson();
    void RequestChainRealtimePrices(bool bAll);
    void RequestVisibleRealtimePrices();
    void RequestSpotKLine();
    void DoRequest(CMmiCommBase& req, bool bForce);
    void OnRequestTimer() { RequestVisibleRealtimePrices(); }
    const CArray<T_OptionLine, const T_OptionLine&>& GetOptionLines() const { return m_OptionChain.m_aLines; }
    void GetVisibleOptionLines(CArray<T_OptionLine, const T_OptionLine&>& aLines);
    void GetChainMerchs(CArray<CMerch*, CMerch*>& aMerchs);
    void GetVisibleChainMerchs(CArray<CMerch*, CMerch*>& aMerchs);
    float SumCallVolume();
    float SumPutVolume();
    void ClearOptionChain();
    // Recomputes the largest open interest and volume marks over all lines.
    void UpdateMaxMarks();
    // The strike cells anew (the at-the-money mark follows the underlying's price).
    void RefreshStrikeColumn();

    // ---- columns and cell texts (IoViewOptionsReportCells.cpp)
    void BuildHeadInfoList();
    // The grid's columns from the scheme's list in a mode: the call columns (the other mode's
    // removed), the strike, then the put columns (types + 1000) mirrored, the quote group first.
    static void ArrangeOptionColumns(const CArray<T_HeadInfo, const T_HeadInfo&>& aScheme, int iMode,
                                     CArray<T_HeadInfo, const T_HeadInfo&>& aOut);
    void GetOptionCellItem(const T_OptionLine& line, int iType, GV_ITEM& item);
    void OnGridGetDispInfo(GV_ITEM& item);
    void UpdateSpotRow();
    void UpdateFutureRow();
    void UpdateUnderlyingRow(CMerch* pMerch, int iRow);
    static void RefreshSummaryHeadTexts();
    void SetVolumeHeadText(int iColumn, bool bWithAmount);
    int GetOptionLineCount() const { return int(m_OptionChain.m_aLines.GetSize()); }
    int FindColumnByType(int iType) const;

    // ---- window, drawing and grid events (IoViewOptionsReportWnd.cpp)
    void RedrawAll();
    void ApplyButtonColors();
    void LoadSearchImage();
    void ScrollToAtTheMoney();
    void ShowInLinkedViews(CMerch* pUnderlying, CMerch* pContract);
    // The texts of the bottom strip: "认购总数: n    认购/认沽比率 r" and the put one.
    static void FormatVolumeTotals(float fCalls, float fPuts, CString& StrLeft, CString& StrRight);
    // The contract of a grid cell (the strike column counts as the call side); null when
    // the row is not a line.
    CMerch* GetCellContract(int iRow, int iCol, int* pLine = nullptr) const;
    void SelectMode(int iMode);

    // ==== analysis values (IoViewOptionsReportAnalysis.cpp) ==================================
    // Underlying price kind: 0 last, 1 bid-1, 2 ask-1.
    float GetUnderlyingPrice(const T_OptionChain& chain, int iKind);
    bool FindNearestStrikeLine(const T_OptionChain& chain, float& fStrike, int& iIndex);
    bool FindAtTheMoneyLine(float& fStrike, int& iIndex);
    // False (value 0) without an underlying price: the cell then shows nothing.
    bool GetIntrinsicValue(bool bCall, float fStrike, float& fValue);
    // Last less intrinsic value; the value is left as it was without the contract's or the
    // spot's price record, an untraded contract or an underlying price. Always true.
    bool GetTimeValue(CMerch* pMerch, bool bCall, float fStrike, float& fValue);
    float GetHistoricalVolatility();
    bool IsStockUnderlying(CMerch* pMerch);
    void CreatePriceModel(std::shared_ptr<COptionPriceModel>& pModel, float fSpot, float fStrike, int iExpiry,
                          bool bCall, bool bStock);
    float GetGreek(int iType, float fSpot, float fStrike, int iExpiry, bool bStock);
    // Decimal; 0 (an empty cell) for a price outside what volatilities up to 500 % give.
    float CalcImpliedVolatility(float fSpot, float fStrike, float fOptionPrice, int iExpiry, bool bCall, bool bStock);
    float CalcTheoreticalPrice(float fSpot, float fStrike, int iExpiry, bool bCall, bool bStock);
    // ==== end of analysis values =============================================================

    // ==== data export, code input and commands (IoViewOptionsReportExport.cpp, ...Input.cpp)
    static wchar_t MonthToFuturesLetter(int iMonth);
    static int FuturesLetterToMonth(wchar_t c);
    static bool DigitCharValue(wchar_t c, int& iValue);
    // 1 call, 2 put, 0 neither, from a security kind text (6/22 call, 7/23 put).
    static int ParseCallPutKind(const CString& StrKind);
    void NormalizeInputCode(CString& StrText);
    static void ParseOptionCode(const CString& StrText, T_OptionCodeParts& parts);
    bool ApplyInputCode();
    void ExportChainData();
    // The market's current year and month (the server's clock; the machine's without one).
    void GetInputMonthNow(int& iYear, int& iMonth);
    // The code in the edit box (its tip text while the box has no window).
    CString GetInputCodeText() const;
    void SetInputCodeText(const CString& StrCode);
    // A chosen code: into the edit box, the volume caption, applied; on success the selected
    // line goes to the linked views.
    bool ApplyChosenCode(const CString& StrCode);
    // Enter in the code box applies the code typed there (completed first); TRUE when taken.
    // Called first by PreTranslateMessage.
    BOOL HandleCodeEditKey(const MSG* pMsg);
    // Export: the base name "code(yyyymm)", the title line's text and the proposed file name.
    CString GetExportBaseName() const;
    CString GetExportTitle() const;
    static CString MakeExportFileName(const CString& StrBase, const CTime& Time);
    // Every row of the grid (fixed rows too) as one line of quoted, tab-separated fields.
    static void AddExportGridLines(CGridCtrl& Grid, CCsvTextWriter& Writer);
    // The export branch of OnRealtimePriceGroup: true when the reply was the export's (the
    // cells are then refreshed, the file written and the button enabled again).
    bool OnExportReply(int iCommunicationId);
    // The export stops waiting for its prices after kExportWaitMs and writes what it has.
    void OnExportWaitTimeout();
    static constexpr UINT kTimerExportWait = 1008;
    static constexpr UINT kExportWaitMs = 5000;
    void FinishExportWait();
    void RefreshExportCells();
    void SetExportButtonEnabled(bool bEnable);
    // ==== end of data export, code input and commands ========================================

    // ---- for tests and the strategy and pain pages
    T_OptionChain& GetOptionChain() { return m_OptionChain; }
    const CArray<T_HeadInfo, const T_HeadInfo&>& GetHeadInfo() const { return m_aHeadInfo; }
    int GetFixedColumnCount() const { return m_iFixedColumns; }
    int GetShowMode() const { return m_iShowMode; }
    CGridCtrlNormalSys& GetGrid() { return m_GridCtrl; }
    CGridCtrlNormalSys& GetGridUnderlying() { return m_GridUnderlying; }
    CSpecialCEdit& GetEditCode() { return m_EditCode; }
    CComboBoxCheck& GetComboMode() { return m_ComboMode; }
    CButtonSTMain* GetButton(UINT nId) const;
    const T_OptionCellCache& GetCellCache() const { return m_CellCache; }
    struct T_MaxMark {
        int32_t row = -1;
        int32_t col = -1;
    };
    const T_MaxMark* GetMaxMarks() const { return m_aMaxMark; }
    const CRect& GetRectBottom() const { return m_RectBottom; }
    const CRect& GetRectGrid() const { return m_RectGrid; }
    const CRect& GetRectUnderlying() const { return m_RectUnderlying; }
    bool IsPendingSpotRefresh() const { return m_bPendingSpotRefresh != 0; }
    int GetExportReqId() const { return m_iExportReqId; }
    bool IsExportPending() const { return m_bExportPending != 0; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnContextMenu(CWnd*, CPoint) {}
    afx_msg void OnHScroll(UINT, UINT, CScrollBar*) {}
    afx_msg LRESULT OnFirstLoad(WPARAM, LPARAM);
    afx_msg LRESULT OnGridMenu(WPARAM, LPARAM);
    afx_msg LRESULT OnScrollBarNotify(WPARAM, LPARAM);
    afx_msg LRESULT OnHotKeyMerch(WPARAM, LPARAM);
    afx_msg LRESULT OnKeyboardDlgResult(WPARAM, LPARAM);
    afx_msg LRESULT OnSearchButton(WPARAM, LPARAM);
    afx_msg void OnModeChanged();
    afx_msg void OnBtnOptionList();
    afx_msg void OnBtnOptionStrategy();
    afx_msg void OnBtnPainMap();
    afx_msg void OnBtnExport();
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    bool DrawPlainFace(CDC&, const CRect&) override { return false; }
    DECLARE_MESSAGE_MAP()

public:
    // Grid notifications (public for tests that drive the grid without a screen).
    void OnGridRClick();
    void OnGridDblClick(int iRow, int iCol);
    void OnGridItemChanged(int iRow, int iCol);
    // UDN_DELTAPOS of the month spin (Input.cpp).
    LRESULT OnMonthSpin(int iDelta);

protected:
    CGridCtrlNormalSys m_GridCtrl;
    CXScrollBar m_XSBVert;
    CXScrollBar m_XSBHorz;
    CGridCtrlNormalSys m_GridUnderlying;
    CXScrollBar m_XSBUnderlying;
    CSpecialCEdit m_EditCode;
    CNewSpinButtonCtrl m_SpinMonth;
    CComboBoxCheck m_ComboMode;
    CButtonSTMain* m_pBtnOptList = nullptr;
    CButtonSTMain* m_pBtnOptStrategy = nullptr;
    CButtonSTMain* m_pBtnPainMap = nullptr;
    CButtonSTMain* m_pBtnExport = nullptr;
    CFont m_Font;
    CRect m_RectCombo, m_RectEdit, m_RectSpin, m_RectTitle, m_RectInfo, m_RectBottom, m_RectUnderlying, m_RectGrid,
        m_RectBtnList, m_RectBtnStrategy, m_RectBtnPainMap, m_RectBtnExport;
    int32_t m_iGridHeight = 0;
    T_OptionChain m_OptionChain;
    int32_t m_iShowMode = kModeStandard;
    CArray<T_HeadInfo, const T_HeadInfo&> m_aHeadInfo;
    int32_t m_iFixedColumns = 0;  // what the report scheme gives
    int32_t m_iReportHeaderType = kReportHeaderType;
    T_OptionCellCache m_CellCache;
    // The spot's volatility with the day closes it came from (the last 61 at most): a chain in
    // analysis mode asks it for every cell, and it changes only with those closes.
    struct T_VolatilityMemo {
        float aCloses[61] = {};
        int32_t iCount = -1;
        float fValue = 0.0f;
    };
    T_VolatilityMemo m_VolatilityMemo;
    // The last price model made and what it was made of: a contract's cells ask their values
    // one after another of the same model.
    struct T_ModelMemo {
        std::shared_ptr<COptionPriceModel> pModel;
        float fSpot = 0, fStrike = 0, fRate = 0, fSigma = 0;
        int32_t iExpiry = 0;
        int64_t iNow = 0;
        bool bCall = false, bStock = false;
    };
    T_ModelMemo m_ModelMemo;
    T_MaxMark m_aMaxMark[4];  // call OI, put OI, call volume, put volume
    Gdiplus::Image* m_pImageSearch = nullptr;
    uint8_t m_bPendingSpotRefresh = 0;
    int32_t m_iExportReqId = -1;
    int32_t m_bExportPending = 0;
    bool m_bRedrawLocked = false;
};
