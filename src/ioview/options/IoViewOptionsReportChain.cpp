// The options T-quote view: the option chain, its requests and realtime updates, and the
// maximum-pain data.
#include "ioview/options/IoViewOptionsReport.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/OptionProduct.h"
#include "ctrlpack/ButtonSTMain.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/GmtTime.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/RealtimePrice.h"
#include "quotemodel/UtilTool.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Floats from 128 upward lie more than 1e-5 apart, so for such strikes this amounts to an equality
// test; the tolerance only joins strikes below that which differ by rounding.
constexpr float kOptionsStrikeEps = 1e-5f;

// A contract's weekly suffix: "W" and two digits at the end of a code longer than 3.
CString OptionsContractWeekly(const CMerch* pMerch)
{
    const CString& StrCode = pMerch->GetCode();
    const int n = StrCode.GetLength();
    // The length test runs first, so n - 3 is a valid index. A code ending in "W05" gives "W05",
    // while a code that is only those three characters gives an empty string, as does a contract
    // with no suffix.
    if (n > 3 && StrCode[n - 3] == L'W' && iswdigit(StrCode[n - 2]) && iswdigit(StrCode[n - 1]))
        return StrCode.Right(3);
    return CString();
}

// yyyymm01 of the current month on the market clock (the system clock without one).
int OptionsFirstOfMonth(CAbsCenterManager* pCenter)
{
    // The result has the same yyyymmdd form as m_iExpiryDate, so the two compare as plain
    // integers: any day in June 2024 gives 20240601, and an expiry of 20240614 is not below it.
    CGmtTime Now = pCenter ? pCenter->GetServerTime() : CGmtTime();
    if (Now.GetTime() <= 0)
        Now = CGmtTime::GetCurrentTime();
    const CTime Local = Now.ToLocalTime();
    return Local.GetYear() * 10000 + Local.GetMonth() * 100 + 1;
}

}  // namespace

// ---- building a chain -------------------------------------------------------------------------

int CIoViewOptionsReport::BuildOptionChain(const CString& StrInput, T_OptionChain& chain)
{
    // The caller's chain is emptied before anything can fail, so every early return leaves no
    // contracts from a previous input in it.
    chain.Clear();
    if (StrInput.IsEmpty())
        return 0;
    // Kept even when the input turns out to be invalid; m_StrInputUsed is set only after the code
    // was parsed and the markets were searched.
    chain.m_StrInput = StrInput;
    T_OptionCodeParts parts;
    ParseOptionCode(StrInput, parts);
    const int iProductLen = parts.m_StrProductCode.GetLength();
    const int iMonth = FuturesLetterToMonth(parts.m_cMonth);
    CLanguage& Lang = CLanguage::GetInistance();
    // A month of 0 means the letter names no month. The title then carries the error text, and
    // since 0 is returned with no lines or merchs set, that text is all there is to show.
    if ((iProductLen != 3 && iProductLen != 4) || iMonth == 0) {
        chain.m_StrTitle = Lang.TranslateText(L"IoViewOptionsReport_2488_0", L"无效的商品名");
        chain.m_StrMonth.Empty();
        return 0;
    }
    chain.m_StrProductCode = parts.m_StrProductCode;
    T_OptionProduct product;
    // An unknown product is no error: the multiplier keeps the value Clear() gave it and the chain
    // is still built.
    if (FindOptionUnderlying(parts.m_StrProductCode, product))
        chain.m_iMultiplier = product.m_iMultiplier;
    // -1 means the input has no year digit. Options of the wanted month are then taken whatever
    // their year, and keepBetter picks among them.
    int iYear = -1;
    int iDigit = 0;
    if (DigitCharValue(parts.m_cYear, iDigit))
        iYear = iDigit;

    CMerchManager* pManager = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager() : nullptr;
    std::vector<CMarket*> aFutureMarkets, aOptionMarkets, aSpotMarkets;
    // Without a manager the three lists stay empty and the method ends in the "not found" branch,
    // so the loops below need no check of their own.
    if (pManager) {
        for (INT_PTR b = 0; b < pManager->m_BreedListPtr.GetSize(); ++b) {
            CBreed* pBreed = pManager->m_BreedListPtr[b];
            for (INT_PTR m = 0; pBreed && m < pBreed->m_MarketListPtr.GetSize(); ++m) {
                CMarket* pMarket = pBreed->m_MarketListPtr[m];
                if (!pMarket)
                    continue;
                const int iType = int(pMarket->GetReportType());
                if (iType == 5)
                    aFutureMarkets.push_back(pMarket);
                if (iType == 12)
                    aOptionMarkets.push_back(pMarket);
                // The three tests are independent, so a market can be entered in more than one
                // list.
                if (pMarket->GetMarketId() == 2002 || pMarket->GetMarketId() == 2006)
                    aSpotMarkets.push_back(pMarket);
            }
        }
    }
    // Expiry dates are yyyymmdd integers. For 20240621, dividing by 100 gives 202406 and the
    // remainder by 100 is month 6; dividing by 10000 gives 2024 and the remainder by 10 is year
    // digit 4, the single digit an option code carries. Years ten apart therefore look alike here.
    auto expiryMonth = [](const CMerch* p) { return (p->m_MerchInfo.m_iExpiryDate / 100) % 100; };
    auto expiryYear = [](const CMerch* p) { return (p->m_MerchInfo.m_iExpiryDate / 10000) % 10; };

    std::vector<CMerch*> aOptions;
    for (CMarket* pMarket : aOptionMarkets) {
        for (INT_PTR i = 0; i < pMarket->m_MerchsPtr.GetSize(); ++i) {
            CMerch* p = pMarket->m_MerchsPtr[i];
            if (!p || p->m_MerchInfo.m_StrProductCode.CompareNoCase(parts.m_StrProductCode) != 0)
                continue;
            if (expiryMonth(p) != iMonth || (iYear >= 0 && expiryYear(p) != iYear))
                continue;
            // This is an equality test in both directions: a weekly input takes only that week's
            // contracts, and an input whose weekly part is empty takes only contracts without a
            // suffix.
            if (OptionsContractWeekly(p) != parts.m_StrWeekly)
                continue;
            // Contracts that are neither call nor put are dropped here, because the line building
            // below treats every kind other than 1 as a put.
            if (ParseCallPutKind(p->m_MerchInfo.m_StrContractKind) == 0)
                continue;
            aOptions.push_back(p);
        }
    }

    std::vector<CMerch*> aFutures;
    for (CMarket* pMarket : aFutureMarkets) {
        for (INT_PTR i = 0; i < pMarket->m_MerchsPtr.GetSize(); ++i) {
            CMerch* p = pMarket->m_MerchsPtr[i];
            if (p && p->m_MerchInfo.m_StrProductCode.CompareNoCase(parts.m_StrProductCode) == 0 &&
                expiryMonth(p) == iMonth)
                aFutures.push_back(p);
        }
    }
    const int iYearWanted = iYear >= 0 ? iYear : 0;
    for (CMerch* p : aFutures) {
        if (expiryYear(p) == iYearWanted) {
            chain.m_pMerchFuture = p;
            break;
        }
    }
    CMerch* pMerchFound = nullptr;
    // The spot is looked for in three steps, each tried only when the one before found nothing:
    // the underlying code of a future, then the underlying codes of the options, then a merch of
    // the same product code in the spot markets. Any future of the month serves for the first step
    // when none was chosen, since only its underlying code is read.
    if (!aFutures.empty() && pManager) {
        const CMerch* pFrom = chain.m_pMerchFuture ? chain.m_pMerchFuture : aFutures.front();
        const CString& StrUnderlying = pFrom->m_MerchInfo.m_StrUnderlyingCode;
        if (!StrUnderlying.IsEmpty() && pManager->FindMerch(StrUnderlying, pMerchFound))
            chain.m_pMerchSpot = pMerchFound;
    }
    for (size_t i = 0; !chain.m_pMerchSpot && pManager && i < aOptions.size(); ++i) {
        const CString& StrUnderlying = aOptions[i]->m_MerchInfo.m_StrUnderlyingCode;
        if (!StrUnderlying.IsEmpty() && pManager->FindMerch(StrUnderlying, pMerchFound))
            chain.m_pMerchSpot = pMerchFound;
    }
    // The break leaves only the inner loop; the outer condition on m_pMerchSpot then ends the
    // search, so the first match in market order wins.
    for (size_t m = 0; !chain.m_pMerchSpot && m < aSpotMarkets.size(); ++m) {
        CMarket* pMarket = aSpotMarkets[m];
        for (INT_PTR i = 0; i < pMarket->m_MerchsPtr.GetSize(); ++i) {
            CMerch* p = pMarket->m_MerchsPtr[i];
            if (p && p->m_MerchInfo.m_StrProductCode.CompareNoCase(parts.m_StrProductCode) == 0) {
                chain.m_pMerchSpot = p;
                break;
            }
        }
    }

    // Lines: one per strike; of several contracts of one kind on a strike the one expiring
    // first from the start of this month on is kept (the latest when all expired before).
    std::stable_sort(aOptions.begin(), aOptions.end(), [](const CMerch* a, const CMerch* b) {
        // The loop below compares a contract only with the line still open, so contracts of one
        // strike must be neighbours or the strike would get several lines. The stable sort keeps
        // equal strikes in market order, which decides between contracts with the same expiry: the
        // first one stays.
        return a->m_MerchInfo.m_fStrikePrice < b->m_MerchInfo.m_fStrikePrice;
    });
    const int iFirstOfMonth = OptionsFirstOfMonth(m_pAbsCenterManager);
    // With a first of month of 20240601, a kept 20240517 gives way to 20240621 because it has
    // expired and the new one is later. That gives way to 20240614, which is still to come and
    // earlier. A following 20240510 changes nothing, being below the first of the month. If all
    // are expired, only the first condition applies and the latest remains.
    auto keepBetter = [iFirstOfMonth](CMerch*& pSlot, CMerch* pNew) {
        if (!pSlot) {
            pSlot = pNew;
            return;
        }
        const int iKept = pSlot->m_MerchInfo.m_iExpiryDate;
        const int iNew = pNew->m_MerchInfo.m_iExpiryDate;
        if ((iKept < iFirstOfMonth && iNew > iKept) || (iNew >= iFirstOfMonth && iNew < iKept))
            pSlot = pNew;
    };
    T_OptionLine open;
    bool bOpen = false;
    for (CMerch* p : aOptions) {
        const float fStrike = p->m_MerchInfo.m_fStrikePrice;
        // The strike is compared with the one that opened the line, not with the previous
        // contract, so small differences cannot add up and pull a line along.
        if (!bOpen || std::fabs(fStrike - open.fStrike) > kOptionsStrikeEps) {
            if (bOpen && (open.pMerchCall || open.pMerchPut))
                chain.m_aLines.Add(open);
            open = T_OptionLine();
            open.fStrike = fStrike;
            bOpen = true;
        }
        if (ParseCallPutKind(p->m_MerchInfo.m_StrContractKind) == 1)
            keepBetter(open.pMerchCall, p);
        else
            keepBetter(open.pMerchPut, p);
    }
    // A line is stored only when the next strike appears, so the last one has to be added after
    // the loop.
    if (bOpen && (open.pMerchCall || open.pMerchPut))
        chain.m_aLines.Add(open);

    // The month shown is that of the lowest strike's call, or its put when there is no call:
    // 20240621 gives "202406". An expiry of 0 leaves the text as Clear() set it.
    if (!chain.m_aLines.IsEmpty()) {
        const T_OptionLine& first = chain.m_aLines[0];
        const CMerch* p = first.pMerchCall ? first.pMerchCall : first.pMerchPut;
        const int iExpiry = p ? p->m_MerchInfo.m_iExpiryDate : 0;
        if (iExpiry != 0)
            chain.m_StrMonth.Format(L"%d", iExpiry / 100);
    }
    chain.m_StrInputUsed = StrInput;
    if (chain.m_pMerchFuture)
        chain.m_StrTitle = CUtilTool::GetMerchNameUseLanguage(chain.m_pMerchFuture, 0);
    else if (chain.m_pMerchSpot)
        chain.m_StrTitle = CUtilTool::GetMerchNameUseLanguage(chain.m_pMerchSpot, 0);
    // One of future, spot or option lines is enough for success. A result of 1 therefore does not
    // promise any lines, and users of m_aLines must still test for an empty list.
    if (!chain.m_pMerchFuture && !chain.m_pMerchSpot && chain.m_aLines.IsEmpty()) {
        chain.m_StrTitle = Lang.TranslateText(L"IoViewOptionsReport_2617_0", L"没有找到商品");
        chain.m_StrMonth.Empty();
        return 0;
    }
    return 1;
}

// Walks all products and compares the code with case, unlike the contract search in
// BuildOptionChain, which ignores it. Returns 1 and fills out on a match; on 0 out is left
// untouched.
int CIoViewOptionsReport::FindOptionUnderlying(const CString& StrProductCode, T_OptionProduct& out)
{
    if (!m_pAbsCenterManager)
        return 0;
    COptionProductMap mapProducts;
    if (!m_pAbsCenterManager->GetOptionProducts(mapProducts))
        return 0;
    for (const auto& [key, product] : mapProducts) {
        (void)key;
        if (product.m_StrCode == StrProductCode) {
            out = product;
            return 1;
        }
    }
    return 0;
}

// Takes the lowest strike's call, or its put, as representative of the chain. The result is
// yyyymmdd, or 0 when there are no lines.
int CIoViewOptionsReport::GetChainExpiryDate()
{
    if (m_OptionChain.m_aLines.IsEmpty())
        return 0;
    const T_OptionLine& first = m_OptionChain.m_aLines[0];
    if (first.pMerchCall)
        return first.pMerchCall->m_MerchInfo.m_iExpiryDate;
    if (first.pMerchPut)
        return first.pMerchPut->m_MerchInfo.m_iExpiryDate;
    return 0;
}

void CIoViewOptionsReport::ClearOptionChain()
{
    // The pointers and lines go first, because the row updates below work on m_OptionChain and
    // must find it already empty. The merchs themselves belong to the markets' lists and are not
    // deleted.
    m_OptionChain.m_pMerchSpot = nullptr;
    m_OptionChain.m_pMerchFuture = nullptr;
    m_OptionChain.m_aLines.RemoveAll();
    m_OptionChain.m_StrTitle.Empty();
    m_OptionChain.m_StrMonth.Empty();
    m_OptionChain.m_StrInputUsed.Empty();
    m_OptionChain.m_StrInput.Empty();
    // Only the header rows remain. The grid may not exist yet, so its window handle is checked
    // before it is touched.
    if (m_GridCtrl.GetSafeHwnd())
        m_GridCtrl.SetRowCount(m_GridCtrl.GetFixedRowCount());
    UpdateSpotRow();
    UpdateFutureRow();
    if (m_hWnd)
        Invalidate();
}

// ---- collecting contracts ---------------------------------------------------------------------

void CIoViewOptionsReport::GetChainMerchs(CArray<CMerch*, CMerch*>& aMerchs)
{
    // Null sides are left out, so callers may use each entry without a check. The order is call
    // and put per strike in rising strike order, then the future, then the spot.
    aMerchs.RemoveAll();
    for (INT_PTR i = 0; i < m_OptionChain.m_aLines.GetSize(); ++i) {
        const T_OptionLine& line = m_OptionChain.m_aLines[i];
        if (line.pMerchCall)
            aMerchs.Add(line.pMerchCall);
        if (line.pMerchPut)
            aMerchs.Add(line.pMerchPut);
    }
    if (m_OptionChain.m_pMerchFuture)
        aMerchs.Add(m_OptionChain.m_pMerchFuture);
    if (m_OptionChain.m_pMerchSpot)
        aMerchs.Add(m_OptionChain.m_pMerchSpot);
}

void CIoViewOptionsReport::GetVisibleOptionLines(CArray<T_OptionLine, const T_OptionLine&>& aLines)
{
    aLines.RemoveAll();
    if (!m_GridCtrl.GetSafeHwnd())
        return;
    const CCellRange range = m_GridCtrl.GetVisibleNonFixedCellRange();
    if (!range.IsValid())
        return;
    // Five rows past the visible end are included, so a short scroll down meets lines that were
    // already asked for. With 40 rows and row 20 the last visible, iLast is 25; with 23 rows it
    // stops at 22.
    const int iLast = std::min(range.GetMaxRow() + 5, m_GridCtrl.GetRowCount() - 1);
    const int n = int(m_OptionChain.m_aLines.GetSize());
    for (int r = std::max(range.GetMinRow(), m_GridCtrl.GetFixedRowCount()); r <= iLast; ++r) {
        // A virtual grid keeps no item data: a data row's line is its index below the header.
        const int iLine = r - kFixedRows;
        if (iLine >= 0 && iLine < n)
            aLines.Add(m_OptionChain.m_aLines[iLine]);
    }
}

void CIoViewOptionsReport::GetVisibleChainMerchs(CArray<CMerch*, CMerch*>& aMerchs)
{
    // The future and spot are added even when no option line is visible, so their prices stay
    // requested wherever the grid is scrolled and also before it exists.
    aMerchs.RemoveAll();
    CArray<T_OptionLine, const T_OptionLine&> aLines;
    GetVisibleOptionLines(aLines);
    for (INT_PTR i = 0; i < aLines.GetSize(); ++i) {
        if (aLines[i].pMerchCall)
            aMerchs.Add(aLines[i].pMerchCall);
        if (aLines[i].pMerchPut)
            aMerchs.Add(aLines[i].pMerchPut);
    }
    if (m_OptionChain.m_pMerchFuture)
        aMerchs.Add(m_OptionChain.m_pMerchFuture);
    if (m_OptionChain.m_pMerchSpot)
        aMerchs.Add(m_OptionChain.m_pMerchSpot);
}

float CIoViewOptionsReport::SumCallVolume()
{
    float fSum = 0.0f;
    // A contract without a price object counts as zero, so the sum covers only what has arrived so
    // far.
    for (INT_PTR i = 0; i < m_OptionChain.m_aLines.GetSize(); ++i)
        if (const CMerch* p = m_OptionChain.m_aLines[i].pMerchCall; p && p->m_pRealtimePrice)
            fSum += p->m_pRealtimePrice->m_fVolumeTotal;
    return fSum;
}

float CIoViewOptionsReport::SumPutVolume()
{
    float fSum = 0.0f;
    for (INT_PTR i = 0; i < m_OptionChain.m_aLines.GetSize(); ++i)
        if (const CMerch* p = m_OptionChain.m_aLines[i].pMerchPut; p && p->m_pRealtimePrice)
            fSum += p->m_pRealtimePrice->m_fVolumeTotal;
    return fSum;
}

// ---- requests ---------------------------------------------------------------------------------

namespace {

// A request names its first merch in its own fields and the others in m_aMerchMore. bFirst is
// shared with the caller's loop; if it is still true afterwards, nothing was added and the request
// must not be sent.
void OptionsAddToRequest(CMmiReqRealtimePrice& req, const CMerch* p, bool& bFirst)
{
    if (bFirst) {
        req.m_iMarketId = p->GetMarketId();
        req.m_StrMerchCode = p->GetCode();
        bFirst = false;
    } else {
        req.m_aMerchMore.Add(CMerchKey(p->GetMarketId(), p->GetCode()));
    }
}

}  // namespace

void CIoViewOptionsReport::RequestChainRealtimePrices(bool bAll)
{
    CArray<CMerch*, CMerch*> aMerchs;
    GetChainMerchs(aMerchs);
    CMmiReqRealtimePrice req;
    bool bFirst = true;
    // Without bAll only contracts that have no price object yet are asked for, so a repeated call
    // sends nothing once all have one.
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i)
        if (bAll || !aMerchs[i]->m_pRealtimePrice)
            OptionsAddToRequest(req, aMerchs[i], bFirst);
    if (!bFirst)
        DoRequestViewData(req, 1, 1);
}

void CIoViewOptionsReport::RequestVisibleRealtimePrices()
{
    // The attend list is rebuilt from the rows in view along with the request, so contracts
    // scrolled out of view drop off it.
    m_aSmartAttendMerchs.RemoveAll();
    CArray<CMerch*, CMerch*> aMerchs;
    GetVisibleChainMerchs(aMerchs);
    CMmiReqRealtimePrice req;
    bool bFirst = true;
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
        m_aSmartAttendMerchs.Add(CSmartAttendMerch(aMerchs[i], EDSTPrice));
        OptionsAddToRequest(req, aMerchs[i], bFirst);
    }
    if (bFirst)
        return;
    // bForce is false, so nothing is sent while the window is hidden, though the attend list has
    // already been replaced. The center manager is told only after that list is complete.
    DoRequest(req, false);
    if (m_pAbsCenterManager)
        m_pAbsCenterManager->OnAttendChanged();
}

void CIoViewOptionsReport::DoRequest(CMmiCommBase& req, bool bForce)
{
    // bForce replaces the visibility test but not the center manager, which is needed in either
    // case.
    if (((m_hWnd && IsWindowVisible()) || bForce) && m_pAbsCenterManager)
        DoRequestViewData(req, 0, 1);
}

void CIoViewOptionsReport::RequestSpotKLine()
{
    CMerch* pSpot = m_OptionChain.m_pMerchSpot;
    // The spot gives the request its key and the manager its reference time, so without either one
    // nothing is sent.
    if (!pSpot || !m_pAbsCenterManager)
        return;
    CMmiReqMerchKLine req;
    req.m_iMarketId = pSpot->GetMarketId();
    req.m_StrMerchCode = pSpot->GetCode();
    req.m_eKLineTypeBase = EKTBDay;
    req.m_eReqTimeType = ERTYFrontCount;
    req.m_TimeSpecify = m_pAbsCenterManager->GetServerTime();
    req.m_iFrontCount = 60;
    DoRequestViewData(req, 1, 1);
}

// ---- realtime updates -------------------------------------------------------------------------

void CIoViewOptionsReport::UpdateMaxMarks()
{
    struct Best {
        // Starting at 0 with a strict comparison means a zero value marks nothing.
        long value = 0;
        int line = -1;
    } best[4];  // call OI, put OI, call volume, put volume
    for (INT_PTR i = 0; i < m_OptionChain.m_aLines.GetSize(); ++i) {
        const T_OptionLine& line = m_OptionChain.m_aLines[i];
        // A line without a real strike takes no part in the marks.
        if (line.fStrike <= 1e-6f)
            continue;
        const CMerch* aSides[2] = {line.pMerchCall, line.pMerchPut};
        for (int s = 0; s < 2; ++s) {
            const CMerch* p = aSides[s];
            if (!p || !p->m_pRealtimePrice)
                continue;
            const long iOI = long(p->m_pRealtimePrice->m_fGrossOI);
            const long iVol = long(p->m_pRealtimePrice->m_fVolumeTotal);
            if (iOI > best[s].value)
                best[s] = {iOI, int(i)};
            if (iVol > best[2 + s].value)
                best[2 + s] = {iVol, int(i)};
        }
    }
    // The column types follow the order of best[]; changing one order without the other would put
    // marks in the wrong columns.
    static const int kMarkTypes[4] = {192, 1192, 179, 1179};
    for (int k = 0; k < 4; ++k) {
        if (best[k].value > 0) {
            m_aMaxMark[k].row = best[k].line + kFixedRows;
            m_aMaxMark[k].col = FindColumnByType(kMarkTypes[k]);
        }
    }
}

// Sorts a price update by what the merch is to the chain. Future and spot refresh their own row
// and the strike column, then return; an option refreshes its cells if its row is visible, then
// the maximum marks and the bottom area.
void CIoViewOptionsReport::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    if (!pMerch)
        return;
    if (pMerch == m_OptionChain.m_pMerchFuture) {
        UpdateFutureRow();
        RefreshStrikeColumn();
        return;
    }
    if (pMerch == m_OptionChain.m_pMerchSpot) {
        UpdateSpotRow();
        RefreshStrikeColumn();
        // The flag makes the scroll happen once, on the first spot price after it was set. Left
        // set, it would pull the grid back to the money on every tick and undo the user's
        // scrolling.
        if (m_bPendingSpotRefresh) {
            ScrollToAtTheMoney();
            m_bPendingSpotRefresh = 0;
        }
        return;
    }
    const auto& aLines = m_OptionChain.m_aLines;
    if (int(pMerch->GetReportType()) != 12 || aLines.IsEmpty())
        return;
    // Contracts of another expiry are turned away before any grid work, using the first line's
    // call as the measure. With a first call expiring 20240621, an update for a 20240719 contract
    // ends here.
    if (aLines[0].pMerchCall && pMerch->m_MerchInfo.m_iExpiryDate != aLines[0].pMerchCall->m_MerchInfo.m_iExpiryDate)
        return;
    bool bInChain = false;
    if (m_GridCtrl.GetSafeHwnd()) {
        const CCellRange range = m_GridCtrl.GetVisibleNonFixedCellRange();
        const int iFixedCols = m_GridCtrl.GetFixedColumnCount();
        CClientDC dc(&m_GridCtrl);
        // Column widths are measured on this device context, so the big font has to be selected
        // before WidenColumnFor runs. The old font is put back before the context is destroyed.
        CFont* pOldFont = dc.SelectObject(GetIoViewFontObject(ESFBig));
        bool bWider = false;
        for (int r = range.GetMinRow(); range.IsValid() && r <= range.GetMaxRow(); ++r) {
            const int iLine = r - kFixedRows;
            if (iLine < 0 || iLine >= aLines.GetSize())
                continue;
            const T_OptionLine& line = aLines[iLine];
            const bool bCall = line.pMerchCall == pMerch;
            if (!bCall && line.pMerchPut != pMerch)
                continue;
            for (int c = 0; c < int(m_aHeadInfo.GetSize()); ++c) {
                const int iType = m_aHeadInfo[c].m_eReportHeader;
                // Column types up to 200 belong to the call side and higher ones to the put side,
                // as with 192 and 1192 among the mark types. Only the side whose contract changed
                // is made anew.
                if ((iType <= 200) != bCall)
                    continue;
                // Fixed columns lie outside the visible non-fixed range but stay on screen, so
                // they are exempt from the range test.
                if (c >= iFixedCols && (c < range.GetMinCol() || c > range.GetMaxCol()))
                    continue;
                GV_ITEM item;
                // 0xFF000000 is CLR_DEFAULT: unless GetOptionCellItem sets a colour, the cell has
                // none of its own.
                item.crBkClr = 0xFF000000;
                item.crFgClr = 0xFF000000;
                item.nFormat = 0;
                GetOptionCellItem(line, iType, item);
                UpdateCell(iLine, iType, item);
                bWider |= WidenColumnFor(dc, c, item.strText);
                m_GridCtrl.DeferRedrawCell(r, c);
            }
            bInChain = true;
            break;
        }
        if (pOldFont)
            dc.SelectObject(pOldFont);
        // Widening moves the columns after it, so redrawing single cells is not enough. One
        // refresh after the loop covers all columns that grew.
        if (bWider)
            m_GridCtrl.Refresh();
    }
    // This runs for contracts out of view too, since a maximum may move to or from a line that is
    // not on screen.
    UpdateMaxMarks();
    // The loop above saw only visible rows. The whole chain is searched here so that a contract
    // scrolled out of view still repaints the bottom area, while one outside the chain does not.
    for (INT_PTR i = 0; !bInChain && i < aLines.GetSize(); ++i)
        bInChain = aLines[i].pMerchCall == pMerch || aLines[i].pMerchPut == pMerch;
    if (bInChain && m_hWnd && !m_RectBottom.IsRectEmpty())
        InvalidateRect(&m_RectBottom, FALSE);
}

void CIoViewOptionsReport::RefreshStrikeColumn()
{
    // The at-the-money mark moves with the underlying's price: the strike cells are made anew.
    for (auto& [iLine, mapCells] : m_CellCache) {
        (void)iLine;
        // Only the strike entry of each line is dropped; the other cached cells do not depend on
        // the at-the-money mark and stay.
        mapCells.erase(kStrikeType);
    }
    const int iCol = FindColumnByType(kStrikeType);
    if (iCol < 0 || !m_GridCtrl.GetSafeHwnd())
        return;
    const CCellRange range = m_GridCtrl.GetVisibleNonFixedCellRange();
    for (int r = range.GetMinRow(); range.IsValid() && r <= range.GetMaxRow(); ++r)
        m_GridCtrl.DeferRedrawCell(r, iCol);
}

void CIoViewOptionsReport::OnRealtimePriceGroup(CMerch*, int iCommunicationId, const CArray<CMerch*, CMerch*>&)
{
    // Only the export waits for a grouped answer.
    OnExportReply(iCommunicationId);
}

// ---- maximum-pain data ------------------------------------------------------------------------

CStringA CIoViewOptionsReport::GetPainMapJson()
{
    // Returns the payout at each candidate settlement price as JSON for a chart, or an empty
    // string, not an empty JSON object, when the chain has no lines.
    const auto& aLines = m_OptionChain.m_aLines;
    const int n = int(aLines.GetSize());
    if (n == 0)
        return CStringA();
    RequestChainRealtimePrices(true);
    int iFirst = 0, iLast = n - 1;
    float fStrike = 0.0f;
    int iAtm = 0;
    if (n > 41 && FindAtTheMoneyLine(fStrike, iAtm)) {
        iFirst = std::max(0, iAtm - 20);
        iLast = std::min(n - 1, iAtm + 20);
    }
    auto oi = [](const CMerch* p) { return (p && p->m_pRealtimePrice) ? p->m_pRealtimePrice->m_fGrossOI : 0.0f; };
    Json::Value data(Json::arrayValue);
    for (int i = iFirst; i <= iLast; ++i) {
        const float S = aLines[i].fStrike;
        float fCall = 0.0f, fPut = 0.0f;
        // The sum runs over the whole chain, not just the window, because open interest at far
        // strikes also pays out at S. For S = 110, a call at 100 with open interest 30 adds 10 *
        // 30 = 300 and a put at 120 with 20 adds 10 * 20 = 200, making a total of 500. The
        // contract multiplier is not applied.
        for (int j = 0; j < n; ++j) {
            const float K = aLines[j].fStrike;
            fCall += std::max(S - K, 0.0f) * oi(aLines[j].pMerchCall);
            fPut += std::max(K - S, 0.0f) * oi(aLines[j].pMerchPut);
        }
        Json::Value item(Json::objectValue);
        item["strike"] = double(S);
        item["callval"] = double(fCall);
        item["putval"] = double(fPut);
        item["totalval"] = double(fCall + fPut);
        data.append(item);
    }
    Json::Value root(Json::objectValue);
    // Non-ASCII texts leave the writer as \u escapes, so the text reads the same in any code page.
    root["code"] = UnicodeToUtf8(m_OptionChain.m_StrTitle.GetString());
    root["month"] = UnicodeToUtf8(m_OptionChain.m_StrMonth.GetString());
    // The decimals come from the lowest strike's call and are 0 when that line has only a put.
    root["savedec"] = aLines[0].pMerchCall ? aLines[0].pMerchCall->m_MerchInfo.m_iSaveDec : 0;
    root["data"] = data;
    Json::StreamWriterBuilder Builder;
    // An empty indentation makes the writer put everything on one line.
    Builder["indentation"] = "";
    Builder["emitUTF8"] = false;
    return CStringA(Json::writeString(Builder, root).c_str());
}
