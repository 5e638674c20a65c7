/*
 * Steps a floating-point value whose only store is the buddy's text: GetValue parses it, and
 * OnDeltaPos adds the step, limits the result and writes it back through SetBuddyText. The
 * control's integer position is a scaled image of that value, which SetThumbFromValue computes. A
 * range may be given before the window exists; the members keep it, and InitRange sends it once
 * the control is created or subclassed.
 */
#include "common/NumSpinCtrl.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cwchar>

IMPLEMENT_DYNAMIC(CNumSpinCtrl, CSpinButtonCtrl)

BEGIN_MESSAGE_MAP(CNumSpinCtrl, CSpinButtonCtrl)
    ON_WM_CREATE()
    ON_NOTIFY_REFLECT(UDN_DELTAPOS, &CNumSpinCtrl::OnDeltaPos)
END_MESSAGE_MAP()

CNumSpinCtrl::CNumSpinCtrl()
    : m_dMin(0.0), m_dMax(100.0), m_dStep(1.0), m_iIntRange(100), m_iDecimals(-1), m_bTrimTrailingZeros(TRUE),
      m_chDecimalPoint(L'.')
{
    const lconv* pConv = std::localeconv();
    // The cast to unsigned char keeps a byte above 127 from becoming a negative value when
    // widened.
    if (pConv && pConv->decimal_point && pConv->decimal_point[0])
        m_chDecimalPoint = wchar_t(static_cast<unsigned char>(pConv->decimal_point[0]));
    SetDecimals(-1);
    SetFormat(nullptr);
}

CNumSpinCtrl::~CNumSpinCtrl() = default;

void CNumSpinCtrl::SetRangeAndDelta(double dMin, double dMax, double dStep)
{
    m_dMin = dMin;
    m_dMax = dMax;
    m_dStep = dStep;
    // A zero step would be the divisor in the step count below.
    if (dStep == 0.0)
        return;
    // The position is a 16-bit value: a fine step over a wide range gets fewer positions.
    const double dSteps = std::fabs((dMax - dMin) / dStep);
    // 0 to 100 by 1 gives 100; 0 to 1000 by 0.01 would need 100000 and gets 32767. NaN fails the
    // comparison, so it has its own test before the cast to int.
    m_iIntRange = dSteps >= double(kMaxIntRange) || std::isnan(dSteps) ? int(kMaxIntRange) : int(dSteps);
    if (m_hWnd) {
        SendMessage(UDM_SETRANGE32, 0, m_iIntRange);
        // The same value maps to another position once the range has changed.
        SetThumbFromValue(GetValue());
    }
}

void CNumSpinCtrl::GetRangeAndDelta(double& dMin, double& dMax, double& dStep) const
{
    dMin = m_dMin;
    dMax = m_dMax;
    dStep = m_dStep;
}

double CNumSpinCtrl::GetValue() const
{
    if (!m_hWnd)
        return 0.0;
    HWND hBuddy = reinterpret_cast<HWND>(::SendMessageW(m_hWnd, UDM_GETBUDDY, 0, 0));
    if (!hBuddy || !::IsWindow(hBuddy))
        return 0.0;
    wchar_t szText[256] = {};
    ::GetWindowTextW(hBuddy, szText, 256);
    return std::wcstod(szText, nullptr);
}

void CNumSpinCtrl::SetValue(double dValue)
{
    SetBuddyText(dValue);
    SetThumbFromValue(dValue);
}

void CNumSpinCtrl::SetFormat(const wchar_t* pszFormat)
{
    m_StrFormat = pszFormat ? pszFormat : L"";
}

void CNumSpinCtrl::InitRange()
{
    SetRangeAndDelta(m_dMin, m_dMax, m_dStep);
}

void CNumSpinCtrl::SetThumbFromValue(double dValue)
{
    // Equal limits would make the scaling below divide by zero.
    if (m_dMax == m_dMin || !m_hWnd)
        return;
    int iPos = 0;
    // Values outside stick to an end; the rest are scaled and rounded. From 0 to 1 by 0.25 the
    // range is 4, and 0.7 gives 2.8 + 0.5, cut to 3.
    if (dValue < m_dMin)
        iPos = 0;
    else if (dValue > m_dMax)
        iPos = m_iIntRange;
    else
        iPos = int(m_iIntRange * (dValue - m_dMin) / (m_dMax - m_dMin) + 0.5);
    SendMessage(UDM_SETPOS, 0, MAKELONG(short(iPos), 0));
}

void CNumSpinCtrl::SetBuddyText(double dValue)
{
    if (!m_hWnd)
        return;
    HWND hBuddy = reinterpret_cast<HWND>(::SendMessageW(m_hWnd, UDM_GETBUDDY, 0, 0));
    if (!hBuddy || !::IsWindow(hBuddy))
        return;
    CString StrText;
    if (m_StrFormat.IsEmpty())
        StrText = FormatValue(dValue);
    else
        StrText.Format(m_StrFormat, dValue);
    ::SetWindowTextW(hBuddy, StrText);
}

CString CNumSpinCtrl::FormatValue(double dValue) const
{
    CString StrText;
    StrText.Format(L"%g", dValue);
    if (m_iDecimals == -1)
        return StrText;

    // The first pass lets %g choose the notation: 1234567 prints as 1.23457e+06, so with 2
    // decimals the second pass gives 1.23e+06.
    const bool bExponent = StrText.Find(L'e') >= 0;
    CString StrFormat;
    StrFormat.Format(bExponent ? L"%%.%de" : L"%%.%df", m_iDecimals);
    StrText.Format(StrFormat, dValue);
    // Without a decimal point, trimming would eat whole digits: 100 with 0 decimals would become
    // 1.
    if (!m_bTrimTrailingZeros || StrText.Find(m_chDecimalPoint) < 0)
        return StrText;

    const wchar_t szTrail[] = {m_chDecimalPoint, 0};
    // Only the mantissa is trimmed, so 1.00e+10 becomes 1e+10 and the exponent keeps its zero.
    if (bExponent) {
        const int iE = StrText.Find(L'e');
        CString StrMantissa = StrText.Left(iE);
        const CString StrExponent = StrText.Mid(iE);
        StrMantissa.TrimRight(L'0');
        StrMantissa.TrimRight(szTrail);
        return StrMantissa + StrExponent;
    }
    StrText.TrimRight(L'0');
    StrText.TrimRight(szTrail);
    return StrText;
}

void CNumSpinCtrl::PreSubclassWindow()
{
    CSpinButtonCtrl::PreSubclassWindow();
    InitRange();
}

int CNumSpinCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CSpinButtonCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitRange();
    return 0;
}

void CNumSpinCtrl::OnDeltaPos(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* pUpDown = reinterpret_cast<const NMUPDOWN*>(pNMHDR);
    double dNew = GetValue() + pUpDown->iDelta * m_dStep;
    const bool bWrap = (GetStyle() & UDS_WRAP) != 0;
    // A value that misses an end by rounding only stands as computed.
    if (pUpDown->iDelta < 0) {
        // The tolerance grows with the value but never falls below 1e-9, so it still works around
        // 0.
        const double dTolerance = std::max(std::fabs(1e-9 * std::max(dNew, m_dMin)), 1e-9);
        if (m_dMin - dNew > dTolerance)
            dNew = bWrap ? m_dMax : m_dMin;
    } else {
        // With a maximum of 100, a step to 101 is over by 1 against a tolerance of about 1e-7, so
        // it gives 100, or the minimum when wrapping.
        const double dTolerance = std::max(std::fabs(1e-9 * std::max(dNew, m_dMax)), 1e-9);
        if (dNew - m_dMax > dTolerance)
            dNew = bWrap ? m_dMin : m_dMax;
    }
    SetBuddyText(dNew);
    *pResult = 0;
}
