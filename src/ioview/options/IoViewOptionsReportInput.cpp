// The options T-quote view: the code text (completed with the current month, taken apart
// for the chain), the first load, the keyboard spirit, the month spin and the command
// buttons that choose a chain or open the list, strategy and pain pages.
#include "ioview/options/IoViewOptionsReport.h"

#include "app/AppServices.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/OptionProduct.h"
#include "dialog/options/DlgOptList.h"
#include "dialog/options/DlgOptStrategy.h"
#include "dialog/options/DlgPainMap.h"
#include "ctrlpack/ButtonSTMain.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

#include <cstdlib>
#include <ctime>

namespace {

constexpr wchar_t kOptionMonthLetters[12] = {L'F', L'G', L'H', L'J', L'K', L'M', L'N', L'Q', L'U', L'V', L'X', L'Z'};

// "W" and two digits ending the text at iPos.
bool OptionsIsWeeklySuffixAt(const CString& Str, int iPos)
{
    // The first two tests guard the indexing: once iPos is not negative and exactly three
    // characters remain, the reads up to iPos + 2 stay inside the text. "HSIF5W12" has length 8,
    // so only iPos 5 can match.
    return iPos >= 0 && iPos + 3 == Str.GetLength() && Str[iPos] == L'W' && Str[iPos + 1] >= L'0' &&
           Str[iPos + 1] <= L'9' && Str[iPos + 2] >= L'0' && Str[iPos + 2] <= L'9';
}

// The volume caption of the summary grid reads "总成交量/额" for this code.
bool OptionsShowsVolumeAmount(const CString& StrCode)
{
    return StrCode.CompareNoCase(L"HSIV") == 0;
}

}  // namespace

wchar_t CIoViewOptionsReport::MonthToFuturesLetter(int iMonth)
{
    return (iMonth >= 1 && iMonth <= 12) ? kOptionMonthLetters[iMonth - 1] : 0;
}

int CIoViewOptionsReport::FuturesLetterToMonth(wchar_t c)
{
    // The index is one less than the month: L'F' gives 1, L'U' (index 8) gives 9. The match is
    // case-sensitive, and the zero character NormalizeInputCode uses for short text finds nothing.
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
    // wcstol stops at the first non-digit and gives 0 for empty text, so such input ends at the
    // final 0 instead of failing.
    const int iKind = std::wcstol(StrKind.GetString(), nullptr, 10);
    if (iKind == 6 || iKind == 22)
        return 1;
    if (iKind == 7 || iKind == 23)
        return 2;
    return 0;
}

// Cuts from the outside in: leading dot, weekly suffix, product, then month and year from the
// rest. ".HSIVF5W12" gives the weekly part "W12"; the remaining "HSIVF5" has six characters, so
// the product is "HSIV", the month L'F' and the year L'5'.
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
        // Length alone decides the product's width: "HSIF5" splits into "HSI" and "F5". A bare
        // "HSIV" would split into "HSI" and "V", so a four-letter product is recognised only when
        // month and year follow it, as NormalizeInputCode leaves the text.
        const int iLen = Str.GetLength() == 6 ? 4 : 3;
        parts.m_StrProductCode = Str.Left(iLen);
        Str = Str.Mid(iLen);
    }
    int iDigit = 0;
    if (Str.GetLength() > 1) {
        const wchar_t last = Str[Str.GetLength() - 1];
        const wchar_t prev = Str[Str.GetLength() - 2];
        // Month and year are set together or not at all here. A lone month letter is taken by the
        // branch below, with the year left cleared.
        if (DigitCharValue(last, iDigit) && FuturesLetterToMonth(prev) > 0) {
            parts.m_cYear = last;
            parts.m_cMonth = prev;
        }
    } else if (Str.GetLength() == 1 && FuturesLetterToMonth(Str[0]) > 0) {
        parts.m_cMonth = Str[0];
    }
}

void CIoViewOptionsReport::GetInputMonthNow(int& iYear, int& iMonth)
{
    // The market's month: the server's clock when connected, else the machine's.
    CGmtTime Now;
    if (!GetNowServerTime(Now))
        Now = CGmtTime(int64_t(std::time(nullptr)));
    tm Fields{};
    GetMarketTm(Now, &Fields);
    iYear = Fields.tm_year + 1900;
    iMonth = Fields.tm_mon + 1;
}

// Works in place and leaves text of two characters or fewer alone. In a January of a year ending
// in 5, "HSI" becomes "HSIF5" and "ABCDF" becomes "ABCDF5", while "HSIF5W12" stays the same: its
// weekly suffix is taken off for the test and put back.
void CIoViewOptionsReport::NormalizeInputCode(CString& StrText)
{
    CString Str = StrText;
    CString StrWeekly;
    if (Str.GetLength() > 7 && OptionsIsWeeklySuffixAt(Str, Str.GetLength() - 3)) {
        StrWeekly = Str.Right(3);
        Str = Str.Left(Str.GetLength() - 3);
    }
    if (Str.GetLength() <= 2)
        return;
    const int iLen = Str.GetLength();
    // Up to four characters count as a bare product: last and prev stay 0, so both month and year
    // are appended.
    const wchar_t last = iLen > 4 ? Str[iLen - 1] : 0;
    const wchar_t prev = iLen > 4 ? Str[iLen - 2] : 0;
    int iDigit = 0;
    if (!(DigitCharValue(last, iDigit) && FuturesLetterToMonth(prev) > 0)) {
        int iYear = 0, iMonth = 0;
        GetInputMonthNow(iYear, iMonth);
        CString StrYear, StrNow;
        StrYear.Format(L"%d", iYear % 10);
        StrNow.Format(L"%c%s", MonthToFuturesLetter(iMonth), StrYear.GetString());
        if (FuturesLetterToMonth(prev) > 0)
            Str = Str.Left(iLen - 2) + StrNow;
        else if (FuturesLetterToMonth(last) > 0)
            Str += StrYear;
        else
            Str += StrNow;
    }
    StrText = Str + StrWeekly;
}

CString CIoViewOptionsReport::GetInputCodeText() const
{
    // Until the edit window exists, the tip is the only place holding the code; SetInputCodeText
    // fills it in either case.
    if (::IsWindow(m_EditCode.GetSafeHwnd())) {
        CString Str;
        m_EditCode.GetWindowText(Str);
        return Str;
    }
    return m_EditCode.GetTipText();
}

void CIoViewOptionsReport::SetInputCodeText(const CString& StrCode)
{
    // The tip keeps the code shown when the user empties the box.
    m_EditCode.SetTipText(StrCode);
    if (::IsWindow(m_EditCode.GetSafeHwnd()))
        m_EditCode.SetWindowText(StrCode);
}

bool CIoViewOptionsReport::ApplyInputCode()
{
    // Comes before the build so that a refused code does not leave the former chain on show.
    ClearOptionChain();
    const bool bBuilt = BuildOptionChain(GetInputCodeText(), m_OptionChain) != 0;
    if (bBuilt) {
        ResetGridRows();
        m_bPendingSpotRefresh = 1;
        RequestChainRealtimePrices(false);
        RequestVisibleRealtimePrices();
        RequestSpotKLine();
    }
    // ResetGridRows already does this on success; this call serves the refused code, when the
    // strategy button must go grey.
    UpdateChainButtons();
    // The title shows the chain's name or the reason it was refused.
    if (m_hWnd)
        Invalidate(FALSE);
    return bBuilt;
}

bool CIoViewOptionsReport::ApplyChosenCode(const CString& StrCode)
{
    SetInputCodeText(StrCode);
    SetVolumeHeadText(7, OptionsShowsVolumeAmount(StrCode));
    if (!ApplyInputCode())
        return false;
    OnContainer_ShowLayout(0);
    return true;
}

BOOL CIoViewOptionsReport::HandleCodeEditKey(const MSG* pMsg)
{
    if (!pMsg || pMsg->message != WM_KEYDOWN || pMsg->wParam != VK_RETURN || !m_EditCode.GetSafeHwnd() ||
        pMsg->hwnd != m_EditCode.GetSafeHwnd())
        return FALSE;
    // From here on TRUE is returned whatever happens, so Enter never travels further; an empty box
    // keeps the present chain.
    CString Str = GetInputCodeText();
    Str.Trim();
    if (Str.IsEmpty())
        return TRUE;
    NormalizeInputCode(Str);
    ApplyChosenCode(Str);
    return TRUE;
}

LRESULT CIoViewOptionsReport::OnFirstLoad(WPARAM, LPARAM)
{
    // Taken as a copy, because ApplyInputCode clears the chain it comes from.
    const CString StrInput = m_OptionChain.m_StrInput;
    if (StrInput.IsEmpty()) {
        ResetGridRows();
        return 0;
    }
    if (StrInput.CompareNoCase(L"HSI") == 0)
        SetVolumeHeadText(7, true);
    CString Str = StrInput;
    NormalizeInputCode(Str);
    SetInputCodeText(Str);
    ApplyInputCode();
    return 0;
}

LRESULT CIoViewOptionsReport::OnSearchButton(WPARAM, LPARAM)
{
    DisplayKeyboardDlg(m_RectEdit);
    return 0;
}

LRESULT CIoViewOptionsReport::OnHotKeyMerch(WPARAM wParam, LPARAM)
{
    // Takes the key (deleting it) and tells the spirit its choice was taken.
    CMerch* pMerch = TakeSpiritMerch(wParam);
    if (!pMerch)
        return 0;
    CString Str = pMerch->m_MerchInfo.m_StrProductCode;
    // An underlying stands for the option product named by its option key.
    if (Str.IsEmpty() && !pMerch->m_MerchInfo.m_StrOptionKey.IsEmpty() && m_pAbsCenterManager) {
        COptionProductMap aProducts;
        // An option key that names no product leaves Str empty; the handler then returns 0 and the
        // present chain stays.
        if (m_pAbsCenterManager->GetOptionProducts(aProducts) && aProducts.count(pMerch->m_MerchInfo.m_StrOptionKey))
            Str = pMerch->m_MerchInfo.m_StrOptionKey;
    }
    if (Str.IsEmpty())
        return 0;
    const int iExpiry = pMerch->m_MerchInfo.m_iExpiryDate;
    // The expiry is read as year, month, day digits: 20250129 / 100 % 100 is 1, hence L'F', and
    // 20250129 / 10000 % 10 is 5, which appends "F5". Without a valid month nothing is appended
    // and NormalizeInputCode supplies the current one.
    const wchar_t cMonth = MonthToFuturesLetter(iExpiry / 100 % 100);
    if (iExpiry > 0 && cMonth != 0)
        Str.AppendFormat(L"%c%d", cMonth, iExpiry / 10000 % 10);
    NormalizeInputCode(Str);
    SetInputCodeText(Str);
    SetVolumeHeadText(7, OptionsShowsVolumeAmount(Str));
    if (ApplyInputCode())
        OnContainer_ShowLayout(0);
    return 1;
}

LRESULT CIoViewOptionsReport::OnMonthSpin(int iDelta)
{
    if (!m_pAbsCenterManager || m_OptionChain.m_aLines.IsEmpty())
        return 0;
    COptionProductMap aProducts;
    if (!m_pAbsCenterManager->GetOptionProducts(aProducts) || aProducts.empty())
        return 0;
    const T_OptionProduct* pProduct = nullptr;
    for (const auto& Entry : aProducts)
        if (Entry.second.m_StrCode == m_OptionChain.m_StrProductCode) {
            // Points into the local aProducts, which must stay alive until the new code text has
            // been put together below.
            pProduct = &Entry.second;
            break;
        }
    if (!pProduct || pProduct->m_aMonths.empty())
        return 0;
    const CMerch* pCall = m_OptionChain.m_aLines[0].pMerchCall;
    if (!pCall)
        return 0;
    const int iCurrent = pCall->m_MerchInfo.m_iExpiryDate;
    const int iCount = int(pProduct->m_aMonths.size());
    int iPos = -1;
    for (int i = 0; i < iCount; ++i)
        if (pProduct->m_aMonths[size_t(i)].m_iMonth == iCurrent) {
            iPos = i;
            break;
        }
    if (iPos < 0)
        return 0;
    // One step whatever the size of iDelta, wrapping at both ends: with four months, position 3
    // goes on to 0 and position 0 goes back to 3.
    iPos += iDelta > 0 ? 1 : -1;
    if (iPos < 0)
        iPos = iCount - 1;
    else if (iPos >= iCount)
        iPos = 0;
    SetInputCodeText(pProduct->m_StrCode + pProduct->m_aMonths[size_t(iPos)].m_StrSuffix);
    ApplyInputCode();
    OnContainer_ShowLayout(0);
    return 0;
}

void CIoViewOptionsReport::OnBtnOptionList()
{
    CDlgOptList Dlg(nullptr);
    if (Dlg.DoModal() != IDOK)
        return;
    T_OptListSelection Chosen;
    Dlg.GetChosenItem(Chosen);
    if (!Chosen.m_StrMonthCode.IsEmpty())
        ApplyChosenCode(Chosen.m_StrMonthCode);
}

void CIoViewOptionsReport::OnBtnOptionStrategy()
{
    // Without a chain the strategy page would open on no code at all.
    if (m_OptionChain.m_StrInputUsed.IsEmpty() || m_OptionChain.m_aLines.IsEmpty()) {
        UpdateChainButtons();
        ShowToastMessageAt(m_hWnd, LgConvertTS(L"没有可用的期权合约, 请先输入有效的期权代码"), 2, 2000);
        return;
    }
    CDlgOptStrategy Dlg(nullptr);
    // The code comes from the chain and not from the edit box, whose text may have been typed over
    // since.
    Dlg.SetOptionView(this, m_OptionChain.m_StrInputUsed);
    Dlg.DoModal();
}

void CIoViewOptionsReport::OnBtnPainMap()
{
    // The page draws from open interest: every contract's, fresh.
    RequestChainRealtimePrices(true);
    CDlgPainMap Dlg(nullptr);
    Dlg.SetOptionsView(this);
    Dlg.DoModal();
}
