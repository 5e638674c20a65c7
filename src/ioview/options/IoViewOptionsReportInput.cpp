// The options T-quote view: the code text, the first load, the keyboard spirit, the month
// spin and the command buttons. The code helpers are complete; the handlers are minimal
// until the commands land.
#include "ioview/options/IoViewOptionsReport.h"

#include <cstdlib>

namespace {

constexpr wchar_t kOptionMonthLetters[12] = {L'F', L'G', L'H', L'J', L'K', L'M', L'N', L'Q', L'U', L'V', L'X', L'Z'};

bool OptionsIsWeeklySuffixAt(const CString& Str, int iPos)
{
    return iPos >= 0 && iPos + 3 == Str.GetLength() && Str[iPos] == L'W' && Str[iPos + 1] >= L'0' &&
           Str[iPos + 1] <= L'9' && Str[iPos + 2] >= L'0' && Str[iPos + 2] <= L'9';
}

}  // namespace

wchar_t CIoViewOptionsReport::MonthToFuturesLetter(int iMonth)
{
    return (iMonth >= 1 && iMonth <= 12) ? kOptionMonthLetters[iMonth - 1] : 0;
}

int CIoViewOptionsReport::FuturesLetterToMonth(wchar_t c)
{
    for (int i = 0; i < 12; ++i)
        if (kOptionMonthLetters[i] == c)
            return i + 1;
    return 0;
}

bool CIoViewOptionsReport::DigitCharValue(wchar_t c, int& iValue)
{
    if (c >= L'0' && c <= L'9') {
        iValue = int(c - L'0');
        return true;
    }
    iValue = 0;
    return false;
}

int CIoViewOptionsReport::ParseCallPutKind(const CString& StrKind)
{
    const int iKind = std::wcstol(StrKind.GetString(), nullptr, 10);
    if (iKind == 6 || iKind == 22)
        return 1;
    if (iKind == 7 || iKind == 23)
        return 2;
    return 0;
}

void CIoViewOptionsReport::ParseOptionCode(const CString& StrText, T_OptionCodeParts& parts)
{
    parts.Clear();
    CString Str = StrText;
    if (!Str.IsEmpty() && Str[0] == L'.')
        Str = Str.Mid(1);
    if (Str.GetLength() > 2 && OptionsIsWeeklySuffixAt(Str, Str.GetLength() - 3)) {
        parts.m_StrWeekly = Str.Right(3);
        Str = Str.Left(Str.GetLength() - 3);
    }
    if (Str.GetLength() > 2) {
        const int iLen = Str.GetLength() == 6 ? 4 : 3;
        parts.m_StrProductCode = Str.Left(iLen);
        Str = Str.Mid(iLen);
    }
    int iDigit = 0;
    if (Str.GetLength() > 1) {
        const wchar_t last = Str[Str.GetLength() - 1];
        const wchar_t prev = Str[Str.GetLength() - 2];
        if (DigitCharValue(last, iDigit) && FuturesLetterToMonth(prev) > 0) {
            parts.m_cYear = last;
            parts.m_cMonth = prev;
        }
    } else if (Str.GetLength() == 1 && FuturesLetterToMonth(Str[0]) > 0) {
        parts.m_cMonth = Str[0];
    }
}

void CIoViewOptionsReport::NormalizeInputCode(CString&) {}

bool CIoViewOptionsReport::ApplyInputCode()
{
    return false;
}

LRESULT CIoViewOptionsReport::OnFirstLoad(WPARAM, LPARAM)
{
    return 0;
}

LRESULT CIoViewOptionsReport::OnSearchButton(WPARAM, LPARAM)
{
    return 0;
}

LRESULT CIoViewOptionsReport::OnHotKeyMerch(WPARAM, LPARAM)
{
    return 0;
}

LRESULT CIoViewOptionsReport::OnMonthSpin(int)
{
    return 0;
}

void CIoViewOptionsReport::OnBtnOptionList() {}
void CIoViewOptionsReport::OnBtnOptionStrategy() {}
void CIoViewOptionsReport::OnBtnPainMap() {}
