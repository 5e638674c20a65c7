// The K-line chart view. For now the frame needs its kind and its cloud-index entry: the
// chart itself comes with the K-line views.
#pragma once

#include "centerhub/IoViewListner.h"
#include "ioview/chart/IndexSnapshoot.h"
#include "ioview/chart/IoViewChart.h"
#include "quotemodel/MerchData.h"

#include <map>
#include <vector>

class CIoViewKLine : public CIoViewChart, public CChartRegionViewParam, public CRegionDrawNotify {
    DECLARE_DYNCREATE(CIoViewKLine)
public:
    // The regions call the view through its own parameter and draw-notify parts.
    CIoViewKLine() : CChartRegionViewParam(nullptr)
    {
        m_pView = this;
        m_pRegionViewParam = this;
        m_pRegionDrawNotify = this;
    }

    // The view attends cloud-index data of its own merchandise: its bars and the general
    // data the cloud indices are computed from.
    BOOL IsAttendCloudIndexData() override { return TRUE; }
    void GetSmartAttendArray(CSmartAttendMerchArray& aAttends) override;
    BOOL IsAttendData(CMerch* pMerch, E_DataServiceType eType) override;
    // New data of a cloud index of a merchandise it shows: the index to draw again.
    void OnVDataMerchCloudDataUpdate(CMerch* pMerch, const CString& StrFormulaName) override;
    const CString& GetLastCloudIndexName() const { return m_StrLastCloudIndex; }
    BOOL IsKindOfIoViewKLine() override { return TRUE; }

    // The K-line drawing style every K-line view shares (0 to 5; others are kept in range).
    enum { kKLineStyleFirst = 0, kKLineStyleLast = 5 };
    static int GetKLineDrawStyle() { return s_iKLineDrawStyle; }
    static void SetKLineDrawStyle(int iStyle);

private:
    CString m_StrLastCloudIndex;
    static int s_iKLineDrawStyle;

    // ---- region callbacks, tips, region menu and overlays ----
public:
    // The regions' questions and reports (the view's region parameters).
    bool GetViewRegionRect(LPRECT pRect) override;
    void OnPickChart(CChartRegion* pRegion, int x, int y, int iFlag) override;
    void OnPickNode(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode, int x, int y,
                    int iFlag) override;
    void OnRegionMenu(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode, int x,
                      int y) override;
    void OnRegionMenu2(CChartRegion* pRegion, CSelfDrawCurve* pCurve, int x, int y) override;
    void OnRegionIndexMenu(CChartRegion* pRegion, CChartCurve* pCurve, int x, int y) override;
    void OnDropCurve(CChartRegion* pSrc, CChartCurve* pCurve, CChartRegion* pDest) override;
    void OnCrossData(CChartRegion* pRegion, int iPos, CNodeData& node, float fPrice, bool bValid, bool bShow) override;
    void OnCrossNoData(const CString& StrText, bool bShow) override;
    void OnChartDBClick(CPoint pt, int iNodeIndex) override;
    void OnRegionIndexBtn(CChartRegion* pRegion, int iButton, int iCommand) override;
    void OnRegionUrl(CChartRegion* pRegion, const CString& StrUrl) override;
    void* GetRegionParentIoView() override { return &m_RegionParent; }
    bool OnCanPanLeft(CChartRegion* pRegion) override;
    bool OnCanPanRight(CChartRegion* pRegion) override;
    CString OnTime2String(int64_t iTime) override;
    CString OnFloat2String(float fValue, bool bZeroAsHyphen, bool bAddPercent) override;
    CString OnGetChartGuid(CChartRegion* pRegion) override { return GetChartGuid(pRegion); }
    bool GetTips(CPoint pt, CString& StrText, CString& StrTitle) override;
    // A press in the main region sets the share of blank space right of the point.
    void OnRegionSpliteRightSpace(CChartRegion* pRegion, int x, int y);

    // What the regions ask of the chart's data.
    bool GetCrossTimeText(CString& StrText, int64_t iTime, CPoint pt) override;
    float GetLastDayKlineRise() override;
    bool BeSysClrKLine() override;
    bool GetShowClrKLineFlag() override;
    CString GetClrKLineName() override;
    void GetLogicBlock(CString& StrText) override;
    void GetIndustryBlock(CString& StrText) override;
    void GetAreaBlock(CString& StrText) override;
    bool ApplyAxisYType(bool bMainOnly) override;
    // The price base of a curve for the current Y-axis type; 0 when there is none.
    int GetPriceBaseValue(CChartCurve* pCurve, float& fBase);
    // The reference price of the main merchandise's previous day (0 without node data).
    float GetPrevReferPrice();
    int GetAdvertiseRect(int iWidth, int iHeight, CRect* pRect) override;
    int CanShowAdvertise() override;

    // The three parts of the view the regions' owner pointer leads to.
    struct T_RegionParentIoView {
        CIoViewKLine* pView = nullptr;
        IIoViewBase* pFace = nullptr;
        IChartRegionData* pRegionData = nullptr;
    };

    // The marks' hit rectangles (client coordinates), rebuilt by every drawing of the marks.
    // shared state
    struct T_SaneNodeRect { CRect rc; int iNode = -1; };
    struct T_NoteRect { CRect rc; int iNoteId = 0; };
    struct T_KeyRect { CRect rc; CString StrKey; };
    std::vector<T_SaneNodeRect> m_aSaneNodeRects;
    std::vector<CRect> m_aWeightRects;          // one per ex-rights record, in their order
    std::vector<T_NoteRect> m_aUserNoteRects;
    std::vector<T_KeyRect> m_aLandMineRects;    // keyed "y-m-d h:m:s"
    std::vector<T_KeyRect> m_aStrategyRects;    // keyed as the strategy-signal store
    LandMineMap m_LandMines;  // shared state: the merchandise's information mines as last taken
    int m_iShowNodeNum = 150;  // shared state: bar slots across the main region
    int m_iPickSubRegion = 0;  // shared state: the sub region picked by the user
    CIndexSnapshoot m_IndexSnapshoot;  // shared state: the indicators shown per merchandise type and cycle

    // Texts of the tips (the language object's keys; exposed for the tests).
    // The ex-rights tip of a record; false when it has no value to show.
    static bool FormatWeightTip(const CWeightData& Weight, int iCurrency, CString& StrText, CString& StrTitle);
    // 0 yuan, 1 Hong Kong dollar (Hong Kong markets).
    static int GetWeightCurrency(const CMerch* pMerch);
    static CString FormatStrategySignalTip(const CString& StrName, const CGmtTime& Time, bool bBuy, float fPrice);
    // The tip of a picked node: a bar's prices, or a line's value; empty for another curve.
    CString FormatNodeTip(CChartCurve* pCurve, CNodeSequence* pNodes, const CNodeData& Node);

    // Overlays: at most three further merchandise drawn in the main region.
    enum { kMaxOverlays = 3, kOverlayCurveFlags = 0x4432, kOverlayMinBars = 300 };
    static const COLORREF s_aOverlayColors[kMaxOverlays];
    int AddCmpMerch(CMerch* pMerch, unsigned long bInteractive, unsigned long bRequest) override;
    void RemoveCmpMerch(CMerch* pMerch) override;
    void RemoveAllCmpMerch() override;
    void RequestOverlayKLine(CMerch* pMerch);
    void HandleChartRegionOverlayMerchBnt(int iId) override;
    // The number of bars asked of an overlay with M server bars per shown bar.
    int GetOverlayRequestCount(int iScale) const;
    // The colour the next overlay takes (-1 when the three are in use).
    COLORREF ChooseOverlayColor() const;
    // The overlay buttons of the main region: button index -> merchandise (market id, code).
    struct T_OverlayMerch { int iMarketId = -1; CString StrMerchCode; };
    std::map<int, T_OverlayMerch> m_mapOverlayBtns;
    void SetOverlayButtons(const std::vector<T_OverlayMerch>& aMerchs);

    // The region menu's state, kept for the command that follows.
    enum {
        kMenuKLine = 149, kMenuAxis = 770,
        kCmdAxisTypeFirst = 100,
        kCmdAxisNormal = 46055, kCmdCycleFirst = 32790, kCmdStyleFirst = 32807, kCmdWeightFirst = 34807,
        kCmdExpertFirst = 34426, kCmdExport = 32781, kCmdHistoryRecall = 46053,
        kCmdAddUserStock = 35146, kCmdDelUserStock = 35147, kCmdCopy = 63077, kCmdPaste = 63078,
        kCmdAxisDefault = 63085, kCmdIndexSnapshot = 63092,
    };
    CChartRegion* m_pMenuRegion = nullptr;
    CChartCurve* m_pMenuCurve = nullptr;
    CNodeSequence* m_pMenuValue = nullptr;
    CNodeData m_MenuNode;
    CNodeSequence* m_pExportNodes = nullptr;
    CMerch* m_pExportMerch = nullptr;
    CStringArray m_aMenuRemoveNames;
    // The region's first indicator curve, or null.
    static CChartCurve* FindFirstIndexCurve(CChartRegion* pRegion);

protected:
    // Seams of the tests: menus shown modally, the note pad, the axis question of an overlay,
    // the web comment window, and the indicator and menu builders of the other K-line parts.
    virtual UINT TrackRegionMenu(CNewMenu* pPopup, CPoint ptScreen, UINT nFlags);
    virtual void OpenNotePad(int iMode, const CGmtTime& Time);
    virtual int AskOverlayLogAxis();
    virtual void OpenCommentWeb(const CString& StrText, const CString& StrUrl);
    virtual void ShowPickNodeTip(CChartRegion* pRegion, const CString& StrText, const CString& StrTitle);
    virtual bool IsMerchInUserOptions(CMerch* pMerch);
    virtual bool IsFrameSplitLocked();
    virtual bool IsActivePageUserOnly();
    int BuildSpecialSignalMenuHook(CNewMenu* pPopup);   // wired at merge: BuildSpecialSignalMenu
    int BuildAllIndexMenuHook(CNewMenu* pPopup);        // wired at merge: BuildAllIndexMenu
    int BuildKorvaneIndexMenuHook(CNewMenu* pPopup);    // wired at merge: BuildKorvaneIndexMenu
    int GetExpertTradeTypeHook();                       // wired at merge: m_pExpertTrade's trade type
    bool GetSaneNodeTipHook(int iNode, CString& StrText);  // wired at merge: the special-indicator node tip
    bool GetStrategySignalTipHook(const CString& StrKey, CString& StrText);  // wired at merge: m_StrategyData
    void RequestWeightDataHook();                       // wired at merge: RequestWeightData
    void UpdateMainMerchKLineHook();                    // wired at merge: the K-line update of the merchandise
    void RemoveClrKLineHook();                          // wired at merge: the colour K-line taken off
    int GetKLineDrawerKindHook();                       // wired at merge: GetKLineDrawerKind

private:
    T_RegionParentIoView m_RegionParent{this, this, this};
    int RegionMenuKind(CChartRegion* pRegion);
    void ShowAxisTypeMenu(CPoint ptClient);
    void ShowAxisMenu();
    void ShowKLineMenu(CChartRegion* pRegion, int iKind, CPoint ptClient);
    T_MerchNodeUserData* MainNodeData() const;
    // ---- end region callbacks, tips, region menu and overlays ----
};
