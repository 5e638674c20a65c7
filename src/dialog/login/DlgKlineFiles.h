// CDlgKlineFiles: the modeless list of the user's saved K-line chart files. A click on a
// row's first column opens that chart in the K-line-file page, on its second column deletes
// the file (after asking). The main frame creates it on first use; it deletes itself when
// its window goes and tells the frame so. UI thread only.
#pragma once

#include "afxcmn.h"
#include "ctrlpack/DialogEx.h"

class CMainFrame;

class CDlgKlineFiles : public CDialogEx {
    DECLARE_DYNAMIC(CDlgKlineFiles)
public:
    enum { IDD = 769, IDC_LIST_FILES = 1873 };

    explicit CDlgKlineFiles(CMainFrame* pFrame);
    ~CDlgKlineFiles() override = default;

    // Refills the list from the frame's chart files, in name order.
    void FillFileList();
    // A click on the list: column 0 opens the row's chart, column 1 deletes its file.
    void OnListClick(int iRow, int iColumn);
    CListCtrl& GetList() { return m_List; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override { ShowWindow(SW_HIDE); }
    void PostNcDestroy() override;
    afx_msg void OnClickList(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CMainFrame* m_pFrame;
    CListCtrl m_List;
};
