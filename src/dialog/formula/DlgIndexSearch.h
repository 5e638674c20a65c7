// CDlgIndexSearch: asks for the keyword the formula manager searches its list for. UI
// thread only.
#pragma once

#include "afx.h"
#include "ctrlpack/DialogEx.h"

class CDlgIndexSearch : public CDialogEx {
    DECLARE_DYNAMIC(CDlgIndexSearch)
public:
    enum { IDD = 774, IDC_KEYWORD = 1972, IDC_LABEL = 1973 };
    static constexpr COLORREF kBackColor = RGB(230, 230, 230);

    explicit CDlgIndexSearch(CWnd* pParent = nullptr);

    // The keyword confirmed with OK (may be empty).
    CString GetKeyword() const { return m_StrKeyword; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    CString m_StrKeyword;
};
