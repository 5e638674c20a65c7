// Chart regions: regions that hold curves, draw a time axis and value axes, a cross
// cursor, curve titles and the user-drawn lines of the region.
#pragma once

#include "afx.h"
#include "plotcore/ChartCurve.h"
#include "plotcore/Drawers.h"
#include "plotcore/Region.h"

#include <climits>
#include <memory>
#include <vector>

class CChartRegion;
class CXTipWnd;
class CSelfDrawCurve;
class CSelfDrawNode;
class IIoViewBase;

// What a chart region asks of the view (default bodies do nothing).
class CChartRegionViewParam : public CRegionViewParam {
public:
    explicit CChartRegionViewParam(CWnd* pView = nullptr) : CRegionViewParam(pView) {}
    // A new node sequence for the view's curves (the caller owns it).
    virtual CNodeSequence* CreateNodes() { return new CNodeSequence(); }
    virtual void OnNodesRelease(CNodeSequence* pNodes) {}
    virtual void OnPickChart(CChartRegion* pRegion, int x, int y, int iFlag) {}
    virtual void OnPickNode(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode, int x, int y, int iFlag) {}
    virtual void OnRegionMenu(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode, int x, int y) {}
    // The context menu of a user-drawn line at a client point.
    virtual void OnRegionMenu2(CChartRegion* pRegion, CSelfDrawCurve* pCurve, int x, int y) {}
    virtual void OnRegionIndexMenu(CChartRegion* pRegion, CChartCurve* pCurve, int x, int y) {}
    virtual void OnDropCurve(CChartRegion* pSrc, CChartCurve* pCurve, CChartRegion* pDest) {}
    virtual void OnRegionCurvesNumChanged(CChartRegion* pRegion, int iNum) {}
    // The cross moved to a node (iPos) of the region (fPrice: the value at the cursor).
    virtual void OnCrossData(CChartRegion* pRegion, int iPos, CNodeData& node, float fPrice, bool bValid, bool bShow) {}
    virtual void OnCrossNoData(const CString& StrText, bool bShow) {}
    // True: the cross stays on the nodes of the time source (a point over the empty slots
    // after the last node takes the last node).
    virtual bool IsCrossOnNodesOnly() { return false; }
    virtual void OnChartDBClick(CPoint pt, int iNodeIndex) {}
    // A button of the title band was pressed (iCommand 0 an indicator's, 1 an overlay's).
    virtual void OnRegionIndexBtn(CChartRegion* pRegion, int iButton, int iCommand) {}
    virtual void OnRegionUrl(CChartRegion* pRegion, const CString& StrUrl) {}
    virtual void* GetRegionParentIoView() { return nullptr; }
    virtual bool OnCanPanLeft(CChartRegion* pRegion) { return true; }
    virtual bool OnCanPanRight(CChartRegion* pRegion) { return true; }
    virtual CString OnTime2String(int64_t iTime);
    virtual CString OnFloat2String(float fValue, bool bZeroAsHyphen, bool bAddPercent);
    // The time-axis nodes (one per shown node) and marks of a region; false: plotcore's
    // evenly spaced nodes and no marks.
    virtual bool OnCalcXAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisNode, CAxisNode&>& aNodes,
                             CArray<CAxisDivide, CAxisDivide&>& aDivides)
    {
        return false;
    }
    // The value-axis marks of a region; false: plotcore's round steps.
    virtual bool OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides) { return false; }
    virtual CString OnGetChartGuid(CChartRegion* pRegion) { return CString(); }
    virtual void OnSliderId(int iId, int iSteps) {}
    virtual bool OnGetCurveTitlePostfixString(CChartCurve* pCurve, CPoint pt, bool bHover, CString& StrPostfix) { return false; }
    virtual bool GetTips(CPoint pt, CString& StrText, CString& StrTitle) { return false; }
};

// What a chart region asks of the chart's data (default bodies). The chart views answer the
// slots they need; plotcore calls the marked ones itself.
struct T_IndexParam;
struct T_SaneIndexNode;
class CDrawingCurve;
class IChartRegionData {
public:
    virtual ~IChartRegionData() = default;

    // A region of a saved chart: id (0 the main region, n sub region n), height ratio (0:
    // not given), height in pixels, indicator, main-indicator and user-operate flags.
    struct _Region_XML {
        int iRegionId = 0;
        double fHeightRatio = 0;
        int iHeight = 0;
        CString StrIndexName;
        BYTE bMainIndex = 0;
        BYTE bUserOperate = 0;
    };

    // ---- shown data and selection ---------------------------------------------------
    // The first shown bar and first + count; 0 and 0 without bars.
    virtual void GetShowNodeRange(int* pBegin, int* pEnd) { *pBegin = *pEnd = 0; }
    virtual void SetSelectedCurve(CDrawingCurve* pCurve) {}
    virtual CDrawingCurve* GetSelectedCurve() { return nullptr; }
    // A region is about to delete one of its drawings (a curve or a drawn line): whatever
    // points to it lets go (plotcore calls it).
    virtual void OnDrawingCurveGone(CDrawingCurve* pCurve)
    {
        if (pCurve && GetSelectedCurve() == pCurve)
            SetSelectedCurve(nullptr);
    }
    virtual T_IndexParam* FindIndexParamByCurve(CChartCurve* pCurve) { return nullptr; }
    virtual void GetIndexParamCurves(T_IndexParam* pParam, CArray<CChartCurve*, CChartCurve*>& aCurves) {}
    virtual void SwapRegionIndexes(CChartRegion* pA, CChartRegion* pB) {}

    // ---- drawing ------------------------------------------------------------------------
    virtual void OnBeforeReDraw(int iReserved) {}
    virtual bool GetMerchNodeName(void* pNodeData, CString& StrName) { return false; }
    virtual bool IsLatestPriceRise() { return false; }
    virtual bool IsShowTopToolBar() { return m_bShowTopToolBar; }
    virtual void SetBeShowTopToolBar(bool b) { m_bShowTopToolBar = b; }
    virtual bool IsShowNumChanged() { return false; }
    // The view's value ranges and axis type (main region only, or every region).
    virtual void OnCalcYRange(bool bMainOnly) {}
    virtual bool ApplyAxisYType(bool bMainOnly) { return false; }
    virtual bool CalcRegionsMinMax(bool bMainOnly) { return false; }
    // The time text of the cross on the time axis (plotcore asks; false: its own text).
    virtual bool GetCrossTimeText(CString& StrText, int64_t iTime, CPoint pt) { return false; }
    // The title of an intraday chart's sub region (empty: the region's own).
    virtual CString GetSubRegionTitle() { return CString(); }
    virtual bool IsShowRiseFallMax() { return false; }
    virtual bool IsShowAvgPrice() { return false; }
    virtual bool CalcRiseFallMaxPrice(float& fHigh, float& fLow) { return false; }
    virtual int GetChartInt() { return m_iChartInt; }
    virtual void SetChartInt(int i) { m_iChartInt = i; }
    // The cursor the chart shows from now on (plotcore hands its own over); the previous one.
    virtual HCURSOR ExchangeCursor(HCURSOR hCursor)
    {
        HCURSOR h = m_hCursor;
        m_hCursor = hCursor;
        return h;
    }

    // ---- K-line specials ----------------------------------------------------------------
    virtual bool GetShowSaneIndexFlag() { return false; }
    virtual void SetShowSaneIndexFlag(bool b) {}
    virtual bool GetShowFalcorIndexFlag() { return false; }
    virtual void SetShowFalcorIndexFlag(bool b) {}
    virtual bool GetSaneIndexNode(int iIndex, T_SaneIndexNode& node) { return false; }
    virtual float GetLastDayKlineRise() { return 0; }
    virtual bool BeSysClrKLine() { return false; }
    virtual bool GetShowClrKLineFlag() { return false; }
    virtual CString GetClrKLineName() { return CString(); }
    virtual void GetLogicBlock(CString& StrText) {}
    virtual void GetIndustryBlock(CString& StrText) {}
    virtual void GetAreaBlock(CString& StrText) {}

    // ---- user actions plotcore reports --------------------------------------------------
    // The time axis was dragged by iOffset bars (positive towards older bars).
    virtual void DragMoveKLine(int iOffset) {}
    // While the time axis is dragged: pressed in the blank space right of the newest bar, the
    // drag widens or narrows that space; pressed over the bars, it moves them.
    virtual bool IsDragAxisKlineSpace() { return m_iDragAxisMode == EDAMSpace; }
    virtual bool IsDragAxisKiline() { return m_iDragAxisMode == EDAMBars; }
    // A rectangle dragged over the curves with the left button: bars iFirst..iLast (indexes of
    // the full bar list, iFirst < iLast). With Ctrl held it asks for interval statistics,
    // without it for a zoom to those bars.
    virtual void OnRectIntervalStatistics(int iFirst, int iLast) {}
    virtual void OnRectZoomOut(int iBegin, int iEnd) {}
    // A drawn-line alarm curve was added (9000), changed (9001) or is to be deleted (9002).
    virtual void OnDrawAlarmCurve(int iEnabled, CSelfDrawCurve* pCurve, int iCommand) {}
    // A user-drawn line was finished or moved.
    virtual void OnSelfDrawChanged(CChartRegion* pRegion, CSelfDrawCurve* pCurve) {}
    // A line belongs to what it was drawn on: a new one takes the chart's merchandise and
    // cycle. The lines of another merchandise or cycle stay in the region, kept and saved
    // with the chart, but are neither drawn nor hit until the chart shows theirs again.
    virtual void StampSelfDrawNode(CSelfDrawNode& node) {}
    virtual bool IsSelfDrawNodeShown(const CSelfDrawNode& node) { return true; }

    // Set when a pan was refused at the edge of the data (the view writes it); a time-axis
    // drag that meets the edge starts counting again from there.
    bool m_bEdge = false;
    // The time-axis drag under way (plotcore writes it).
    enum E_DragAxisMode { EDAMNone = 0, EDAMSpace = 1, EDAMBars = 2 };
    int m_iDragAxisMode = EDAMNone;

private:
    int m_iChartInt = 0;
    bool m_bShowTopToolBar = true;
    HCURSOR m_hCursor = nullptr;
};

// Chart region style bits (the style word the views pass: main 0x8071, sub regions 0x71,
// time axis 0x20082, corners 0x30008, separator 0x8, Y axes 0x11004 left / 0x10004).
enum E_ChartRegionFlag : uint32_t {
    ECRFShowTitle = 0x1,
    ECRFGridH = 0x10,         // grid lines at the value marks
    ECRFGridV = 0x20,         // grid lines at the time marks
    ECRFShowBorder = 0x40,
    ECRFXAxis = 0x80,         // a time axis: draws the data source's time marks
    ECRFYAxis = 0x4,          // a value axis: draws its Y-dependent owner's marks
    ECRFYAxisLeft = 0x1000,   // with ECRFYAxis: the left axis (when not split at a side)
    ECRFRightBlank = 0x4000,  // keeps a blank space right of the newest node
    ECRFMovingSelfDraw = 0x100000,  // a user-drawn line follows the mouse until a press
};

class CChartRegion : public CRegion {
public:
    CChartRegion(CChartRegionViewParam* pViewParam, void* pOwner, const CString& StrName, uint32_t uiFlags,
                 CNodeSequence* pNodes = nullptr, bool bUserOperate = false);
    ~CChartRegion() override;

    // The rectangle being dragged (client coordinates, normalised), empty when none is shown.
    CRect GetDragRect() const;
    CChartRegionViewParam* GetChartViewParam() const { return static_cast<CChartRegionViewParam*>(m_pViewParam); }
    void* GetOwner() const { return m_pOwner; }
    bool GetUserRegionOperate() const { return m_bUserOperate; }
    void SetUserRegionOperate(bool b) { m_bUserOperate = b; }
    void SetFace(IIoViewBase* pFace) { m_pFace = pFace; }
    void SetRegionData(IChartRegionData* p) { m_pRegionData = p; }
    IChartRegionData* GetRegionData() const { return m_pRegionData; }
    // Frees the curves and user-drawn lines (before the region leaves the tree).
    void Destruct();

    // ---- curves ---------------------------------------------------------------------
    CChartCurve* CreateCurve(uint32_t uiFlag);
    int GetCurveNum() const { return int(m_aCurves.size()); }
    CChartCurve* GetCurve(int i) const;
    int CurveIndex(const CChartCurve* pCurve) const;
    bool RemoveCurve(CChartCurve* pCurve);
    // The curve that owns the region's value axis, or null.
    CChartCurve* GetDependentCurve() const;

    // ---- data source and dependants ---------------------------------------------------
    // The region whose dependent curve's nodes place this region's nodes on the time axis.
    void SetDataSourceRegion(CChartRegion* pRegion) { m_pDataSource = pRegion; }
    CChartRegion* GetDataSourceRegion() const { return m_pDataSource; }
    // Axis regions that draw this region's value marks.
    void AddYDependentRegion(CChartRegion* pRegion);
    void RemoveYDependentRegion(CChartRegion* pRegion);
    // The region a Y axis draws for, or null.
    CChartRegion* GetYOwnerRegion() const { return m_pYOwner; }

    // ---- axes ---------------------------------------------------------------------------
    int GetAxisNodeCount() const { return int(m_aAxisNodes.size()); }
    const CAxisNode* GetAxisNodes() const { return m_aAxisNodes.empty() ? nullptr : m_aAxisNodes.data(); }
    const std::vector<CAxisDivide>& GetXDivides() const { return m_aXDivides; }
    const std::vector<CAxisDivide>& GetYDivides() const { return m_aYDivides; }
    // The node index under a client X (nearest node, clamped), -1 without nodes.
    int NodeIndexFromClientX(int x) const;
    // Text height of the axis font, width a value axis needs for its labels.
    int m_iAxisTextHeight = 12;
    int m_iAxisTextMaxWidth = 0;
    void SetAxisTextFont(CFont* pFont) { m_pFontAxis = pFont; }
    void SetTitleFont(CFont* pFont) { m_pFontTitle = pFont; }
    void SetTitleColor(COLORREF clr) { m_clrTitle = clr; }
    void SetAxisTextColor(COLORREF clr) { m_clrAxisText = clr; }
    void SetAxisRuleColor(COLORREF clr) { m_clrAxisRule = clr; }
    void SetGridColor(COLORREF clr) { m_clrGrid = clr; }
    void SetTitle(const CString& Str) { m_StrTitle = Str; }
    const CString& GetTitle() const { return m_StrTitle; }
    // Measures the axis text with the region's font (m_iAxisTextHeight, m_iAxisTextMaxWidth).
    void MeasureAxisText(CDC* pDC);
    // A value range the view computed (prices): while m_bRecalcRange is false a region on a
    // plain price axis takes it instead of its curves' own union. The unadjusted pair is the
    // range before the user's top and bottom were applied.
    float m_fMaxPrice = 0, m_fMinPrice = 0;
    float m_fMaxPriceRaw = 0, m_fMinPriceRaw = 0;
    bool m_bRecalcRange = true;
    // The view draws this region's grid lines and axis texts itself, from its kind-1 draw
    // notification: the region leaves its own out (the marks are still computed).
    void SetViewDrawsAxes(bool b) { m_bViewDrawsAxes = b; }
    bool IsViewDrawsAxes() const { return m_bViewDrawsAxes; }

    // ---- cross cursor ---------------------------------------------------------------------
    void ActiveCross(bool bActive);
    bool IsActiveCross() const { return m_bActiveCross; }
    // True while the time axis is dragged (the shown bars follow the mouse).
    bool IsDragAxis() const { return m_bDragAxis; }
    // Places the cross at a client point (the node under it), answering the node index.
    int SetCrossPoint(CPoint pt);
    int m_iNodeCross = -1;  // the cross node index, -1 when none
    CPoint m_ptCross{-1, -1};
    // The colour of the cross lines (CLR_INVALID: the title colour).
    void SetCrossColor(COLORREF clr) { m_clrCross = clr; }
    COLORREF GetCrossColor() const { return m_clrCross; }
    // Moves the cross by nodes (keys left/right); false when it cannot.
    bool FlyCross(int iSteps);
    // The overlay: drawing straight onto the view's window over its last picture, kept until
    // the picture is drawn again (a cross moved by a key shows at once). BeginOverlay answers
    // the window's device context, null without a view window; EndOverlay gives it back.
    enum : int { kCrossAllRegions = 2 };  // DrawCross: the vertical line through every region of the axis
    CDC* BeginOverlay(int iReserved);
    // The cross lines at client x, and at y when it lies in this region's curves, in the cross
    // colour: the vertical line in this region, or with kCrossAllRegions in every chart region
    // sharing its time axis.
    void DrawCross(CDC* pDC, int x, int y, int iFlags);
    void EndOverlay();
    // The titles show the values of the cross node (or of the newest node without cross).
    void DrawIndexValueByMouseMove(int iNodeIndex);
    int GetTitleNodeIndex() const;

    // ---- buttons, signet, skin, tip -------------------------------------------------------
    void InitIndexBtn(const CStringArray& aNames);
    void InitOverlayMerchBtn(const CStringArray& aNames);
    void CheckParticularBtnState(int iIndex, bool bChecked);
    int GetIndexBtnNum() const { return int(m_aIndexBtns.size()); }
    const CString& GetIndexBtnName(int i) const { return m_aIndexBtns[size_t(i)].StrName; }
    bool IsIndexBtnChecked(int i) const { return i >= 0 && i < GetIndexBtnNum() && m_aIndexBtns[size_t(i)].bChecked; }
    void ShowWaterSignet(bool bShow, const CString& StrText = CString());
    void SkinNotifyUpdate();
    CString m_StrTip;  // the text the tip window shows (empty: hidden)
    // The tip window over the view (made on the first tip; null without a view window).
    CXTipWnd* GetTipWnd() const { return m_pTipWnd.get(); }
    void ShowTip(CPoint pt, const CString& StrText, const CString& StrTitle);
    void HideTip();
    bool m_bSplitterDragging = false;

    // ---- user-drawn lines ------------------------------------------------------------------
    std::vector<CSelfDrawCurve*> m_aSelfDrawCurves;  // owned
    CSelfDrawCurve* AddSelfDrawCurve(CSelfDrawCurve* pCurve);
    bool RemoveSelfDrawCurve(CSelfDrawCurve* pCurve);  // deletes it
    // The XML of this region's lines, each element with the region id.
    CString GetSelfDrawXmlString(int iRegionId) const;
    // A copy of pSrc on this region, offset by (dx, dy) pixels; null on failure.
    CSelfDrawCurve* CopySelfDrawCurve(CSelfDrawCurve* pSrc, int dx = 8, int dy = 8);
    // The line follows the mouse (from ptFrom) until the next press puts it down.
    void StartMoveSelfDraw(CSelfDrawCurve* pCurve, CPoint ptFrom);
    // The user-drawn line under a client point, or null.
    CSelfDrawCurve* HitTestSelfDraw(CPoint pt, int& iHitState);
    // The line is one of the chart's shown ones (IChartRegionData::IsSelfDrawNodeShown).
    bool IsSelfDrawShown(const CSelfDrawCurve* pCurve) const;
    // The kind of line the next drag draws (-1 none) and the data interface to report to.
    static void SetSelfDrawType(int iKind, IChartRegionData* pRegionData);
    static int GetSelfDrawValue();
    static IChartRegionData* GetSelfDrawRegionData();
    // The drawing lock: while on, the kind stays chosen after each line is drawn, so the
    // next drag draws another line of that kind.
    static void SetSelfDrawLock(bool bLock);
    static bool IsSeffLock();

    // The node's place in client coordinates.
    bool NodeToClientX(int iNode, int& x) const;
    // True while the user works the tree with the mouse (an edge, a curve, a drawn line or a
    // rectangle being dragged): a redraw then waits for the release.
    bool IsMainRegionOperator();
    // The nodes that place this region's nodes on the time axis (its data source's).
    CNodeSequence* GetTimeNodes();
    // The curve whose value axis the region's values use (the dependent one, else the first).
    CChartCurve* GetAxisCurve() const;
    // The strip a newest-node redraw covers: from the slot before the newest one holding a
    // node (slots without a time are blank space) to the right edge, over the curves.
    CRect GetLastNodeStrip() override;

protected:
    bool PrepareDraw(bool bNewestOnly) override;
    void DrawLayout(CMemDCEx* pDC) override;
    void DrawCurves(CMemDCEx* pDC, const CRect& rcClip, bool bLastNodeOnly) override;
    void DrawDrawings(CMemDCEx* pDC, const CRect& rcClip) override;
    int OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    int OnMouseMove(UINT nFlags, CPoint pt) override;
    int OnLButtonDown(UINT nFlags, CPoint pt) override;
    int OnLButtonUp(UINT nFlags, CPoint pt) override;
    int OnLButtonDblClk(UINT nFlags, CPoint pt) override;
    int OnRButtonDown(UINT nFlags, CPoint pt) override;

private:
    // Tells the view's data that a drawing of the region goes.
    void DrawingGone(CDrawingCurve* pCurve);
    bool IsAxisRegion() const { return (m_uiFlags & (ECRFXAxis | ECRFYAxis)) != 0; }
    // Picks the curve under a press (OnPickNode), else tells the view of a press on the chart.
    int PickCurve(CPoint pt);
    // A value axis right of its region: split off at the right, or without the left bit.
    bool IsRightAxis() const
    {
        return m_iSplitDirection == ESDRight || (m_iSplitDirection != ESDLeft && !(m_uiFlags & ECRFYAxisLeft));
    }
    CChartRegion* TimeSource();
    // The nodes the cross may stand on: the axis slots, or only those with a node.
    int CrossNodeLimit();
    void CalcXAxis(CDC* pDC, bool bNewestOnly = false);
    bool CalcYAxis(CDC* pDC, bool bNewestOnly = false);
    void DrawGrid(CMemDCEx* pDC, const CRect& rcClip);
    void DrawTitles(CMemDCEx* pDC, const CRect& rcClip);
    // The title line's texts and colours, in order, from the region's title and curves.
    struct T_TitleRun {
        CString Str;
        COLORREF clr;
    };
    void TitleRuns(std::vector<T_TitleRun>& aRuns);
    void DrawXAxisText(CMemDCEx* pDC);
    void DrawYAxisText(CMemDCEx* pDC);
    void DrawCurveSet(CMemDCEx* pDC, const CRect& rcClip, int iBegin, int iEnd);
    COLORREF CurveColor(CChartCurve* pCurve, int iIndex) const;

    void* m_pOwner;
    bool m_bUserOperate;
    IIoViewBase* m_pFace = nullptr;
    IChartRegionData* m_pRegionData = nullptr;
    std::vector<CChartCurve*> m_aCurves;
    CChartRegion* m_pDataSource = nullptr;
    CChartRegion* m_pYOwner = nullptr;
    std::vector<CChartRegion*> m_aYDependents;
    std::vector<CAxisNode> m_aAxisNodes;
    std::vector<CAxisDivide> m_aXDivides, m_aYDivides;
    // The curve area the time axis above was laid out on, by the region itself (not the view).
    bool m_bOwnXAxis = false;
    int m_iXAxisLeft = 0, m_iXAxisWidth = 0;
    // What the value marks above were made of, by the region itself (not the view).
    struct T_YMarksKey {
        bool bAny = false;
        float fMin = 0, fMax = 0;
        int iTop = 0, iBottom = 0, iViewTop = 0, iType = 0;
        float fBase = 0;
        bool operator==(const T_YMarksKey&) const = default;
    };
    bool m_bOwnYDivides = false;
    T_YMarksKey m_YMarksKey;
    float m_fLastMin = 0, m_fLastMax = 0;
    int m_iLastNodeCount = -1;
    bool m_bActiveCross = false;
    COLORREF m_clrCross = CLR_INVALID;
    CMemDCEx m_GridStripH, m_GridStripV;  // one dotted grid line each way
    COLORREF m_clrGridStrip = CLR_INVALID, m_clrGridStripBack = CLR_INVALID;
    bool m_bViewDrawsAxes = false;
    CFont* m_pFontAxis = nullptr;
    CFont* m_pFontTitle = nullptr;
    COLORREF m_clrTitle = RGB(200, 200, 200);
    COLORREF m_clrAxisText = RGB(200, 0, 0);
    COLORREF m_clrAxisRule = RGB(128, 0, 0);
    COLORREF m_clrGrid = RGB(128, 0, 0);
    CString m_StrTitle;
    struct T_Btn {
        CString StrName;
        bool bOverlay;
        bool bChecked;
        CRect rc;  // where it was drawn last (client)
    };
    std::vector<T_Btn> m_aIndexBtns;
    // The title line of a newest-node pass, worked out for its band and drawn in that pass.
    std::vector<T_TitleRun> m_aTitleRuns;
    uint64_t m_uiTitleRunsPass = 0;
    // Where the titles drawn on the view's picture end at most (client x; large: unknown).
    int m_iTitlesRight = INT_MAX / 2;
    bool m_bWaterSignet = false;
    CString m_StrWaterSignet;
    // The user-drawn line being drawn or moved.
    CSelfDrawCurve* m_pDragSelfDraw = nullptr;
    int m_iDragHitState = 0;
    bool m_bCreatingSelfDraw = false;
    CPoint m_ptDragStart;
    // A picked curve carried to another region (OnDropCurve), the time axis dragged.
    CChartCurve* m_pDragCurve = nullptr;
    bool m_bDragCurveMoved = false;
    bool m_bDragAxis = false;
    int m_iDragAxisNodes = 0;  // bars already reported
    // A zoom or statistics rectangle: armed by a press on the curves, shown once dragged.
    IChartRegionData* DragAxisData();
    bool m_bRectArmed = false, m_bRectShown = false, m_bRectCtrl = false;
    CPoint m_ptRectStart, m_ptRectEnd;
    std::unique_ptr<CXTipWnd> m_pTipWnd;
    std::unique_ptr<CClientDC> m_pOverlayDC;
};
