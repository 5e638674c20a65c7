/*
 * Edits nine percentages as text and gives them back sorted by value. The opener fills m_aPercent
 * before showing the dialog, OnInitDialog copies it into the edits, and OnOK reads and checks all
 * nine before it closes. Sorting does not move the texts: OnOK only rearranges the indices in
 * m_aOrder, and GetSortedParams follows them, so it is meant to be called after OK.
 */
#include "dialog/settings/drawbar/DlgSelfDrawParamSet.h"

#include "app/AppServices.h"
#include "app/ShellUtils.h"
#include "gdiplus.h"
#include "quotemodel/Language.h"

#include <algorithm>
#include <cwchar>
#include <numeric>

// The position in this table is the parameter's index. The last id does not continue the run of
// the others, so ids have to be looked up here and not computed.
const int CDlgSelfDrawParamSet::kEditIds[kParamCount] = {1983, 1984, 1985, 1986, 1987, 1988, 1989, 1990, 1440};

BEGIN_MESSAGE_MAP(CDlgSelfDrawParamSet, CDialog)
ON_BN_CLICKED(CDlgSelfDrawParamSet::IDC_DEFAULT, &CDlgSelfDrawParamSet::OnDefault)
ON_WM_PAINT()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {
// The same grey as the background filled in OnPaint; the two must match or the labels stand out as
// boxes.
const COLORREF kParamDlgBack = RGB(230, 230, 230);
}

CDlgSelfDrawParamSet::CDlgSelfDrawParamSet(CWnd* pParent) : CDialog(IDD, pParent)
{
    // Until OK has succeeded, GetSortedParams returns the texts in parameter order.
    std::iota(std::begin(m_aOrder), std::end(m_aOrder), 0);
}

CDlgSelfDrawParamSet::~CDlgSelfDrawParamSet() = default;

BOOL CDlgSelfDrawParamSet::OnInitDialog()
{
    CDialog::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    const int n = int(m_aPercent.GetSize());
    for (int i = 0; i < kParamCount; ++i) {
        // Three entries fill the first three edits and put "0" in the other six. With no entries
        // the edits stay empty, and OK refuses them until they are filled.
        m_StrParams[i] = n == 0 ? CString() : i < n ? m_aPercent[i] : CString(L"0");
        SetDlgItemText(kEditIds[i], m_StrParams[i]);
    }
    return TRUE;
}

void CDlgSelfDrawParamSet::OnDefault()
{
    static const wchar_t* const kDefaults[kParamCount] = {L"0",    L"23.6",  L"38.2",  L"50.0", L"61.8",
                                                          L"100.0", L"161.8", L"261.8", L"423.6"};
    for (int i = 0; i < kParamCount; ++i) {
        m_StrParams[i] = kDefaults[i];
        SetDlgItemText(kEditIds[i], m_StrParams[i]);
    }
}

// fValue is written only once the form is right, and also when the value is then out of range.
// ".5" gives 0.5 and "500" is accepted, while "500.5" is out of range.
int CDlgSelfDrawParamSet::CheckParam(const CString& StrText, float& fValue)
{
    // Digits with at most one point, and at least one digit: "", "." and "1.2.3" are refused.
    if (!IsAllNumbersAndDot(StrText))
        return kParamMalformed;
    int iDots = 0, iDigits = 0;
    for (int i = 0; i < StrText.GetLength(); ++i)
        (StrText[i] == L'.' ? iDots : iDigits) += 1;
    if (iDots > 1 || iDigits == 0)
        return kParamMalformed;
    fValue = float(_wtof(StrText));
    if (fValue < 0 || fValue > 500)
        return kParamOutOfRange;
    return kParamOk;
}

void CDlgSelfDrawParamSet::OnOK()
{
    float aValues[kParamCount] = {};
    // All texts are read before the first check, so m_StrParams holds what was typed even when OK
    // is refused.
    for (int i = 0; i < kParamCount; ++i)
        GetDlgItemText(kEditIds[i], m_StrParams[i]);
    for (int i = 0; i < kParamCount; ++i) {
        const int iCheck = CheckParam(m_StrParams[i], aValues[i]);
        if (iCheck == kParamOk)
            continue;
        CString StrText;
        if (iCheck == kParamMalformed) {
            StrText.Format(L"参数%d输入值非法，必须是0~500的整数或者浮点数，请重新输入!", i + 1);
            if (TipsMessageBox(LgConvertTS(StrText), nullptr, MB_OK, true) == IDOK)
                if (auto* pEdit = static_cast<CEdit*>(GetDlgItem(kEditIds[i]))) {
                    pEdit->SetFocus();
                    pEdit->SetSel(0, -1);
                }
        } else {
            StrText.Format(L"参数%d值必须在0~500之间，请重新输入", i + 1);
            ShowToastMessage(LgConvertTS(StrText), 0, 2000);
        }
        // Stops at the first refused parameter and keeps the dialog open with the old order
        // untouched.
        return;
    }
    // Starting again from 0 to 8 makes the stable sort keep equal values in parameter order, even
    // after an earlier OK. If the first three values are 50, 0 and 23.6, their indices end up in
    // the order 1, 2, 0.
    std::iota(std::begin(m_aOrder), std::end(m_aOrder), 0);
    std::stable_sort(std::begin(m_aOrder), std::end(m_aOrder), [&aValues](int a, int b) { return aValues[a] < aValues[b]; });
    CDialog::OnOK();
}

void CDlgSelfDrawParamSet::GetSortedParams(CStringArray& aOut) const
{
    aOut.RemoveAll();
    for (int i : m_aOrder)
        aOut.Add(m_StrParams[i]);
}

void CDlgSelfDrawParamSet::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (rc.IsRectEmpty())
        return;
    CDC MemDC;
    MemDC.CreateCompatibleDC(&dc);
    CBitmap Bmp;
    Bmp.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height());
    CBitmap* pOld = MemDC.SelectObject(&Bmp);
    {
        // The inner block ends the Graphics object before the bitmap is copied to the screen, so
        // its drawing is complete by then.
        Gdiplus::Graphics g(MemDC.GetSafeHdc());
        Gdiplus::SolidBrush Back(Gdiplus::Color(255, 230, 230, 230));
        g.FillRectangle(&Back, 0, 0, rc.Width(), rc.Height());
    }
    dc.BitBlt(0, 0, rc.Width(), rc.Height(), &MemDC, 0, 0, SRCCOPY);
    // The old bitmap goes back first, because a bitmap must not be deleted while it is selected
    // into a device context.
    MemDC.SelectObject(pOld);
}

HBRUSH CDlgSelfDrawParamSet::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor == CTLCOLOR_STATIC) {
        // Created on first use and kept as a member, because Windows uses the returned brush after
        // this handler ends.
        if (!m_brStatic.GetSafeHandle())
            m_brStatic.CreateSolidBrush(kParamDlgBack);
        pDC->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(m_brStatic.GetSafeHandle());
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}
