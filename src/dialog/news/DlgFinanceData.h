// CDlgFinanceData: the resizable "基本数据" window, one per process, showing the basic finance
// data of one merchandise in a finance data view that fills it. Showing it again hands the
// open window the new merchandise; closing only hides it. When its window goes (with the main
// window that owns it) the dialog and its view go too, and the next showing makes both anew;
// nothing of it is left for the end of the process. UI thread.
#pragma once

#include "ctrlpack/DialogEx.h"

class CMerch;
class CIoViewFinanceData;

class CDlgFinanceData : public CDialogEx {
    DECLARE_DYNAMIC(CDlgFinanceData)
public:
    enum { IDD = 892, IDC_VIEW = 358, kWidth = 850, kHeight = 500 };

    // The process's dialog object, made on first use (its window may not exist yet).
    static CDlgFinanceData& Instance();
    // The dialog object while there is one, else null.
    static CDlgFinanceData* GetExisting();
    // Shows the window for the merchandise (nothing for null); returns 2.
    static int ShowModelessFor(CMerch* pMerch);

    ~CDlgFinanceData() override;

    CIoViewFinanceData* GetView() const { return m_pView; }
    CMerch* GetMerch() const { return m_pMerch; }

protected:
    CDlgFinanceData();
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override { ShowWindow(SW_HIDE); }
    void PostNcDestroy() override;
    // Gives the stored merchandise to the view through the main frame.
    void PassMerchToView();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void DeleteView();

    CIoViewFinanceData* m_pView = nullptr;
    CMerch* m_pMerch = nullptr;
};
