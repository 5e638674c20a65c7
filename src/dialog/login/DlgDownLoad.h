// CDlgDownLoad ("盘后数据下载"): fills the offline store with today's quotes and with bars of a
// list of merchandise over a range of days. The center manager downloads and reports through
// COffLineDataNotify; each report is posted to the dialog (message 1603) so that every control
// changes on the UI thread. A stall of 60 s after the first progress cancels the download; each
// finished download appends a line to the user's download record. The dialog withdraws its
// registration (and cancels a running download) when its window goes.
#pragma once

#include "afxcmn.h"
#include "centerhub/OffLineData.h"
#include "ctrlpack/DialogEx.h"
#include "ctrlpack/TextProgressCtrl.h"

#include <atomic>
#include <functional>

class CAbsCenterManager;
class CMerch;

class CDlgDownLoad : public CDialogEx, public COffLineDataNotify {
    DECLARE_DYNAMIC(CDlgDownLoad)
public:
    enum {
        IDD = 520,
        IDC_DAY = 1344,
        IDC_MONTH = 1351,
        IDC_MIN5 = 1345,
        IDC_MIN1 = 1346,
        IDC_F10 = 1347,
        IDC_TODAY = 1343,
        IDC_STOCKS = 1342,
        IDC_DATE_START = 1348,
        IDC_DATE_END = 1350,
        IDC_NO_DATA_HINT = 1164,
        IDC_USAGE_HINT = 2056,
        IDC_ALL_LIST = 1153,
        IDC_USER_LIST = 1155,
        IDC_ADD = 1104,
        IDC_REMOVE = 1130,
        IDC_PROGRESS = 1349,
        IDC_START = 1312,
        IDC_RECORD = 2048,
        IDC_OVERWRITE_HINT = 1932,
    };
    enum { UM_OFFLINE_DATA = 1603, kWatchdogTimer = 1, kWatchdogMs = 59999 };
    // Kinds of UM_OFFLINE_DATA (its LPARAM); WPARAM is a CString* the dialog frees.
    enum { kNoticeError = -1, kNoticeStep = 0, kNoticeQuotesDone = 1, kNoticeAllDone = 2 };

    // bAutoClose: close the dialog once a download has ended well.
    explicit CDlgDownLoad(int bAutoClose, CWnd* pParent = nullptr);
    ~CDlgDownLoad() override;

    // Offers the stock chooser behind "+" (null: "+" stays disabled). Set before the dialog opens.
    using StockChooser = std::function<bool(CArray<CMerch*, CMerch*>&)>;
    void SetStockChooser(StockChooser fnChoose) { m_fnChooseStocks = std::move(fnChoose); }

    // COffLineDataNotify (any thread): each report only posts a text to the dialog.
    void OnOffLineDataStep(const T_OffLineDataItem* pItem, int iReqType) override;
    void OnOffLineDataFinish() override;
    void OnOffLineDataError(const CString& StrError) override;

    // Days before the newest local data a new download of a bar kind starts.
    static int GetDefaultSpan(int iKLineType);
    // The range and bar kind of a K-line request from the controls: an end date of today is
    // taken back a day before 08:30 of the (UTC) day, whose bars are not complete yet.
    void GetDownloadRange(CGmtTime& TimeStart, CGmtTime& TimeEnd, int& iKLineType) const;
    // The download list from the controls; false, with a toast, when it is empty or the range
    // is shorter than a day.
    bool CollectDownloadList();
    bool CheckDownloadRange();
    // The line a finished download appends to the record ("... \n").
    CString BuildRecordLine() const;
    const CString& GetRecordText() const { return m_StrRecordText; }
    const CArray<CMerch*, CMerch*>& GetDownloadList() const { return m_aDownloadList; }
    const CArray<CMerch*, CMerch*>& GetAllStocks() const { return m_aAllStocks; }
    bool IsQuotePhase() const { return m_iQuotePhase.load() != 0; }
    CTextProgressCtrl& GetProgress() { return m_Progress; }
    bool IsAutoClose() const { return m_bAutoClose != 0; }

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override {}
    // Now, for the offered end date and the 08:30 cut: the market's clock (tests set their own).
    virtual CGmtTime CurrentTime() const;

    afx_msg void OnRadioDay();
    afx_msg void OnRadioMonth();
    afx_msg void OnRadioMin5();
    afx_msg void OnRadioMin1();
    afx_msg void OnRadioF10();
    afx_msg void OnCheckToday();
    afx_msg void OnCheckStocks();
    afx_msg void OnBtnAdd();
    afx_msg void OnBtnRemove();
    afx_msg void OnBtnStart();
    afx_msg void OnBtnRecord();
    afx_msg LRESULT OnOffLineDataMsg(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void PostNotice(const CString& StrText, int iKind);
    // A bar kind chosen: its default start from the local data, the pickers back.
    void ApplyBarKind(int iKLineType, UINT nRadio);
    void SetPickerDate(CDateTimeCtrl& Picker, const CGmtTime& Time);
    CGmtTime GetPickerDate(const CDateTimeCtrl& Picker) const;
    void FillList(CListCtrl& List, const CArray<CMerch*, CMerch*>& aMerchs);
    void CollectUserList(CArray<CMerch*, CMerch*>& aMerchs) const;
    void EnableInputs(bool bOn);
    void ResetProgress();
    void RequestKLines();
    void EndDownload(bool bResetBar);
    void CancelDownload();
    void WriteRecordLine();
    void ReadRecordFile();
    CString RecordFilePath() const;
    void Unregister();
    bool IsChecked(UINT nId) const;

    CAbsCenterManager* m_pCenter = nullptr;
    int m_bAutoClose = 0;
    bool m_bDownloadStocks = false;
    bool m_bTodayQuotes = false;
    std::atomic<int> m_iQuotePhase{1};
    DWORD m_dwLastProgressTick = 0;
    bool m_bRegistered = false;
    int m_iRunKLineType = 1;        // the bar kind of the running K-line phase
    CGmtTime m_RunStart;            // its range's start
    CGmtTime m_RunEndChosen;        // and its end as chosen (before the morning cut)
    CArray<CMerch*, CMerch*> m_aAllStocks;
    CArray<CMerch*, CMerch*> m_aDownloadList;
    CString m_StrRecordText;
    CString m_StrNewRecord;
    StockChooser m_fnChooseStocks;

    CListCtrl m_ListAll;
    CListCtrl m_ListUser;
    CDateTimeCtrl m_DateStart;
    CDateTimeCtrl m_DateEnd;
    CTextProgressCtrl m_Progress;

    class CLinkButton : public CStatic {
    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
        bool m_bHover = false;
    };
    CLinkButton m_BtnRecord;
};
