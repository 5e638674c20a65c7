// CDlgDiagnoseMerch: "诊股", the code the user types before the stock-diagnosis page opens. OK
// finds the merchandise by code alone in the center manager's directory; an unknown code is
// told under the edit and the dialog stays. Modal, UI thread.
#pragma once

#include "afx.h"
#include "afxdialog.h"

class CMerch;
class CMerchManager;

class CDlgDiagnoseMerch : public CDialog {
    DECLARE_DYNAMIC(CDlgDiagnoseMerch)
public:
    // Template 1908: 1907 is the main-force deals window's.
    enum { IDD = 1908, IDC_CODE = 2065, IDC_MESSAGE = 1331, IDC_CONFIRM = 2066 };
    static constexpr COLORREF kMessageColour = 0xFF0000;

    explicit CDlgDiagnoseMerch(CWnd* pParent = nullptr);

    // The merchandise found (owned by the directory); null until one was.
    CMerch* GetMerch() const { return m_pMerch; }
    CString GetMessageText() const { return m_StrMessage; }
    // "确定": looks the typed code up.
    void OnConfirm();
    // krvnmain's look-up: the code in the markets 1, 7, 1001 and 1008, the first match.
    static CMerch* FindInDiagnoseMarkets(CMerchManager& Merchs, const CString& StrCode);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    CString m_StrCode;
    CString m_StrMessage;
    CMerch* m_pMerch = nullptr;
};
