// CDlgSelfDrawParamSet "设置参数": the nine percentages of the golden-section lines. The opener
// gives the current list (percent texts); OK refuses an empty or malformed text (a message box
// naming the parameter, its edit then selected) and a value outside 0 to 500 (a toast), and
// otherwise hands the nine texts back in ascending order of value (GetSortedParams).
// UI thread only.
#pragma once

#include "afx.h"

class CDlgSelfDrawParamSet : public CDialog {
public:
    enum { IDD = 776, IDC_DEFAULT = 1991, kParamCount = 9 };
    // The edits of parameters 1 to 9.
    static const int kEditIds[kParamCount];

    explicit CDlgSelfDrawParamSet(CWnd* pParent = NULL);
    ~CDlgSelfDrawParamSet() override;

    // The list shown at opening (percent texts); more than nine entries show the first nine,
    // fewer show "0" for the rest, none leaves every edit empty.
    CStringArray m_aPercent;

    // The nine texts in ascending order of value (equal values in parameter order).
    void GetSortedParams(CStringArray& aOut) const;
    // A parameter text: kParamOk with its value, else why it is refused.
    enum { kParamOk = -1, kParamMalformed = 0, kParamOutOfRange = 1 };
    static int CheckParam(const CString& StrText, float& fValue);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnDefault();
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    CString m_StrParams[kParamCount];
    int m_aOrder[kParamCount] = {};
    CBrush m_brStatic;
};
