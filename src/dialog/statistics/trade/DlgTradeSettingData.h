// One card of the trade set-up page: a broker's program (logo, broker and program names, a
// "股票" tag; delete, 默认 and 登录 buttons), or the page's add card. A card added for a new
// program downloads its zip on a worker thread, checks it against the service's SHA-256,
// unpacks it into the user's trade folder and counts as downloaded only when the unpack went
// well and the run file is there. The worker only posts: progress (0x601) and its outcome;
// the card tells the user a failure once, with its reason. The logo is fetched off the UI
// thread too. Destroying the card cancels both workers and waits for them.
#pragma once

#include "afx.h"
#include "afxcmn.h"
#include "ctrlpack/NCButton.h"
#include "ctrlpack/StaticEx.h"
#include "dialog/login/DrawnButtonDialog.h"
#include "dialog/statistics/trade/TradeItem.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace Gdiplus { class Image; }

// A cancellable transfer: the bind-status callback of one URLDownloadToFileW. Cancel may be
// called from any thread; the transfer in hand ends at its next progress tick.
class CTradeTransfer : public IBindStatusCallback {
public:
    // hNotify gets 0x601 (position, range in 2 KB units) as data arrives (null: nobody).
    explicit CTradeTransfer(HWND hNotify = nullptr) : m_hNotify(hNotify) {}
    ~CTradeTransfer();
    HRESULT Download(const CString& StrUrl, const CString& StrFile);
    void Cancel();
    bool IsCancelled() const { return m_bCancel.load(); }
    void Reset() { m_bCancel = false; }

    STDMETHOD(OnStartBinding)(DWORD dwReserved, IBinding* pib) override;
    STDMETHOD(OnProgress)(ULONG ulProgress, ULONG ulProgressMax, ULONG ulStatusCode, LPCWSTR szStatusText) override;
    STDMETHOD(OnStopBinding)(HRESULT hresult, LPCWSTR szError) override;

private:
    HWND m_hNotify;
    std::atomic<bool> m_bCancel{false};
    std::mutex m_Lock;
    IBinding* m_pBinding = nullptr;  // the transfer in hand, held while it runs
    int m_iLastPos = -1;
};

class CDlgTradeSettingData : public CDrawnButtonDialog {
    DECLARE_DYNAMIC(CDlgTradeSettingData)
public:
    enum { IDD = 730 };
    enum { IDC_NAME = 1657, IDC_TAG = 1658, IDC_PROGRESS = 1659 };
    enum { IDB_DELETE = 30001, IDB_DEFAULT = 30002, IDB_LOGIN = 30003 };
    enum { kWidth = 180, kHeight = 116 };
    // To the set-up page (the parent).
    enum : UINT {
        kMsgShowDownload = 0x600, kMsgProgress = 0x601, kMsgDeleteCard = 0x602, kMsgSetDefault = 0x603,
        kMsgDownloadEnded = 0x604, kMsgProgramStarted = 0x605,
    };
    // Within the card: the worker's outcome (wParam ETradeOutcome, lParam the transfer's
    // HRESULT) and a fetched logo.
    enum : UINT { kMsgOutcome = WM_APP + 0x571, kMsgLogoReady = WM_APP + 0x572 };
    enum ETradeOutcome : int {
        kDone = 0, kCancelled, kNoService, kNoUser, kTransferFailed, kChecksumMismatch, kUnpackFailed, kRunFileMissing,
    };

    explicit CDlgTradeSettingData(CWnd* pParent = nullptr);
    ~CDlgTradeSettingData() override;

    // After Create(IDD, page) and the item: texts, the logo's fetch, and the download when
    // needDownload is set.
    void InitCard();
    void SetLogoImage(const CString& StrPath);
    void StartDownload();
    // Cancels a running download and waits for its worker; the card is left as it was.
    void StopDownload();
    bool IsDownloading() const { return m_Worker.joinable(); }

    T_TradeItem& Item() { return m_Item; }
    const T_TradeItem& Item() const { return m_Item; }
    void SetAddCard(bool bAdd) { m_bAddCard = bAdd; }
    bool IsAddCard() const { return m_bAddCard; }
    bool HasLogo() const { return m_pLogo != nullptr; }
    const CNCButton* GetButton(int iId) const;
    // The reason told for an outcome (empty for success and cancelling).
    static CString OutcomeText(int iOutcome, HRESULT hr);
    // Starts the card's program as 登录 does: true when it was started.
    bool StartProgram();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnProgressMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnOutcomeMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLogoReady(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    struct T_Job {
        HWND hCard = nullptr;
        CString StrUser, StrUrl, StrZip, StrZipFolder, StrFolder, StrRun, StrSha;
    };
    static void RunDownload(const T_Job& Job, CTradeTransfer& Transfer);
    static int DownloadAndUnpack(const T_Job& Job, CTradeTransfer& Transfer, HRESULT& hr);
    void FetchLogo();
    void StopLogo();
    int HitButton(CPoint point) const override;
    // The delete button has a single look: its hover and press repaint nothing.
    BOOL ButtonRedraw(int iId) const override { return iId == IDB_DELETE ? FALSE : TRUE; }
    void UpdateButtonStates();
    void DrawCard(CDC& dc, const CRect& rcClip);

    struct ImageDeleter {
        void operator()(Gdiplus::Image* p) const;
    };
    using ImagePtr = std::unique_ptr<Gdiplus::Image, ImageDeleter>;
    ImagePtr m_pBkg, m_pDefaultBkg, m_pMoreBk, m_pDefaultLogo, m_pExit, m_pBtnDefault, m_pBtnLogin, m_pLogo;

    CStaticEx m_StaticName;
    CStaticEx m_StaticTag;
    CProgressCtrl m_Progress;
    T_TradeItem m_Item;
    bool m_bAddCard = false;

    std::unique_ptr<CTradeTransfer> m_pTransfer;  // the program's download, with m_Worker
    std::thread m_Worker;
    std::unique_ptr<CTradeTransfer> m_pLogoTransfer;
    std::thread m_LogoWorker;
};
