// The K-line chart view. For now the frame needs its kind and its cloud-index entry: the
// chart itself comes with the K-line views.
#pragma once

#include "centerhub/IoViewListner.h"
#include "indicalc/FormulaLib.h"
#include "indicalc/SpecialIndex.h"
#include "ioview/chart/IndexSnapshoot.h"
#include "ioview/chart/IoViewChart.h"

#include <memory>
#include <vector>

class CChartDrawer;
class CNewMenu;

class CIoViewKLine : public CIoViewChart {
    DECLARE_DYNCREATE(CIoViewKLine)
public:
    CIoViewKLine() = default;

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

    // ---- indicators ----
public:
    enum : UINT {
        kCmdAddSubRegion = 32782,
        kCmdDelSubRegion = 32783,
        kCmdDelSelectedIndex = 32784,
        kCmdClearRegionIndex = 32815,
        kCmdOverlayIndex = 32819,
        kCmdIndexMenuFirst = 34201,  // the indicator-name menu: 34201 + list position
        kCmdIndexMenuLast = 34401,
        kCmdSpecialFirst = 34402,
        kCmdStelmar = 34404,
        kCmdFalcor = 34405,
        kCmdSpecialLast = 34425,
        kCmdKorvaneFirst = 57000,
        kCmdKorvaneLast = 57100,
        kCmdChooseColorKLine = 35103,
        kCmdChooseTradeFormula = 35104,
    };
    static constexpr const wchar_t* kStelmarName = L"Stelmar指标";
    static constexpr const wchar_t* kFalcorName = L"Falcor";
    static constexpr const wchar_t* kKorvaneGroup = L"Korvane特色指标";
    static constexpr const wchar_t* kSeparatorName = L"Seperator";

    // Placing, finding and removing indicators (IoViewKLineIndex.cpp).
    using CIoViewChart::CheckIndexExist;  // exact, the main record only
    void AddSubRegionByName(const CString& StrName, unsigned long a, unsigned long b, unsigned long c, int d);
    void DelSubRegionByName(const CString& StrName, bool bRedraw);
    void AddIndexToMainRegion(const CString& StrName);
    void DelMainRegionByName(const CString& StrName) override;
    void RemoveIndexByName(const CString& StrName);
    void ClearSelectedRegionIndex();
    void RemoveRegionIndexes(CChartRegion* pRegion, bool bClearExpert, bool bAll);
    void ChangeIndexToMainRegion(const CString& StrName) override;
    void ReplaceIndex(const CString& StrOld, const CString& StrNew, unsigned long a, unsigned long b, bool bStrict);
    void ShowIndexInSubRegion(const CString& StrName, bool bAllowDuplicate, int iPosition);
    void ReplaceRegionIndex(const CString& StrName, CChartRegion* pRegion);
    void AddIndexGroup(CString StrGroup) override;
    void GetCurrentIndexNameArray(CStringArray& aNames);
    void GetAllowIndexNames(CChartRegion* pRegion, CStringArray& aNames, bool bExclude);
    void StepSubRegionIndex(bool bBackward);
    void AddSubRegionWithIndex();
    void DelCurrentSubRegion();
    void DelSelectedIndex();
    void RemoveUnsuitableIndexes(bool bDeleteEmpty, bool bShowReasons, bool bNestSize, bool bRedrawAll);
    T_IndexSnapshootList TakeIndexSnapshot();
    void ApplyIndexSnapshot();
    void RefreshIndexesForMerch(CMerch* pPrevious);
    int AddShowIndex(const CString& StrName, unsigned long ulReplaceMain, unsigned long ulFollowMerch,
                     unsigned long ulIgnored) override;
    // The indicators, the colour K-line and the trade system of the main record after its bars
    // changed. iChange is what CompareKLines answered for the old and new bars: 1 (only the
    // newest bar changed) and 2 (one bar appended) compute the newest bars only wherever the
    // result is the same as a whole computation; anything else computes everything.
    void UpdateMainIndexes(T_MerchNodeUserData* pData, int iChange, int iFirst, int iCount);
    CIndexSnapshoot& GetIndexSnapshoot() { return m_IndexSnapshoot; }
    const CString& GetMainIndexName() const { return m_StrMainIndexName; }
    int GetPickSubRegion() const { return m_iPickSubRegion; }
    void SetPickSubRegion(int i) { m_iPickSubRegion = i; }

    // Indicator menus, dialogs, colour K-lines and trade systems (IoViewKLineIndexMenu.cpp).
    int BuildAllIndexMenu(CNewMenu* pMenu);
    void OnAllIndexMenu(UINT nId);
    void ChooseColorKLineByDialog();
    void ChooseTradeFormulaByDialog();
    void SetColorKLine(CFormularContent* pFormula, bool bRecompute);
    void ClearColorKLine(bool bRedraw);
    void SetTradeFormula(CFormularContent* pFormula, bool bRecompute);
    void ClearTradeFormula(bool bRedraw);
    void ApplyColorKLineColors(T_MerchNodeUserData* pData, int iFirst, int iCount);
    void OverlayIndexByDialog();
    void SyncOverlayCurveStyle();
    void EnableCommandUI(CCmdUI* pCmdUI);
    CFormularContent* GetClrFomular() override { return m_pClrKLineFormula; }
    CFormularContent* GetTradeFormula() const { return m_pTradeFormula; }
    const T_IndexOutArray* GetClrKLineOut() const { return m_pClrKLineOut.get(); }
    const T_IndexOutArray* GetTradeFormulaOut() const { return m_pTradeFormulaOut.get(); }
    const CStringArray& GetMenuIndexNames() const { return m_aMenuIndexNames; }
    bool GetShowClrKLineFlag() override { return m_pClrKLineFormula != nullptr; }
    CString GetClrKLineName() override { return m_pClrKLineFormula ? m_pClrKLineFormula->name : CString(); }

    // Special and cloud indicators (IoViewKLineSpecial.cpp).
    void ShowStelmarIndex();
    void ShowFalcorIndex();
    void OnSpecialIndexMenu(UINT nId);
    void OnSaneIndexTimer(UINT nId) override;
    bool GetSaneIndexNode(int iIndex, T_SaneIndexNode& Node) override;
    bool GetShowSaneIndexFlag() override { return m_bDrawSaneIndex; }
    void SetShowSaneIndexFlag(bool b) override { m_bDrawSaneIndex = b; }
    bool GetShowFalcorIndexFlag() override { return m_bDrawFalcorIndex; }
    void SetShowFalcorIndexFlag(bool b) override { m_bDrawFalcorIndex = b; }
    CString GetStelmarShowName() const;
    int BuildStelmarIndexMenu(CNewMenu* pMenu);
    int BuildKorvaneIndexMenu(CNewMenu* pMenu);
    void GetKorvaneIndexNames(CStringArray& aNames);
    void OnKorvaneIndexMenu(UINT nId);
    // The strategy banner's server-defined formulas: shown, hidden, and its rotation index.
    void ShowVirtualCloudIndexes();
    void HideVirtualCloudIndexes();
    int AddVirtualCloudIndex(bool bShow);
    // A cloud indicator's answer arrived: its sets on the merchandise's records are drawn again.
    void RecalcCloudIndex(CMerch* pMerch, const CString& StrFormulaName);
    CArray<T_SaneIndexNode, T_SaneIndexNode&>& GetSaneIndexNodes() { return m_aSaneIndexNodes; }
    const CArray<CMerch*, CMerch*>& GetSaneCompletedMerchs() const { return m_aSaneCompletedMerchs; }
    // The timer of the newest bar was started for a bar closing at Time.
    void SetSaneBarCloseTime(const CGmtTime& Time)
    {
        m_TimeSaneBarClose = Time;
        m_bSaneTimerRunning = true;
    }
    bool IsSaneTimerRunning() const { return m_bSaneTimerRunning; }
    // A cycle was set: every merchandise may be completed again.
    void ClearSaneCompletedMerchs() { m_aSaneCompletedMerchs.RemoveAll(); }

    // What the strategy banner tells the cloud indicators.
    struct T_VirtualCloudBanner {
        CFormularContent* pFormula = nullptr;  // the strategy formula (kind 4, a cloud one)
        CMerch* pMerch = nullptr;
        CString* pPendingIndex = nullptr;      // emptied once shown or hidden
        bool bRotationIndex = false;
        CString StrRotationIndex;              // the rotation index's name
        CString StrCloudId;                    // the strategy's cloud identifier
    };

protected:
    int RemoveIndexByFormula(CChartRegion* pRegion, int iFlag, int iAll) override;
    // Seams of the view's surroundings, each answering what the program would.
    // The banner of the rotation strategy, when it is active; wired at merge: the strategy
    // banner record (GetStrategyMerchCode and its formula).
    virtual bool GetVirtualCloudBanner(T_VirtualCloudBanner& Banner);
    // The formulas the library holds for a strategy (for one merchandise code, or all).
    virtual void GetVirtualCloudFormulas(const CString& StrCloudId, const CString& StrCode,
                                         std::vector<CFormularContent*>& aOut);
    // The main bars rebuilt; wired at merge: UpdateMainMerchKLine(pData, bForce).
    virtual void RebuildMainKLine(T_MerchNodeUserData* pData, bool bForce);
    // Wired at merge: ClearStrategyCurves, SetExpertTrade, the ZLMM alarm refresh, the
    // strategy banner command 2 and ResetSaneIndexTimer.
    virtual void ClearStrategyCurvesHook();
    virtual void SetExpertTradeHook(int iType);
    virtual void RefreshZlmmAlarmHook();
    virtual void StrategyBannerCommandHook(int iCommand, int iValue, const CString& StrText);
    virtual void ResetSaneIndexTimerHook();
    // The formula choosers (the colour K-line or trade-system chooser, the formula manager);
    // the formula chosen or null.
    virtual CFormularContent* ChooseFormulaByDialog(int iMode);
    virtual CFormularContent* ChooseFormulaByManager();
    // A Yes/No question: IDYES or IDNO.
    virtual int AskQuestion(const CString& StrText);
    // The server's time and whether the merchandise's market has closed for the day.
    virtual CGmtTime GetSaneServerTime();
    virtual bool IsSaneMarketClosed(CMerch* pMerch);
    virtual void StopSaneIndexTimer();

private:
    T_MerchNodeUserData* IdxFirstRecord() const;
    bool IdxIsIndexMerch() const;
    CFormularContent* IdxFindFormula(const CString& StrName) const;
    bool IdxIsShownIn(const CString& StrName, CChartRegion* pRegion) const;
    void IdxRedrawMain(bool bInvalidate);
    void IdxRedrawWhole();
    void IdxReselectSubRegion();
    void IdxComputeOut(CFormularContent* pFormula, std::unique_ptr<T_IndexOutArray>& pOut,
                           T_MerchNodeUserData* pData, int iChange);
    CChartDrawer* IdxPriceDrawer() const;
    bool IdxSaneCalcLatest(T_MerchNodeUserData* pData, bool bFutures, bool& bDone);

    // shared state: the view's indicator state (constructed empty).
    CString m_StrMainIndexName;
    int m_iPickSubRegion = 0;
    CIndexSnapshoot m_IndexSnapshoot;
    CFormularContent* m_pClrKLineFormula = nullptr;  // the library's
    std::unique_ptr<T_IndexOutArray> m_pClrKLineOut;
    CFormularContent* m_pTradeFormula = nullptr;     // the library's
    std::unique_ptr<T_IndexOutArray> m_pTradeFormulaOut;
    std::unique_ptr<CExpertTrade> m_pExpertTrade;
    bool m_bRecalcSaneHistory = false;
    std::unique_ptr<T_IndexOutArray> m_pSaneEmaOut;
    CArray<T_SaneIndexNode, T_SaneIndexNode&> m_aSaneIndexNodes;
    bool m_bSaneTimerRunning = false;
    CGmtTime m_TimeSaneBarClose;
    CArray<CMerch*, CMerch*> m_aSaneCompletedMerchs;
    CStringArray m_aKorvaneIndexNames;
    // ---- end indicators ----
};
