// CDialogExportSaleData: the modal "分笔数据导出" dialog. The user picks a trading day; the
// dialog pages that day's ticks of one merchandise from the center manager (5000 a request,
// at most 100 follow-ups), asks for the file on the UI thread and hands copies of the ticks
// to a worker thread, which writes the tab-separated file (ExportHelpers.h) and reports its
// progress by posted messages. Cancel is a flag the worker reads before every tick; the
// dialog never ends while the worker runs (its window's destruction waits for it).
//
// The status line tells the outcome: "导出成功.", "数据不完整 (自 hh:mm:ss)" when the pages
// ran out before the day's start, "已取消", "导出失败 <path>", or that no answer came within
// 30 seconds. UI thread, except the worker.
#pragma once

#include "afx.h"
#include "afxcmn.h"
#include "centerhub/ViewDataListner.h"
#include "ctrlpack/DialogEx.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MmiComm.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class CAbsCenterManager;

class CDialogExportSaleData : public CDialogEx, public CViewDataListner {
public:
    enum {
        IDD = 677,
        IDC_LABEL = 1924,
        IDC_DATE = 1350,
        IDC_EXPORT = 1032,
        IDC_STATUS = 1613,
    };
    enum {
        kTicksPerRequest = 5000,
        kMaxFollowUps = 100,
        kAnswerTimeoutMs = 30000,
        kProgressStep = 500,
    };

    explicit CDialogExportSaleData(CWnd* pParent = nullptr);
    ~CDialogExportSaleData() override;

    // The merchandise to export (null: the button does nothing).
    void SetMerch(CMerch* pMerch);

    void OnDataRespMerchTimeSales(int iCommunicationId, const CMmiRespMerchTimeSales* pResp) override;

    // What the worker gets: copies only.
    struct T_ExportJob {
        std::wstring StrPath;
        std::vector<CString> aTitle;   // the title line's field
        std::vector<CString> aHeader;  // the captions
        std::vector<CTick> aTicks;
        bool bHKMerch = false;
        int64_t iDayStart = 0, iDayEnd = 0;  // ticks outside are left out
    };
    enum E_Outcome { EOWritten = 1, EOCancelled = 2, EOFailed = 3 };
    // The worker's part: the file written from the job (nothing when cancelled before the
    // last tick); fnProgress hears every kProgressStep ticks (written, in all).
    static E_Outcome WriteExportFile(const T_ExportJob& Job, const std::atomic<bool>& bCancel,
                                     const std::function<void(int, int)>& fnProgress);

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}
    void OnCancel() override;
    afx_msg void OnExportClicked();
    afx_msg void OnDateTimeChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnExportProgress(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnExportDone(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnBeginExport(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // The application's center manager (null when it has none).
    virtual CAbsCenterManager* FindCenterManager();
    // Sends one tick request; the communication id its answer carries (-1 when none).
    virtual int SendTicksRequest(const CMmiReqMerchTimeSales& Req);

private:
    void SendRequest(const CGmtTime& Time);
    void CollectTicks();
    void BeginExport();
    void EndRequesting();
    void AskToCancel();
    void SetStatus(const CString& StrText);
    void EnableExport(BOOL bEnable);
    bool IsBusy() const;
    void JoinWorker();
    static void RunJob(T_ExportJob Job, HWND hNotify, std::atomic<bool>* pCancel);

    CMerch* m_pMerch = nullptr;
    CMerchInfo m_MerchInfo;
    CAbsCenterManager* m_pAbsCenterManager = nullptr;
    CDateTimeCtrl m_DatePicker;
    std::vector<CTick> m_aCollected;
    CGmtTime m_TimeDayStart;
    CGmtTime m_TimeDayEnd;
    CGmtTime m_TimeLastRequest;  // the time of the request in flight
    int m_iFollowUps = 0;
    int m_iRequesting = 0;
    int m_iRequestId = -1;
    bool m_bIncomplete = false;  // the follow-ups ran out before the day's start
    bool m_bBeginPending = false;  // collected; the file dialog is about to be asked
    std::atomic<bool> m_bCancel{false};
    std::thread m_Worker;
    bool m_bRegistered = false;
    CString m_StrPath;  // the file of the export running
};
