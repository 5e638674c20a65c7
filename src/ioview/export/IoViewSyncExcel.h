// The live spreadsheet synchronisation on the program's side: an invisible, zero-sized child of
// the main window that listens to the center manager for the synchronised blocks' merchandise,
// turns every update into cells (one sheet per block: a caption row, then one row per
// merchandise) and hands them to the synchronisation worker. One instance per program run.
#pragma once

#include "centerhub/BlockManager.h"
#include "centerhub/ReportScheme.h"
#include "export/SyncExcelThread.h"
#include "export/Workbook.h"
#include "ioview/base/IoViewBase.h"
#include "quotemodel/RealtimePrice.h"

#include <map>
#include <unordered_map>
#include <vector>

class CMerch;

// The text and colour of one synchronised cell.
struct T_SyncCellValue {
    CString m_StrText;
    DWORD m_dwColorFlag = 0;
    DWORD m_dwColor = 0;
};

// What one row is computed from (copies taken when the row is written).
struct T_SyncRowSource {
    const CMerch* m_pMerch = nullptr;
    CRealtimePrice m_Price;
    int m_iDecimals = 2;
    bool m_bHK = false;
    bool m_bFuture = false;
    bool m_bMarketReportType0 = false;  // the reference is the previous settlement
    const float* m_pafFinance = nullptr;  // the finance words, null for none
    int m_iFinanceWords = 0;
    bool m_bSignals = false;
    int m_iSignal1 = -1, m_iSignal2 = -1;
    float m_fRatio = 0;         // the center manager's rate of column 18
    float m_fField88 = 0;       // GetMerchFieldFloat(88)
    CString m_StrName;          // the name in the interface language
    CString m_StrIndustry;      // column 125
};

class CIoViewSyncExcel : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewSyncExcel)
public:
    enum : UINT { SYNC_VERIFY_TIMER = 100006, kVerifyPeriodMs = 20000 };

    static CIoViewSyncExcel* GetInstance();
    // The instance if one exists; makes none.
    static CIoViewSyncExcel* PeekInstance() { return s_pInstance; }
    static void DestroyInstance();
    static void PrepareSyncThread();
    static void StopSyncThread();

    ~CIoViewSyncExcel() override;

    // ---- the synchronised blocks ----
    void AddSyncBlock(const T_Block& Block);
    void RemoveSyncBlock(const CString& StrName);
    void RemoveAllSyncBlocks();
    void SetSyncBlocks(const CArray<T_Block, const T_Block&>& aBlocks);
    void ShowSyncDialog();
    const CArray<T_Block, const T_Block&>& GetSyncBlocks() const { return m_aSyncBlocks; }
    const CArray<T_Block, const T_Block&>& GetPendingBlocks() const { return m_aPendingBlocks; }
    // The sheet that shows the block: its name made a valid sheet name, unique among the
    // synchronised blocks' sheets.
    CString GetSheetName(const CString& StrBlockName) const;
    // Whether the worker shows the workbook live (false: the workbook file only).
    bool IsLiveView() const;

    // ---- subscriptions and data ----
    void AttendMerchs(const CArray<CMerch*, CMerch*>& aMerchs, bool bSend);
    void RequestMerchData(const CSmartAttendMerchArray& aEntries);
    void OnMerchPriceChanged(CMerch* pMerch, bool bForce);
    static int FindNewMerchs(const CArray<T_Block, const T_Block&>& aBlocks, const T_Block& Block,
                             CArray<CMerch*, CMerch*>& aNew);
    bool AnyFinanceColumns() const;
    bool HasFinanceColumns(const T_Block& Block) const;
    bool AnyPluginColumns() const;
    bool HasPluginColumns(const T_Block& Block) const;

    // ---- the sheet layout ----
    // Writes the merchandise's row(s): the given row index, or every row that holds it.
    // 1 written or unchanged, 0 nothing to write.
    int WriteMerchRow(const T_Block& Block, CMerch* pMerch, bool bForce, int iRow = -1);
    int WriteHeaderRow(const T_Block& Block);
    int WriteBlock(const T_Block& Block);
    int ClearBlockArea(const T_Block& Block);
    int AppendMerchRows(const T_Block& Block, int iHeld, const CArray<CMerch*, CMerch*>& aNew);
    static int GetColumnCaptions(int iReportType, CStringArray& aCaptions);
    static int GetHeadInfoList(int iReportType, CArray<T_HeadInfo, const T_HeadInfo&>& aHeads);
    // The cell of one column: its text and colour by the column table and the colour rule.
    static T_SyncCellValue MakeCell(int iType, const T_SyncRowSource& Src, int iRowIndex);
    // Whether a column's cell can differ between two prices of the same merchandise: the price
    // fields that the column is made of. Unforced writes compute only such columns.
    static bool ColumnMayChange(int iType, const CRealtimePrice& Old, const CRealtimePrice& New);
    // A valid sheet name for a block name (at most 31 characters, none of []:*?/\, not starting
    // or ending with an apostrophe), unique against aTaken ignoring case.
    static CString MakeSheetName(const CString& StrBlockName, const CStringArray& aTaken);

    // ---- view ----
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    void OnVDataGridHeaderChanged(E_ReportType eReportType) override;
    bool FromXml(TiXmlElement*) override { return true; }
    CString ToXml() override { return CString(); }
    CString GetDefaultXML() override { return CString(); }
    void SetChildFrameTitle() override {}
    void OnIoViewActive() override {}
    void OnIoViewDeactive() override {}
    E_IoViewType GetIoViewType() override { return E_IoViewType(1); }
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }
    void LockRedraw() override {}
    void UnLockRedraw() override {}
    void RequestViewData() override;
    void OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType eType) override;
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void OnVDataForceUpdate() override;
    void OnVDataPluginResp(const CMmiQuotePluginBase* pResp) override;
    BOOL IsPluginDataView() override { return TRUE; }
    BOOL IsNowCanReqData() override { return TRUE; }
    bool UiNotifyUpdate() override { return false; }

protected:
    CIoViewSyncExcel();
    void PostNcDestroy() override {}
    // The workbook the worker opens: the default one in the user's private Excel folder, or,
    // when that file exists, the one the user picks (empty when cancelled).
    virtual CString ChooseWorkbookPath();
    // The failure list of blocks that could not be synchronised (tests catch it).
    virtual void ReportFailedBlocks(const CString& StrText);
    virtual void ShowNotice(const T_SyncNotice& Notice);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnSheetGone(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnExcelGone(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSyncReady(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSyncNotice(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The column types of a report type's scheme and what they read besides the price.
    struct T_SyncColumns {
        std::vector<int> m_aTypes;
        bool m_bFinance = false, m_bSignals = false, m_bRatio = false, m_bField88 = false, m_bName = false,
             m_bIndustry = false;
    };
    // Per merchandise of a block: the price its rows were last written from, and its rows.
    struct T_SyncRowCopy {
        CRealtimePrice m_Price;
        bool m_bPrice = false;
        int m_iFirstRow = -1, m_iLastRow = -1;
    };
    struct T_SyncBlockCopies {
        std::unordered_map<const CMerch*, T_SyncRowCopy> m_mapMerchs;
        // The rows above are those of the synchronised block of this name while set; any change
        // of that block's list clears it.
        bool m_bRows = false;
    };

    // bAll: also what only forced writes and first writes of a row compute.
    bool BuildRowSource(CMerch* pMerch, T_SyncRowSource& Src, const T_SyncColumns& Columns, bool bAll) const;
    // Looked up once per report type (again after a header change).
    const T_SyncColumns& ColumnTypes(int iReportType);
    void AssignSheetName(const CString& StrBlockName);
    // The rows of the synchronised block's merchandise are to be found again.
    void ForgetRows(const CString& StrBlockName);
    bool IsSyncBlock(const T_Block& Block) const;

    CArray<T_Block, const T_Block&> m_aSyncBlocks;
    CArray<T_Block, const T_Block&> m_aPendingBlocks;
    std::unordered_map<CString, T_SyncBlockCopies> m_mapPriceCopies;  // by block name
    struct T_PluginSignals {
        int m_iSignal1 = -1, m_iSignal2 = -1;
    };
    std::map<const CMerch*, T_PluginSignals> m_mapPluginSignals;
    std::map<CString, CString> m_mapSheetNames;  // block name -> sheet name
    std::map<int, T_SyncColumns> m_mapColumnTypes;
    std::vector<T_SyncCell> m_aRowCells;  // the cells of the row being written (kept for its room)
    CString m_StrLastFolder;                     // the folder of the workbook chosen this run
    bool m_bPreparing = false;                   // a preparation was asked for and not answered
    bool m_bToldFileSync = false;                // the user was told the cells go to the workbook file

    static CIoViewSyncExcel* s_pInstance;
};
