/*
 * Lines up figures by putting blanks in front of them, counting two blanks to a digit, and picks
 * the marker for a security's VCM and CAS flags.
 */
#include "ioview/hk/HkPanelText.h"

#include "quotemodel/Merch.h"

#include <cmath>

CString HkPadBrokerCount(int iCount, int iWidth)
{
    // Each case fills the same room: in width 2, a 7 gets three blanks, a 12 gets one, and no
    // count gets five.
    if (iCount <= 0)
        return iWidth == 2 ? CString(L' ', 5) : iWidth == 3 ? CString(L' ', 7) : CString();
    CString StrCount;
    StrCount.Format(L"%d", iCount);
    const int iDigits = StrCount.GetLength();
    if (iDigits > iWidth)
        return StrCount;
    return CString(L' ', 2 * (iWidth - iDigits) + 1) + StrCount;
}

double HkVolumeTextWidth(const CString& StrText)
{
    double f = StrText.GetLength();
    if (StrText.Find(L'.') >= 0)
        f -= 0.5;
    if (StrText.Find(L'K') >= 0)
        f += 0.5;
    return f;
}

CString HkPadToWidth(const CString& StrText, double fWidth)
{
    const double d = fWidth - HkVolumeTextWidth(StrText);
    if (d <= 0)
        return StrText;
    // "12.5" measures 3.5, so a width of 4 needs ceil(2 x 0.5) = 1 blank.
    const int n = int(std::ceil(2 * d));
    return CString(L' ', n) + StrText;
}

CString HkVcmCasMarker(const CMerch* pMerch)
{
    if (!pMerch)
        return CString();
    const DWORD dwFlag = pMerch->m_MerchInfo.m_dwFlag;
    const bool bVcm = (dwFlag & CMerchInfo::EMFVcm) != 0, bCas = (dwFlag & CMerchInfo::EMFCas) != 0;
    // Tested first, since either single test would also match a security with both flags.
    if (bVcm && bCas)
        return L"(V&C)";
    if (bVcm)
        return L"(V)";
    if (bCas)
        return L"(C)";
    return CString();
}
