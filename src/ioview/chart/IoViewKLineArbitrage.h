// The "套利K线图" view: the spread of one arbitrage model as K-lines of a chosen cycle, built
// from the bars of every merchandise the model needs.
#pragma once

#include "dialog/alarm/ArbitrageManage.h"
#include "ioview/chart/IoViewChart.h"

#include <algorithm>

class CIoViewKLineArbitrage : public CIoViewChart, public CArbitrageNotify {
    DECLARE_DYNCREATE(CIoViewKLineArbitrage)
public:
    enum : int {
        kNodeCountDefault = 200,
        kNodeCountMin = 10,
        kNodeCountMax = 5000,
        kNodeCountAfterModel = 450,  // a newly installed model starts from at most this many
        kRequestMin = 300,
        kRequestMax = 10000,
        kCmdShowTypeFirst = 46789,   // 46789 + display type
        kShowTypeCount = 4,
    };
    // What the main curve shows.
    enum E_ArbShowType { EASTClose = 0, EASTAverage = 1, EASTKLine = 2, EASTTwoLegs = 3 };

    CIoViewKLineArbitrage();
    ~CIoViewKLineArbitrage() override;

    // The model shown, copied out: 1 when all its legs are set, else 0 and nothing copied.
    int GetArbitrage(CArbitrage& Arb) const;
    // The view's own record when all its legs are set, else null.
    CArbitrage* GetCompleteArbitrage() { return IsComplete(m_Arbitrage) ? &m_Arbitrage : nullptr; }
    // Installs a model; the node count starts again from at most 450 bars. Always 1.
    int SetArbitrage(const CArbitrage& Arb);
    // Every leg of the model (the third for a butterfly only) names a merchandise.
    static bool IsComplete(const CArbitrage& Arb);

    // Several merchandise at once, as a list view has.
    E_IoViewType GetIoViewType() override { return EIVTMerchList; }
    CMerch* GetMerchXml() override;

    // ---- the model store's notifications ----------------------------------------------------
    void OnArbitrageAdd(const CArbitrage& Arb) override { (void)Arb; }
    void OnArbitrageDel(const CArbitrage& Arb) override { (void)Arb; }
    // A view that shows the old model installs the new one.
    void OnArbitrageModify(const CArbitrage& ArbOld, const CArbitrage& ArbNew) override;

    // ---- comparison merchandise: an arbitrage chart takes none -----------------------------
    int AddCmpMerch(CMerch* pMerch, unsigned long a, unsigned long b) override
    {
        (void)pMerch, (void)a, (void)b;
        return 0;
    }
    void RemoveCmpMerch(CMerch* pMerch) override { (void)pMerch; }
    void RemoveAllCmpMerch() override {}
    BOOL OnVDataAddCompareMerch(CMerch* pMerch) override
    {
        (void)pMerch;
        return TRUE;
    }

    // ---- settings -------------------------------------------------------------------------
    int FromXmlInChild(TiXmlElement* pElement) override;
    CString ToXmlInChild() override;
    CString ToXmlEleInChild() override;
    bool FromXml(TiXmlElement* pElement) override;

    // ---- display type ---------------------------------------------------------------------
    int GetArbShowType() const { return m_iArbShowType; }
    // Types 0..3 are taken, others leave the type.
    void SetArbShowType(int iType);
    static CString GetArbShowTypeName(int iType);
    // The main curve's flag word for a display type (bits 16..20 cleared first) and its drawer
    // style.
    static uint32_t ArbShowTypeCurveFlags(uint32_t uiFlags, int iType);
    static int ArbShowTypeDrawStyle(int iType);

    // ---- node count, requests and leg bars ------------------------------------------------
    int GetNodeCount() const { return m_iNodeCount; }
    void SetNodeCount(int iCount) { m_iNodeCount = std::clamp(iCount, int(kNodeCountMin), int(kNodeCountMax)); }
    int GetPickedSubRegion() const { return m_iPickSubRegion; }
    void SetPickedSubRegion(int i) { m_iPickSubRegion = i; }
    // Bars to ask for one merchandise: (2N - s) base bars per shown bar, at least 300 of them,
    // N more for a merchandise only a formula names, within 300..10000; a merchandise that
    // already holds iHeld bars asks only for the older part (0: nothing to ask).
    static int CalcRequestCount(int iNodeCount, int iRightSpace, int iScale, bool bFormulaMerch, int iHeld);
    // 0 only when both lists are non-empty, of one length and equal bar for bar.
    static int CompareKLineList(const CKLineArray& a, const CKLineArray& b);
    // A leg's adjusted base bars merged to the chart's cycle (0..13), each bar's average set:
    // day bars keep theirs (0 gets the mean of open, close, high and low) and are dropped when
    // it lies outside 0.8 x low .. 1.2 x high; other cycles always get that mean.
    static bool MergeLegBars(const CMerch* pMerch, int iCycle, int iUserMinutes, int iUserDays,
                             const CKLineArray& aBase, CKLineArray& aCycle);
    // Each spread bar's high and low become the largest and smallest of open, close, average.
    static void SetSpreadHighLow(CKLineArray& aSpread);

    // ---- cycle keys and zoom --------------------------------------------------------------
    // F8: the cycle after iCycle (0..13); -1 for an unknown cycle.
    static int NextCycle(int iCycle);
    // The main frame's period in minutes after a cycle command 32790 + cycle; -1 leaves it.
    static int CycleCommandPeriodMinutes(UINT nId);
    // Up halves the bars shown (at least 10); Down doubles the node count, by at most 500 and
    // up to 5000. Unchanged counts mean no zoom.
    static int ZoomInNodeCount(int iShown);
    static int ZoomOutNodeCount(int iNodeCount);
    // A dragged rectangle zooms only to more than ten bars.
    static bool IsRectZoomSpan(int iFirst, int iLast) { return iLast - iFirst + 1 > 10; }

    // ---- leg records and the spread ---------------------------------------------------------
    // Entry 0 carries the spread; it is made (on leg A) when missing and bCreate is set.
    T_MerchNodeUserData* GetMainMerchNodeData(bool bCreate);
    // The leg record of a merchandise (entries 1..), made when missing and bCreate is set.
    T_MerchNodeUserData* GetSubMerchNodeData(CMerch* pMerch, bool bCreate);
    // A leg's delivered bars, adjusted and merged to the chart's cycle; a change arms the
    // rebuild. 1 done, 0 refused.
    int UpdateSubMerchKLine(T_MerchNodeUserData* pLeg, bool bForce);
    // The spread bars from the legs' bars: 1 built (or emptied for want of leg bars), 0 failed.
    virtual int UpdateArbitrageKLine();
    void OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwKLineTypeBase) override;
    void RequestViewData() override { RequestArbitrageData(true); }
    // The bars of every merchandise of the model and their prices; without bForce a
    // merchandise that holds bars asks only for the older part.
    void RequestArbitrageData(bool bForce);
    // The chart's cycle (0..13): the legs take it and start again empty until their bars
    // come; an unknown cycle leaves cycle 0.
    void SetMainCycle(T_MerchNodeUserData* pMain, int iCycle);
    void SetNodeDataCycle(T_MerchNodeUserData* pData, int iCycle, int iBaseInterval);
    // The period dialog's count: user minutes 1..720 (cycle 6), user days 1..365 (cycle 7).
    void SetUserCycleValue(int iCycle, unsigned uValue);
    void ChangeCycle(int iCycle);
    // ul: every record's bars, nodes and indicator nodes; 0: the spread's record only.
    void ClearLocalData(unsigned long ul) override;
    // Leg updates within 10 ms share one rebuild.
    void SetCombineTimer();
    void KillCombineTimer();
    // Blank bar slots at the chart's right end.
    static int GetArbitrageRightSpace();

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CArbitrage m_Arbitrage;
    CArbitrage m_ArbitrageXml;     // read by FromXmlInChild, installed once the element is read
    bool m_bArbitrageXml = false;
    bool m_bArbInstalled = false;  // the first install always runs in full
    int m_iNodeCount = kNodeCountDefault;
    int m_iArbShowType = EASTClose;
    int m_iPickSubRegion = 0;
};
