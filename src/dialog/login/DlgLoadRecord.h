// CDlgLoadRecord: the read-only text of the offline-data download record, given before the
// dialog runs. UI thread only.
#pragma once

#include "ctrlpack/DialogEx.h"

class CDlgLoadRecord : public CDialogEx {
    DECLARE_DYNAMIC(CDlgLoadRecord)
public:
    enum { IDD = 781, IDC_EDIT_RECORD = 2055 };

    explicit CDlgLoadRecord(CWnd* pParent = nullptr);
    void SetRecordText(const CString& StrText) { m_StrText = StrText; }
    const CString& GetRecordText() const { return m_StrText; }

protected:
    BOOL OnInitDialog() override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    CString m_StrText;
};

// CDlgMarketDataDownLoad: the modeless progress window a view shows while it downloads its
// history data; the owner creates it on its template, sets the range once and the progress
// after every item ("(done/total)"), and closes it.
class CDlgMarketDataDownLoad : public CDialogEx {
    DECLARE_DYNAMIC(CDlgMarketDataDownLoad)
public:
    enum { IDD = 758, IDC_PROGRESS = 1366, IDC_STATIC_STATUS = 1294 };

    explicit CDlgMarketDataDownLoad(CWnd* pParent = nullptr);
    void SetProgressRange(int iTotal);
    void SetProgress(int iPos, const CString& StrText);
    int GetProgressPos() const { return m_iPos; }
    const CString& GetStatusText() const { return m_StrStatus; }

protected:
    BOOL OnInitDialog() override;

private:
    CProgressCtrl m_Progress;
    CString m_StrStatus;
    int m_iPos = 0;
};
