// The underlying's own row above the contract list: its quote in the columns of the Hong
// Kong stock scheme, any column type of the quote lists, with futures-only columns, the
// quarter of the earnings figure, the industry block, the mark and the user-block colour.
#include "ioview/hk/IoViewCBBCReport.h"
#include "line5/Line5Blocks.h"
#include "line5/Line5Program.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/NumberFormat.h"
#include "config/ConfigManager.h"
#include "ctrlpack/GridCellSys.h"
#include "dialog/blocks/MarkManager.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/RealtimePrice.h"
#include "quotemodel/UtilTool.h"

namespace {

// The row number, code and name cells take the left format; the figure, clock and industry cells
// take the right one.
constexpr UINT kUnderFmtLeft = 0x824;
constexpr UINT kUnderFmtRight = 0x826;

// The finance figures the row reads, in the record's order: market value, issued and
// circulating shares, then nine per-share and ratio figures.
constexpr int kUnderWordV = 9;

// Turns a time in seconds into HH:MM:SS through GetMarketTm. It serves the two clock columns,
// types 33 and 152.
CString UnderlyingClock(uint32_t t)
{
    // Zero means no time has arrived. Without this test the cell would show the clock time of
    // second zero as if it were a real quote time.
    if (t == 0)
        return L"-";
    tm Tm{};
    GetMarketTm(CGmtTime(int64_t(t)), &Tm);
    CString Str;
    Str.Format(L"%02d:%02d:%02d", Tm.tm_hour, Tm.tm_min, Tm.tm_sec);
    return Str;
}

// Finds the industry by searching the blocks that contain the merchandise: the first block whose
// collection name contains 行业 gives its own name as the result. Without a block configuration or a
// matching collection the result is an empty string, so the cell stays blank. Under the Line5
// program the name comes from line5::MerchIndustryName and the block configuration is not
// consulted.
CString UnderlyingIndustry(const CMerch* pMerch)
{
    if (IsLine5Program())
        return line5::MerchIndustryName(pMerch);
    CBlockConfig* pConfig = CBlockConfig::Instance();
    if (!pConfig)
        return CString();
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> aBlocks;
    pConfig->GetBlocksByMerch(pMerch->GetMarketId(), pMerch->GetCode(), aBlocks);
    // The search word goes through the same LgConvertTS as the collection names below, so that
    // Find compares two strings in the same form.
    const CString StrIndustry = LgConvertTS(CString(L"行业"));
    for (INT_PTR i = 0; i < aBlocks.GetSize(); ++i) {
        if (!aBlocks[i])
            continue;
        const CBlockInfo& Info = aBlocks[i]->m_blockInfo;
        if (LgConvertTS(pConfig->GetCollectionName(Info.m_iCollectionId)).Find(StrIndustry) >= 0)
            return LgConvertTS(Info.m_StrBlockName);
    }
    return CString();
}

}  // namespace

// Picks a font for each data cell by its column type, not by its position, because the scheme
// decides which type stands in which column. Row 0 holds the headings and is left alone. It
// returns early while the grid has no window, no data row or no column heads.
void CIoViewCBBCReport::SetUnderlyingCellFonts()
{
    if (!m_GridUnderlying.GetSafeHwnd() || m_GridUnderlying.GetRowCount() < 2 || m_aHeadsUnderlying.IsEmpty())
        return;
    // The grid and the head array are filled separately, so the smaller count bounds the loop and
    // neither is read past its end.
    const int n = std::min(m_GridUnderlying.GetColumnCount(), int(m_aHeadsUnderlying.GetSize()));
    for (int r = 1; r < m_GridUnderlying.GetRowCount(); ++r)
        for (int c = 0; c < n; ++c) {
            const int t = m_aHeadsUnderlying[c].m_eReportHeader;
            // Types 0 and 1 (row number and code) take font 1, types 2, 53 and 125 (2 is the name,
            // 125 the industry) take font 0, and the rest take font 2.
            const int iFont = t == 0 || t == 1 ? 1 : (t == 2 || t == 53 || t == 125) ? 0 : 2;
            if (CGridCellBase* pCell = m_GridUnderlying.GetCell(r, c))
                pCell->SetFont(GetIoViewFont(E_SysFont(iFont)));
        }
}

// Rewrites the quote row of the current underlying. The row is found by the merchandise pointer
// stored as the data of its first cell, so that pointer has to be in place beforehand; this method
// does not store it, and without a match it changes nothing. After FillUnderlyingCells has written
// the texts, the columns are measured and the row is repainted.
void CIoViewCBBCReport::FillUnderlyingRow()
{
    CMerch* pMerch = m_pMerchUnderlying;
    if (!pMerch || !m_GridUnderlying.GetSafeHwnd())
        return;
    int iFound = -1;
    for (int iRow = 1; iRow < m_GridUnderlying.GetRowCount(); ++iRow) {
        CGridCellBase* pFirst = m_GridUnderlying.GetCell(iRow, 0);
        // Comparing the stored pointer keeps the new quote out of a row that still belongs to a
        // previous underlying.
        if (!pFirst || reinterpret_cast<CMerch*>(pFirst->GetData()) != pMerch)
            continue;
        iFound = iRow;
        if (m_aHeadsUnderlying.IsEmpty())
            return;
        FillUnderlyingCells(iRow, pMerch);
    }
    if (iFound < 0)
        return;
    // The row's big figures may need more than the scheme's width: a number cut at the left
    // reads as another number. Columns only grow, so the row does not shift as values change.
    bool bWidened = false;
    for (int c = 0; c < m_GridUnderlying.GetColumnCount(); ++c) {
        CGridCellBase* pCell = m_GridUnderlying.GetCell(iFound, c);
        // The width is measured after the cells are filled, so it reflects the new text. A missing
        // cell counts as 0 and never widens its column. For example, a 60 pixel column whose text
        // needs 75 becomes 75, and stays 75 when a later text needs 50.
        const int iNeed = pCell ? int(pCell->GetCellExtent(nullptr).cx) : 0;
        if (iNeed > m_GridUnderlying.GetColumnWidth(c)) {
            m_GridUnderlying.SetColumnWidth(c, iNeed);
            bWidened = true;
        }
    }
    // A wider column pushes the columns to its right, headings included, so the whole grid has to
    // be redrawn. When no width changed, invalidating the cells of this row is enough and saves
    // repainting the rest.
    if (bWidened) {
        m_GridUnderlying.Invalidate(FALSE);
        return;
    }
    for (int c = 0; c < m_GridUnderlying.GetColumnCount(); ++c)
        m_GridUnderlying.InvalidateCellRect(iFound, c);
}

// Writes one row, column by column, with the head's type choosing the figure, its format, its
// colour and the value kept for comparison. The lambdas below share the quote, the reference price
// and the current cell by reference, so a case is mostly one call to them. The caller does the
// measuring and repainting.
void CIoViewCBBCReport::FillUnderlyingCells(int iRow, CMerch* pMerch)
{
    // Quote and finance data are copied, with default objects standing in for null pointers, so
    // the cases below need no null checks and work on one set of values for the whole row.
    const CRealtimePrice R = pMerch->m_pRealtimePrice ? *pMerch->m_pRealtimePrice : CRealtimePrice();
    const CFinanceDataNew Fin = pMerch->m_pFinanceData ? *pMerch->m_pFinanceData : CFinanceDataNew();
    const int d = pMerch->m_MerchInfo.m_iSaveDec;
    const int iKind = int(GetMerchKind(pMerch));
    // The reference price for change, percentage, amplitude and price comparison: the previous
    // settlement for ERTFuturesCn, the previous close for other kinds.
    const double r = iKind == ERTFuturesCn ? R.GetPreSettle() : R.m_fPricePrevClose;
    const bool bHK = CReportScheme::IsHKMerch(iKind);
    const bool bF = CReportScheme::IsFuture(iKind);
    const COLORREF c16 = GetIoViewColor(E_SysColor(16));
    const bool u = m_bShortShow != FALSE;
    // The index counts from word 9 of the finance record, so K(0) reads word 9, K(2) reads word 11
    // (circulating shares) and K(11), the last one used, reads word 20.
    auto K = [&Fin](int i) -> double { return Fin.GetWord(kUnderWordV + i); };  // 0 V, 1 T, 2 C, 3.. K4..

    // A price with the merchandise's own decimals, passed together with the reference price r so
    // that the formatter can relate the two.
    auto P = [&](double x) { return Float2SymbolString(x, r, d, false, true, false, false); };
    auto Q = [&](double x, bool b) {
        return bHK ? Float2DelvoString2(u, x, 0, b, false) : Float2String(x, 0, !bF, true, false);
    };
    auto Q1 = [&](double x) { return bHK ? Float2DelvoString(u, x, 0, false) : Float2String(x, 0, !bF, true, false); };
    auto N2 = [](double x) { return Float2String(x, 2, false, true, false); };
    auto N2b = [](double x) { return Float2String(x, 2, true, true, false); };
    auto M = [&](double x) { return bHK ? Float2DelvoString2(u, x, 2, true, false) : N2(x); };

    const int nCols = std::min(m_GridUnderlying.GetColumnCount(), int(m_aHeadsUnderlying.GetSize()));
    for (int j = 0; j < nCols; ++j) {
        const int t = m_aHeadsUnderlying[j].m_eReportHeader;
        CGridCellBase* pCell = m_GridUnderlying.GetCell(iRow, j);
        if (!pCell)
            continue;
        // Columns that the row has nothing for keep what they show.
        if (t == 73 || t == 74 || (t >= 127 && t <= 151) || (t >= 155 && t <= 169) || t == 175)
            continue;
        // Turns the cell into a symbol cell. SetCellType may put a new object at this position, so
        // pCell is fetched again; the other lambdas hold pCell by reference and then write to the
        // new cell. It therefore has to run before the text, colour or comparison value is set,
        // otherwise these could go to the replaced object.
        auto Symbol = [&](int k) {
            m_GridUnderlying.SetCellType(iRow, j, RUNTIME_CLASS(CGridCellSymbol), FALSE);
            pCell = m_GridUnderlying.GetCell(iRow, j);
            pCell->SetFormat(kUnderFmtRight);
            if (auto* pSymbol = dynamic_cast<CGridCellSymbol*>(pCell))
                pSymbol->SetShowSymbol(k);
        };
        auto Text = [&](const CString& s) { pCell->SetText(s); };
        auto Flagged = [&](const CString& s) { pCell->SetText(s, TRUE); };
        // The comparison value is stored as a float, which holds about seven significant digits.
        // Large totals are rounded there, for example 16777217 becomes 16777216, while the text is
        // formatted from the value before this narrowing.
        auto Sort = [&](double v) { pCell->SetCompareFloat(float(v)); };
        auto Colour = [&](int slot) { pCell->SetTextClr(GetIoViewColor(E_SysColor(slot))); };
        // Takes effect on cells derived from CGridCellSys; for another cell class the cast gives
        // null and the colour is left as it was.
        auto DefaultColour = [&](int slot) {
            if (auto* pSys = dynamic_cast<CGridCellSys*>(pCell))
                pSys->SetDefaultTextColor(slot);
        };
        auto PriceCell = [&](double x) {
            Symbol(0);
            Flagged(P(x));
            Sort(x);
        };
        // A futures-only quantity: "-" elsewhere.
        auto FuturesOnly = [&](double x, const CString& StrFutures) {
            // For merchandise that is not a future the lambda returns before Sort, so the dash
            // leaves the cell's comparison value untouched.
            pCell->SetFormat(kUnderFmtRight);
            pCell->SetTextClr(c16);
            if (!bF) {
                Text(L"-");
                return;
            }
            Text(StrFutures);
            Sort(x);
        };
        // Unlike PriceCell this keeps the cell's class, so a colour may be set on pCell before or
        // after it.
        auto Plain = [&](const CString& s, double v) {
            pCell->SetFormat(kUnderFmtRight);
            Text(s);
            Sort(v);
        };

        switch (t) {
        case 0: {
            pCell->SetFormat(kUnderFmtLeft);
            CString s;
            s.Format(L"%d", iRow);
            Text(s);
            Colour(1);
            Sort(iRow);
            break;
        }
        case 1:
            pCell->SetFormat(kUnderFmtLeft);
            Colour(46);
            Text(pMerch->GetCode());
            break;
        case 2:
            SetUnderlyingNameCell(pCell, pMerch);
            break;
        case 3:
            Symbol(0);
            // The previous close is passed as its own reference, so it is formatted as a price
            // without a difference. Comparing it with r would show a rise or fall for futures,
            // where r is the settlement.
            Flagged(Float2SymbolString(R.m_fPricePrevClose, R.m_fPricePrevClose, d, false, true, false, false));
            Sort(R.m_fPricePrevClose);
            break;
        case 4:
            Symbol(0);
            if (!bF) {
                Text(L"--");
            } else {
                const CConfigManager* pConfig = CConfigManager::Instance();
                // For the ERTMony kind with buy/sell type 2 configured, the previous close takes
                // the place of the previous settlement. A missing configuration leaves the
                // settlement in use.
                const bool bClose = iKind == ERTMony && pConfig && pConfig->GetBuySellType() == 2;
                const double p = bClose ? R.m_fPricePrevClose : R.GetPreSettle();
                Flagged(Float2SymbolString(p, p, d, false, true, false, false));
                Sort(p);
            }
            break;
        case 5: PriceCell(R.m_fPriceOpen); break;
        case 6: PriceCell(R.m_fPriceNew); break;
        case 7: PriceCell(R.m_fPriceAvg); break;
        case 8: PriceCell(R.m_fPriceHigh); break;
        case 9: PriceCell(R.m_fPriceLow); break;
        case 10:
            Plain(Q(R.m_fVolumeCur, false), R.m_fVolumeCur);
            pCell->SetTextClr(c16);
            break;
        case 11:
            Plain(Q(R.m_fVolumeTotal, true), R.m_fVolumeTotal);
            DefaultColour(10);
            break;
        case 12:
            Plain(bHK ? Float2DelvoString2(u, R.m_fAmountTotal, 0, true, false)
                      : Float2String(R.m_fAmountTotal, 0, true, true, false),
                  R.m_fAmountTotal);
            DefaultColour(10);
            break;
        case 13: FuturesOnly(R.m_fHoldTotal, Q(R.m_fHoldTotal, true)); break;
        case 14: {
            Symbol(4);
            // Without a last price the text falls back to the bid, so a quote that has not traded
            // yet still shows a change. With r at 20.00, a last price of 20.50 gives 0.50; no last
            // price and a bid of 20.20 gives 0.20; with neither, the dash stays.
            CString s = L" -";
            const double bid = R.GetBuyPrice();
            if (R.m_fPriceNew != 0)
                s = Float2SymbolString(R.m_fPriceNew - r, 0, d, false, false, false, false);
            else if (bid != 0 && r != 0)
                s = Float2SymbolString(bid - r, 0, d, false, false, false, false);
            Text(s);
            Sort(R.m_fPriceNew - r);
            break;
        }
        case 15: {
            Symbol(4);
            CString s = L" -";
            float c = 0;
            const float fr = float(r), bid = R.GetBuyPrice();
            // The percentage follows the same fallback from last price to bid, and both branches
            // require a nonzero reference because it is the divisor. With a reference of 20, a
            // last price of 20.5 gives 2.50. When the dash stays, c is still 0 and is stored for
            // comparison.
            if (R.m_fPriceNew != 0 && fr != 0) {
                c = float(double((R.m_fPriceNew - fr) / fr) * 100.0);
                s = Float2SymbolString(c, 0, 2, false, false, false, false);
            } else if (bid != 0 && fr != 0) {
                c = float(double((bid - fr) / fr) * 100.0);
                s = Float2SymbolString(c, 0, 2, false, false, false, false);
            }
            Text(s);
            Sort(c);
            break;
        }
        case 16: {
            Symbol(4);
            CString s = L" -";
            float a = 0;
            // The amplitude is the day's range as a percentage of the reference price: a high of
            // 21 and a low of 20 against 20 give 5.00. A zero high, low or reference means there
            // is no range to show, and the test also prevents a division by zero.
            if (R.m_fPriceHigh != 0 && R.m_fPriceLow != 0 && r != 0) {
                a = (R.m_fPriceHigh - R.m_fPriceLow) * 100.f / float(r);
                s = Float2SymbolString(a, a, 2, false, false, false, false);
            }
            Text(s);
            Sort(a);
            break;
        }
        case 17:
            Symbol(0);
            // The volume rate is passed with 1 as its reference, not 0 or the price r, so values
            // are related to a ratio of one.
            Text(Float2SymbolString(R.m_fVolumeRate, 1, 2, !bF, true, false, false));
            Sort(R.m_fVolumeRate);
            break;
        case 18: {
            pCell->SetFormat(kUnderFmtRight);
            const float v = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchRatio(pMerch) : 0.f;
            // The text is a percentage while the comparison value stays the plain ratio: 0.0123 is
            // shown as 1.23 and compared as 0.0123. Zero, which also stands for a missing centre
            // manager, shows a dash.
            Text(v != 0 ? Float2String(v * 100.0, 2, false, false, false) : CString(L" -"));
            Sort(v);
            break;
        }
        case 24: {
            Symbol(0);
            int64_t B = 0, A = 0;
            for (int i = 0; i < 5; ++i) {
                B += int64_t(R.GetBuyVolume(i));
                A += int64_t(R.GetSellVolume(i));
            }
            // The imbalance between bid and ask volume over five levels, from -100 (asks alone) to
            // 100 (bids alone). Bids of 300 and asks of 100 give 200 * 100 / 400 = 50. An empty
            // book gives 0 instead of dividing by zero.
            const float x = B + A != 0 ? float(B - A) * 100.f / float(B + A) : 0.f;
            Text(Float2SymbolString(x, 0, 2, false, true, false, false));
            Sort(x);
            break;
        }
        case 25:
            Symbol(0);
            Text(Float2SymbolString(R.m_fRiseRate, 0, 2, true, true, false, false));
            Sort(R.m_fRiseRate);
            break;
        case 26: Plain(N2b(R.m_fTradeRate), R.m_fTradeRate); break;
        case 27: Plain(N2b(R.m_fPeRate), R.m_fPeRate); break;
        case 28:
        case 29: {
            pCell->SetOwnCursor(nullptr);
            PriceCell(t == 28 ? R.GetBuyPrice() : R.GetSellPrice());
            break;
        }
        case 30:
        case 31: {
            const double v = t == 30 ? R.GetBuyVolume() : R.GetSellVolume();
            Plain(Q1(v), v);
            DefaultColour(16);
            break;
        }
        case 32: {
            const double x = R.m_fHoldTotal - R.m_fHoldPrev;
            FuturesOnly(x, Float2String(x, 0, !bF, true, false));
            break;
        }
        case 33:
            pCell->SetFormat(kUnderFmtRight);
            Text(UnderlyingClock(uint32_t(R.m_TimeCurrent.GetTime().GetTime())));
            break;
        case 65:
        case 66:
        case 67:
        case 68:
        case 69: {
            // The day's change in holdings splits the volume into an opening part (type 65) and a
            // closing part (type 66) that add up to the volume. With a volume of 1000 and holdings
            // rising from 5000 to 5200, dh is 200 and the parts are 600 and 400. Types 67 and 68
            // split the current volume by m_fHoldCur in the same way, and type 69 shows m_fHoldCur
            // itself.
            const double dh = R.m_fHoldTotal - R.m_fHoldPrev;
            const double x = t == 65 ? (R.m_fVolumeTotal + dh) / 2
                           : t == 66 ? (R.m_fVolumeTotal - dh) / 2
                           : t == 67 ? (R.m_fVolumeCur + R.m_fHoldCur) / 2
                           : t == 68 ? (R.m_fVolumeCur - R.m_fHoldCur) / 2
                                     : double(R.m_fHoldCur);
            FuturesOnly(x, Q(x, true));
            break;
        }
        case 70:
            // This side is the total volume less m_fSellVolume, so it and the next column always
            // add up to the total.
            Plain(Q(R.m_fVolumeTotal - R.m_fSellVolume, true), R.m_fVolumeTotal - R.m_fSellVolume);
            DefaultColour(16);
            break;
        case 71:
            Plain(Q(R.m_fSellVolume, true), R.m_fSellVolume);
            DefaultColour(16);
            break;
        case 75:
            Symbol(4);
            Text(Float2SymbolString(R.m_fCapticalFlow, 0, 2, true, true, false, false));
            Sort(R.m_fCapticalFlow);
            break;
        // Here and in the columns below, a division by 10000 shows the figure in units of ten
        // thousand: 50000000 becomes 5000. The comparison value is divided too, so it matches the
        // text.
        case 76: Plain(M(K(1) / 10000), K(1) / 10000); break;
        case 77: {
            const double x = K(2) / 10000;
            Plain(bHK ? Float2DelvoString2(u, x, 2, true, false) : Float2String(x, 0, false, true, false), x);
            break;
        }
        case 78: Plain(M(K(3) / 10000), K(3) / 10000); break;
        case 79: Plain(N2(K(4) / 10000), K(4) / 10000); break;
        case 80: Plain(N2b(K(5)), K(5)); break;
        case 81: Plain(N2(K(6) / 10000), K(6) / 10000); break;
        case 82: Plain(N2b(K(7)), K(7)); break;
        case 83: {
            CString s = N2b(K(8));
            const unsigned uSeason = unsigned(R.m_iSeason);
            // The cast to unsigned turns a negative season into a large number, so one comparison
            // rejects it along with values above 3. Seasons 0 to 3 append the characters ㈠ to ㈣,
            // which are consecutive from U+3220; otherwise the figure stands without a quarter.
            if (uSeason <= 3)
                s += wchar_t(0x3220 + uSeason);
            Plain(s, K(8));
            break;
        }
        case 84: Plain(N2b(K(9)), K(9)); break;
        case 85: Plain(Float2String(K(10), 2, false, false, false), K(10)); break;
        case 86: Plain(N2(K(11)), K(11)); break;
        case 87: {
            // Market value of the circulating shares, in units of ten thousand. Before the first
            // trade the reference price stands in for the last price, so the value does not drop
            // to zero. For example, 200000000 shares at 5.00 give 100000.
            const double p = R.m_fPriceNew != 0 ? double(R.m_fPriceNew) : r;
            Plain(M(K(2) * p / 10000), K(2) * p / 10000);
            break;
        }
        case 88: Plain(M(K(0) / 10000), K(0) / 10000); break;
        case 89: {
            // Bought over sold volume, for example 300 against 200 gives 1.50. With nothing sold
            // the ratio is set to 0 to avoid the division.
            const double x = R.m_fSellVolume != 0 ? double(R.m_fBuyVolume) / R.m_fSellVolume : 0.0;
            Plain(Float2String(x, 2, !bF, true, false), x);
            break;
        }
        case 125:
            pCell->SetFormat(kUnderFmtRight);
            Text(UnderlyingIndustry(pMerch));
            break;
        case 126:
            // The cell only changes its class here; no text or comparison value is written for
            // this column.
            m_GridUnderlying.SetCellType(iRow, j, RUNTIME_CLASS(CGridCellImage), FALSE);
            break;
        case 152: {
            pCell->SetFormat(kUnderFmtRight);
            uint32_t tSel = uint32_t(pMerch->m_TimeStamp.GetTime());
            // The merchandise's own time stamp comes first and the quote time replaces it when it
            // is zero. If both are zero, UnderlyingClock shows the dash.
            if (tSel == 0)
                tSel = uint32_t(R.m_TimeCurrent.GetTime().GetTime());
            Text(UnderlyingClock(tSel));
            break;
        }
        case 153: {
            pCell->SetFormat(kUnderFmtRight);
            const double q = pMerch->m_fPrice;
            Text(Float2SymbolString(q, q, d, false, true, false, false));
            break;
        }
        case 154: {
            Symbol(4);
            CString s = L"-";
            float c = 0;
            const float q = pMerch->m_fPrice;
            // The percentage from m_fPrice to the last price: 10 to 11 gives 10.00. Both must be
            // nonzero, since m_fPrice is the divisor and a missing last price would read as a fall
            // of 100 percent.
            if (q != 0 && R.m_fPriceNew != 0) {
                c = (R.m_fPriceNew - q) / q * 100.f;
                s = Float2SymbolString(c, 0, 2, false, false, false, false);
            }
            Text(s);
            Sort(c);
            break;
        }
        default:
            if (t >= 90 && t <= 94) {
                // The column types run against the level index: type 90 reads sell level 4 and
                // type 94 reads level 0. The buy prices of 100 to 104 and the volumes of 95 to 99
                // and 105 to 109 are mapped the same way.
                PriceCell(R.GetSellPrice(94 - t));
            } else if (t >= 100 && t <= 104) {
                PriceCell(R.GetBuyPrice(104 - t));
            } else if ((t >= 95 && t <= 99) || (t >= 105 && t <= 109)) {
                const double v = t <= 99 ? R.GetSellVolume(99 - t) : R.GetBuyVolume(109 - t);
                Plain(Q1(v), v);
                pCell->SetTextClr(c16);
            } else if (t >= 170 && t <= 174) {
                Plain(L"-", 0);
                Colour(1);
            } else {
                // A quote column the underlying has no figure for: a flat zero.
                Symbol(0);
                Text(Float2SymbolString(0, 0, 1, false, true, false, false));
            }
            break;
        }
    }
}

// Writes the name with its mark and colour. The row is refilled repeatedly, so the mark state and
// the colour are set anew on each call, including the case where a mark has been removed.
void CIoViewCBBCReport::SetUnderlyingNameCell(CGridCellBase* pCell, CMerch* pMerch)
{
    pCell->SetFormat(kUnderFmtLeft);
    pCell->SetTextClr(GetIoViewColor(E_SysColor(45)));
    const CString StrName = CUtilTool::GetMerchNameUseLanguage(pMerch, 0);
    T_MarkData Mark(EMT_Count);
    GV_DRAWMARK_ITEM Item;
    // Both calls must succeed: the first fetches the mark, the second prepares the item that is
    // handed to the cell below.
    if (CMarkManager::Instance().QueryMark(pMerch, Mark) && InitDrawMarkItem(pMerch, Item)) {
        if (Mark.m_eType == EMT_Text) {
            pCell->SetState(pCell->GetState() | GVIS_MARKTEXT);
            pCell->SetMarkText(Mark.m_StrTip);
            CString StrTip;
            // A translation stored under this key must keep both %s in this order, because the
            // name and the code are passed by position.
            StrTip.Format(CLanguage::GetInistance().TranslateText(L"IoViewReport_4756_0", L"%s(%s)\tCtrl+Q修改标记文字"),
                          StrName.GetString(), pMerch->GetCode().GetString());
            pCell->SetTipText(StrTip);
        } else {
            // Clears the text-mark bit alone; the cell's other state bits are kept.
            pCell->SetState(pCell->GetState() & ~DWORD(GVIS_MARKTEXT));
        }
    } else {
        // An item with flag 0 is still handed to the cell below, so it overwrites the mark of an
        // earlier call.
        Item.eDrawMarkFlag = 0;
        pCell->SetState(pCell->GetState() & ~DWORD(GVIS_MARKTEXT));
    }
    pCell->SetDrawMarkItem(Item);
    CUserBlockManager* pUbm = CUserBlockManager::Instance();
    // This has to follow the default colour set at the top, which it overrides when the
    // merchandise is in a user block. A block whose colour is CLR_DEFAULT uses the view's ESCText
    // colour; without a block the default stays.
    if (const T_Block* pBlock = pUbm ? pUbm->GetBlock(pMerch) : nullptr)
        pCell->SetTextClr(pBlock->m_clrBlock == CLR_DEFAULT ? GetIoViewColor(ESCText) : pBlock->m_clrBlock);
    pCell->SetText(StrName);
}
