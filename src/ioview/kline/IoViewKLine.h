// The K-line chart view. For now the frame needs its kind and its cloud-index entry: the
// chart itself comes with the K-line views.
#pragma once

#include "centerhub/IoViewListner.h"
#include "ioview/chart/IoViewChart.h"
#include "ioview/kline/KLineStrategy.h"
#include "indicalc/SpecialIndex.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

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

    // ---- strategy signals, expert trading and rotation banner ----
public:
    enum : int {
        kCmdSpecialSignalFirst = 34020,
        kCmdSpecialSignalLast = 34200,
        kCmdStelmarItem = 34404,
        kCmdExpertTradeFirst = 34426,
        kCmdExpertTradeLast = 34500,
        kBtnStrategyBottom = 8890,  // "大盘战略抄底"
        kBtnStrategyTop = 8891,     // "大盘战略逃顶"
    };
    void SetExpertTrade(int iType, bool bRedraw);
    void OnExpertTradeMenu(UINT nId);
    void ClearExpertTrade();
    CExpertTrade* GetExpertTrade() const { return m_pExpertTrade.get(); }
    // Gives the expert trade the main node's bars (the main update calls it).
    void FeedExpertTrade(T_MerchNodeUserData* pData);

    int BuildSpecialSignalMenu(CNewMenu* pMenu);
    void OnSpecialSignalMenu(UINT nId);
    const CStringArray& GetSpecialSignalNames() const { return m_aSpecialSignalNames; }
    void HandleChartRegionIndexBnt(int iBtn) override;

    // The records of a strategy reply older than five days by the server's clock; throws
    // CStrategyReplyError for a reply that is not of the agreed form.
    StrategyRecordMap GetFiveAgoStrategyRecords(const std::string& StrJson);

    void CheckZLMMAlarm(T_MerchNodeUserData* pData);
    bool HasZLMMIndex(T_MerchNodeUserData* pData);
    const CArray<int32_t, int32_t>& GetZLMMCrossList() const { return m_aZLMMCross; }

    void ShowStrategyInfoAtPoint(UINT nFlags, int x, int y);
    void ClearStrategyCurves();
    void AddTrackingIndex();

    void ShowRotationDecision(bool bShow);
    void RotateStragegy(int iPeriod, const CString& StrText);
    static CString GetStrategyMerchCode(CMerch* pMerch);
    CComposeStrategyBar& GetStrategyBar() { return m_StrategyBar; }
    bool IsCloudStrategyFormula(const CFormularContent* pFormula);
    void AddVirtualCloudIndexForBanner(bool bShow);
    // Set once DoFromXml has applied the XML settings; banner commands wait for it.
    bool IsXmlApplied() const { return m_bXmlApplied; }

    StrategyRecordMap m_mapStrategyRecords;           // shared state
    std::map<int64_t, CRect> m_mapStrategyMarkRects;  // shared state: filled by the drawing
    CComposeStrategyBar m_StrategyBar{this};          // shared state
    bool m_bXmlApplied = false;  // shared state: set by DoFromXml once it applied the XML

protected:
    // Seams: the balloon of the main-force alarm, the strategy information dialog, the
    // presence of the alarm's switch file.
    virtual void ShowZLMMBalloon(const CString& StrHeader, const CString& StrText, CPoint ptScreen);
    virtual void ShowStrategyInfoDialog(int64_t iTradeTime, const StrategyRecordMap& mapRecords);
    virtual bool ZLMMSwitchFileExists();
    // wired at merge: the operations of the other K-line topics this one calls.
    virtual void RebuildMainKLineForStrategy(T_MerchNodeUserData* pData, int iForce);  // UpdateMainMerchKLine
    virtual void ClearColorKLineForStrategy();                                        // ClearColorKLine(1)
    virtual void ClearTradeFormulaForStrategy();                                      // ClearTradeFormula(1)
    virtual void RemoveIndexByNameForStrategy(const CString& StrName);                // RemoveIndexByName
    virtual void ShowVirtualCloudIndexesForStrategy(bool bShow);  // Show/HideVirtualCloudIndexes
    virtual void AddVirtualCloudIndexForStrategy(bool bShow);     // AddVirtualCloudIndex
    virtual void SetSpecialFlagsOffForStrategy();                 // third, Stelmar and Falcor flags off
    virtual bool IsCloudFormulaForStrategy(const CFormularContent* pFormula);  // the cloud flag
    virtual void ShowIndexMerchForStrategy(const CString& StrCode);           // ShowMerchChartByMerch
    // The feature list of the authentication client: groups by name with item names.
    virtual void GetAuthFeatureList(std::vector<std::pair<CString, std::vector<CString>>>& aGroups);

    std::unique_ptr<CExpertTrade> m_pExpertTrade;
    CStringArray m_aSpecialSignalNames;
    CArray<int32_t, int32_t> m_aZLMMCross;
    // ---- end strategy signals, expert trading and rotation banner ----
};
