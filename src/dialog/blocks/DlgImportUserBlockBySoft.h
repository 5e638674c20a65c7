// "导入自选": fills one user block with the watch lists the user keeps in other quote
// programs. On opening it searches on a worker thread ("SearchUserBlockFile") and lists what
// it found (program, user folder, number of stocks); the ticked lists go into the block.
// "指定目录..." searches a folder the user picks as well; "数据批量导入" imports a workbook or
// a text file instead. "自选详情" beside it shows one list's merchandise.
//
// The worker only runs the scanner and posts its progress to the dialog's window; the list
// is filled on the UI thread once the scanner is done. The dialog cannot be closed (close
// box, "退出", Esc) while the search runs. Modal, UI thread.
#pragma once

#include "afx.h"
#include "afxcmn.h"
#include "common/CustomProgress.h"
#include "ctrlpack/DialogEx.h"
#include "ctrlpack/HButton.h"
#include "ctrlpack/StaticEx.h"
#include "stores/SoftUserBlockScanner.h"

#include <memory>
#include <thread>

// "自选详情": the merchandise of one found watch list (code, name).
class CDlgImpUserBlockDetails : public CDialogEx {
    DECLARE_DYNAMIC(CDlgImpUserBlockDetails)
public:
    enum { IDD = 804, IDC_SOFT = 1322, IDC_LIST = 1048, IDC_COUNT = 1379 };

    explicit CDlgImpUserBlockDetails(CWnd* pParent = nullptr);

    // The list shown (not owned); null is ignored.
    void SetSoftUserBlock(const T_SoftUserBlock* pBlock);
    const T_SoftUserBlock* GetSoftUserBlock() const { return m_pBlock; }
    // Forgets the list (before the lists it points into change).
    void ClearSoftUserBlock();
    CListCtrl& GetList() { return m_List; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override { ShowWindow(SW_HIDE); }
    void OnOK() override {}
    void FillList();
    DECLARE_MESSAGE_MAP()

    const T_SoftUserBlock* m_pBlock = nullptr;
    CListCtrl m_List;
};

class CDlgImportUserBlockBySoft : public CDialogEx {
    DECLARE_DYNAMIC(CDlgImportUserBlockBySoft)
public:
    enum {
        IDD = 805,
        IDC_PROMPT = 1252,
        IDC_LIST = 1048,
        IDC_IMPORT = 1683,
        IDC_EXIT = 1112,
        IDC_ALSO = 1933,
        IDC_BATCH = 1655,
        IDC_STATUS = 1680,
        IDC_PROGRESS = 1682,
        IDC_PICK_FOLDER = 1684,
    };
    // Posted by the search thread: progress (WPARAM 0..100), the scanner done (fill the
    // list; WPARAM 1 when the search failed), the search over.
    enum : UINT { UM_SearchProgress = WM_USER + 0x351, UM_SearchFilled, UM_SearchEnded };
    enum { kDetailsGap = 3 };

    CDlgImportUserBlockBySoft(const CString& StrBlockName, CWnd* pParent = nullptr);
    ~CDlgImportUserBlockBySoft() override;

    const CString& GetBlockName() const { return m_StrBlockName; }
    bool IsSearching() const { return m_bSearching != 0; }
    CListCtrl& GetList() { return m_List; }
    CDlgImpUserBlockDetails* GetDetails() { return m_pDetails.get(); }
    CSoftUserBlockScanner& GetScanner() { return m_Scanner; }
    CCustomProgress& GetProgress() { return m_Progress; }
    // Moves the details beside the dialog: its left edge 3 pixels right of the dialog's
    // right edge, the tops level, its size kept.
    void PlaceDetails();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override;
    // What the search thread runs (tests hold it up). A folder: that folder alone.
    virtual void RunScans(const CString& StrFolder);
    // The folder for "指定目录..."; false when none was picked.
    virtual bool PickFolder(CString& StrFolder);
    // The batch import from a file (tests stand in for it).
    virtual void RunBatchImport(const CString& StrBlockName);

    void StartSearch(const CString& StrFolder);
    // Waits for the search thread, which ends soon after it posted UM_SearchEnded.
    void JoinSearch();
    void FillSoftList();
    void ShowSearchControls(bool bShow);

    afx_msg void OnBtnImport();
    afx_msg void OnBtnBatchImport();
    afx_msg void OnBtnExit();
    afx_msg void OnBtnPickFolder();
    afx_msg void OnClose();
    afx_msg void OnMove(int x, int y);
    afx_msg void OnListClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnSearchProgress(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSearchFilled(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSearchEnded(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CString m_StrBlockName;
    CSoftUserBlockScanner m_Scanner;
    std::unique_ptr<CDlgImpUserBlockDetails> m_pDetails;
    BYTE m_bSearching = 0;
    CListCtrl m_List;
    CCustomProgress m_Progress;
    CStaticEx m_Status;
    CHButton m_BtnBatch;
    std::thread m_SearchThread;
    HWND m_hSearchWnd = nullptr;  // where the search thread posts; set before it starts
};
