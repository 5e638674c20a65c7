// "导出数据" of the quote list: a user block written with every cell computed from the
// merchandise's own records (its realtime price and finance figures), other tabs as the
// grids show them.
#include "ioview/report/IoViewReport.h"
#include "line5/Line5Blocks.h"
#include "line5/Line5Program.h"

#include "app/AppServices.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "commonlib/FileUtil.h"
#include "commonlib/NumberFormat.h"
#include "config/ConfigManager.h"
#include "ctrlpack/GridCtrlSys.h"
#include "export/ExportHelpers.h"
#include "ioview/price/MerchFieldReader.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/RealtimePrice.h"
#include "quotemodel/UtilTool.h"
#include "afxdlgs.h"

#include <cmath>

namespace {

// Finance figures F1 to F12 are twelve consecutive words of the record, F2 the total shares.
constexpr int kReportExportF1Word = CFinanceDataNew::EFWTotalShares - 1;

// A symbol text without the grid's rise/fall mark: the file keeps the number alone.
CString ReportExportSymbol(double fValue, double fBase, int iDec, bool a, bool b, bool c, bool e)
{
    return StripSymbolStringMark(Float2SymbolString(fValue, fBase, iDec, a, b, c, e));
}

}  // namespace

// The order matters: spaces go first so that " -" is recognised as a dash, then the leading plus,
// and only then is the text compared. "+1.25" becomes "1.25", " -" and "--" become empty, and
// "-1.25" keeps its sign because only a bare dash counts as a missing value.
void CIoViewReport::CleanUserBlockExportCell(CString& StrCell)
{
    StrCell.Trim();
    StrCell.TrimLeft(L'+');
    if (StrCell == L"-" || StrCell == L"--")
        StrCell.Empty();
}

// Gives the display text for one column kind, with "-", " -" or "--" for a missing figure;
// GetUserBlockExportTexts passes each result through CleanUserBlockExportCell. Kinds not named in
// the switch fall through to the order book ranges below it. iRow is the number to print, already
// counted from one.
CString CIoViewReport::GetUserBlockExportCell(int eHeader, CMerch* pMerch, int iRow) const
{
    if (!pMerch)
        return CString();
    // A merchandise without a price record gets a default-constructed one, so the cases below can
    // read P without testing the pointer.
    const CRealtimePrice P = pMerch->m_pRealtimePrice ? *pMerch->m_pRealtimePrice : CRealtimePrice();
    // One branch of the conditional is a temporary, so Fin refers to a copy of the record, which
    // lives until the method returns.
    const CFinanceDataNew& Fin = pMerch->m_pFinanceData ? *pMerch->m_pFinanceData : CFinanceDataNew();
    // k counts from one as the figures do: F(1) reads the word just before EFWTotalShares and F(2)
    // reads EFWTotalShares itself.
    const auto F = [&](int k) { return Fin.GetWord(kReportExportF1Word + k - 1); };
    const int d = pMerch->m_MerchInfo.m_iSaveDec;
    const int eKind = int(GetMerchKind(pMerch));
    const bool bHK = CReportScheme::IsHKMerch(eKind);
    const bool bFuture = CReportScheme::IsFuture(eKind);
    const bool NF = !bFuture;
    const bool S = m_bShortShow != FALSE;
    // The reference price: the previous settlement where the list takes it (China futures).
    const float R = int(pMerch->GetReportType()) == 0 ? P.GetPreSettle() : P.m_fPricePrevClose;
    const auto Y = [](double x, double base, int p, bool a, bool b, bool c, bool e) {
        return ReportExportSymbol(x, base, p, a, b, c, e);
    };
    const auto D2 = [S](double x, int p, bool a, bool b) { return Float2DelvoString2(S, x, p, a, b); };
    // bHkDash matters only for a Hong Kong merchandise and a only for the others, since each
    // branch ignores the other's flag.
    const auto Volume = [&](float x, int p, bool bHkDash, bool a) {
        return bHK ? D2(x, p, bHkDash, false) : Float2String(x, p, a, true, false);
    };
    // A merchandise that is not a future gets a dash, which the cleaning step turns into an empty
    // cell.
    const auto FuturesOnly = [&](float x) { return bFuture ? Volume(x, 0, true, NF) : CString(L"-"); };
    const auto LevelVolume = [&](float x) { return bHK ? Float2DelvoString(S, x, 0, false) : Float2String(x, 0, NF, true, false); };
    const auto Price = [&](float x) { return Y(x, R, d, false, true, false, false); };
    CString Str;
    switch (eHeader) {
    case 0: Str.Format(L"%d", iRow); return Str;
    case 1: return pMerch->GetCode();
    case 2: return CUtilTool::GetMerchNameUseLanguage(pMerch, 0);
    case 3: return Y(P.m_fPricePrevClose, P.m_fPricePrevClose, d, false, true, false, false);
    case 4: {
        if (!bFuture)
            return L"--";
        // A future normally shows the previous settlement; report type 2 together with buy/sell
        // type 2 shows the previous close instead. The chosen price is then passed as its own
        // base, so it is compared with itself and not with R.
        const bool bClose = int(pMerch->GetReportType()) == 2 && CConfigManager::Instance()->GetBuySellType() == 2;
        const float x = bClose ? P.m_fPricePrevClose : P.GetPreSettle();
        return Y(x, x, d, false, true, false, false);
    }
    case 5: return Price(P.m_fPriceOpen);
    case 6: return Price(P.m_fPriceNew);
    case 7: return Price(P.m_fPriceAvg);
    case 8: return Price(P.m_fPriceHigh);
    case 9: return Price(P.m_fPriceLow);
    case 10: return bHK ? D2(P.m_fVolumeCur, 0, false, false) : Float2String(P.m_fVolumeCur, 0, NF, true, false);
    case 11: return bHK ? D2(P.m_fVolumeTotal, d, true, false) : Float2String(P.m_fVolumeTotal, d, NF, true, false);
    case 12: return bHK ? D2(P.m_fAmountTotal, 0, true, false) : Float2String(P.m_fAmountTotal, 0, true, true, false);
    case 13: return FuturesOnly(P.m_fHoldTotal);
    case 14:
        // Before the first trade the last price is zero, so the best buy price stands in for it.
        // With R at 10 and a last price of 10.5 the cell is a change of 0.5; with neither price
        // present it is a dash.
        if (P.m_fPriceNew != 0)
            return Y(P.m_fPriceNew - R, 0, d, false, false, false, false);
        if (P.GetBuyPrice(0) != 0 && R != 0)
            return Y(P.GetBuyPrice(0) - R, 0, d, false, false, false, false);
        return L" -";
    case 15: {
        float p = 0;
        // Both branches require R to be nonzero because it is the divisor. A last price of 10.5
        // against R of 10 gives 5 percent, and with no trade yet the best buy price is used in the
        // same formula.
        if (P.m_fPriceNew != 0 && R != 0)
            p = float(double((P.m_fPriceNew - R) / R) * 100.0);
        else if (P.GetBuyPrice(0) != 0 && R != 0)
            p = float(double((P.GetBuyPrice(0) - R) / R) * 100.0);
        else
            return L" -";
        return Y(p, 0, 2, false, false, false, false);
    }
    case 16: {
        // All three prices are needed: a zero high or low would give a meaningless range, and a
        // zero R would divide by zero. High 11, low 10 and R 10 give 10 percent.
        if (P.m_fPriceHigh == 0 || P.m_fPriceLow == 0 || R == 0)
            return L" -";
        const float a = (P.m_fPriceHigh - P.m_fPriceLow) * 100.f / R;
        return Y(a, a, 2, false, false, false, false);
    }
    case 17: return Y(P.m_fVolumeRate, 1, d, NF, true, false, false);
    case 18:
        // The center manager keeps no such figure for a merchandise: the cell is empty.
        return L" -";
    case 24: {
        // Sums five levels on each side, each volume cut to a whole number first. Buys of 600
        // against sells of 400 give 200 * 100 / 1000 = 20; the result runs from -100 to 100 for
        // non-negative volumes, and an empty book gives 0 instead of dividing by zero.
        float B = 0, A = 0;
        for (int i = 0; i < 5; ++i) {
            B += float(int(P.GetBuyVolume(i)));
            A += float(int(P.GetSellVolume(i)));
        }
        const float r = B + A != 0 ? (B - A) * 100.f / (B + A) : 0.f;
        return Y(r, 0, d, false, true, false, false);
    }
    case 25: return Y(P.m_fRiseRate, 0, 2, true, true, false, false);
    case 26: return Float2String(P.m_fTradeRate, 2, true, true, false);
    case 27: return Float2String(P.m_fPeRate, d, true, true, false);
    case 28: return Price(P.GetBuyPrice(0));
    case 29: return Price(P.GetSellPrice(0));
    case 30: return LevelVolume(P.GetBuyVolume(0));
    case 31: return LevelVolume(P.GetSellVolume(0));
    case 32: return bFuture ? Float2String(P.m_fHoldTotal - P.m_fHoldPrev, 0, NF, true, false) : CString(L"-");
    case 33: {
        // A zero time means no quote time is present; without this test it would be printed as a
        // clock time.
        if (P.m_TimeCurrent.GetTime().GetTime() == 0)
            return L"-";
        tm t{};
        GetMarketTm(P.m_TimeCurrent.GetTime(), &t);
        Str.Format(L"%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
        return Str;
    }
    // This kind and the next split the volume by the change in holdings: their sum is the total
    // volume and their difference is that change. Volume 1000 with holdings up 200 gives 600 here
    // and 400 for kind 66. Kinds 67 and 68 do the same with the current volume and m_fHoldCur.
    case 65: return FuturesOnly((P.m_fVolumeTotal + (P.m_fHoldTotal - P.m_fHoldPrev)) / 2);
    case 66: return FuturesOnly((P.m_fVolumeTotal - (P.m_fHoldTotal - P.m_fHoldPrev)) / 2);
    case 67: return FuturesOnly((P.m_fVolumeCur + P.m_fHoldCur) / 2);
    case 68: return FuturesOnly((P.m_fVolumeCur - P.m_fHoldCur) / 2);
    case 69: return FuturesOnly(P.m_fHoldCur);
    // Derived as the remainder, so this column and kind 71 add up to the total volume.
    case 70: return Volume(P.m_fVolumeTotal - P.m_fSellVolume, 0, true, NF);
    case 71: return Volume(P.m_fSellVolume, 0, true, NF);
    case 73:
    case 74: {
        float x = 0;
        GetMerchFieldFloat(pMerch, eHeader, &x);
        static const wchar_t* const kWords[] = {L"买入", L"卖出", L"持有", L"观望"};
        // The value is cut to a whole number and used as an index, so 2 gives 持有. Outside 0 to 3
        // the cell stays empty, which keeps the read within the array.
        const int n = int(x);
        return n >= 0 && n <= 3 ? CString(kWords[n]) : CString();
    }
    case 75: return Y(P.m_fCapticalFlow, 0, d, true, true, false, false);
    case 76: return bHK ? D2(F(2), d, true, false) : Float2String(F(2), 2, false, true, false);
    case 77: return bHK ? D2(F(3), d, true, false) : Float2String(F(3), 0, false, true, false);
    case 78: return bHK ? D2(F(4), d, true, false) : Float2String(F(4), d, false, true, false);
    // The offset maps kinds 79 to 82 onto F(5) to F(8).
    case 79: case 80: case 81: case 82: return Float2String(F(eHeader - 74), d, true, true, false);
    case 83:
        // Seasons 0 to 3 select the characters U+3220 to U+3223, the parenthesised Chinese
        // numerals one to four, so season 2 appends ㈢.
        Str = Float2String(F(9), d, true, true, false);
        // The quarter mark goes with a figure; a missing one stays missing.
        if (P.m_iSeason >= 0 && P.m_iSeason <= 3 && Str != L"-")
            Str += wchar_t(0x3220 + P.m_iSeason);
        return Str;
    case 84: return Float2String(F(10), d, true, true, false);
    case 85: return Float2String(F(11), d, false, false, false);
    case 86: return Float2String(F(12), d, false, true, false);
    case 87: {
        // Figure F3 valued at the last price, or at the reference price while there is no last
        // price.
        const float x = F(3) * (P.m_fPriceNew != 0 ? P.m_fPriceNew : R);
        return bHK ? D2(x, d, true, false) : Float2String(x, d, true, true, false);
    }
    case 88: return bHK ? D2(F(1), d, true, false) : Float2String(F(1), d, true, true, false);
    case 89: return Float2String(P.m_fSellVolume != 0 ? P.m_fBuyVolume / P.m_fSellVolume : 0.f, d, NF, true, false);
    case 125: {
        if (IsLine5Program())
            return line5::MerchIndustryName(pMerch);
        CArray<CBlockLikeMarket*, CBlockLikeMarket*> aBlocks;
        CBlockConfig::Instance()->GetBlocksByMerch(pMerch->GetMarketId(), pMerch->GetCode(), aBlocks);
        // The search word and the collection name both go through LgConvertTS, so they are
        // compared in the same script.
        const CString StrIndustry = LgConvertTS(L"行业");
        // A merchandise can belong to several blocks; the first one whose collection name contains
        // the word supplies the cell, and no match leaves it empty.
        for (INT_PTR i = 0; i < aBlocks.GetSize(); ++i) {
            if (!aBlocks[i])
                continue;
            const CString StrCollection =
                LgConvertTS(CBlockConfig::Instance()->GetCollectionName(aBlocks[i]->m_blockInfo.m_iCollectionId));
            if (StrCollection.Find(StrIndustry) >= 0)
                return LgConvertTS(aBlocks[i]->m_blockInfo.m_StrBlockName);
        }
        return CString();
    }
    case 126: return CString();
    case 130: case 136: case 142: case 148: {
        float x = 0;
        GetMerchFieldFloat(pMerch, eHeader, &x);
        return Y(x, 0, 2, true, true, false, false);
    }
    default: break;
    }
    // The order book columns run from the deepest level to the best one: kind 90 reads level 4 and
    // kind 94 level 0. The three ranges that follow count down in the same way for sell volumes,
    // buy prices and buy volumes.
    if (eHeader >= 90 && eHeader <= 94)
        return Price(P.GetSellPrice(94 - eHeader));
    if (eHeader >= 95 && eHeader <= 99)
        return LevelVolume(P.GetSellVolume(99 - eHeader));
    if (eHeader >= 100 && eHeader <= 104)
        return Price(P.GetBuyPrice(104 - eHeader));
    if (eHeader >= 105 && eHeader <= 109)
        return LevelVolume(P.GetBuyVolume(109 - eHeader));
    // A kind that nothing above handles is formatted as a zero with one decimal.
    return Y(0, 0, 1, false, true, false, false);
}

// Row 0 holds the headings and every later row one merchandise. aKinds is refilled to run parallel
// to the columns, so aKinds[c] tells the caller which kind column c holds.
std::vector<std::vector<CString>> CIoViewReport::GetUserBlockExportTexts(const T_Block& Block, std::vector<int>& aKinds) const
{
    CArray<T_HeadInfo, const T_HeadInfo&> aHeads;
    int iFixed = 0;
    CReportScheme::Instance()->GetReportHeadInfoList(Block.m_iHeadType, aHeads, iFixed);
    aKinds.clear();
    std::vector<std::vector<CString>> aRows(1);
    for (INT_PTR i = 0; i < aHeads.GetSize(); ++i) {
        // The kind is looked up by the unconverted heading name first; the kind stored in the head
        // info is used only when that name is unknown.
        int eKind = CReportScheme::GetReportHeaderEType(aHeads[i].m_StrHeadNameCn);
        if (eKind == CReportScheme::ERHNone)
            eKind = aHeads[i].m_eReportHeader;
        aKinds.push_back(eKind);
        aRows[0].push_back(LgConvertTS(aHeads[i].m_StrHeadNameCn));
    }
    for (INT_PTR j = 0; j < Block.m_aMerchs.GetSize(); ++j) {
        CMerch* pMerch = Block.m_aMerchs[j];
        if (!pMerch)
            continue;  // its row number stays taken
        std::vector<CString> aFields;
        for (int eKind : aKinds) {
            // The number comes from the position in the block, so entries A, null, B are numbered
            // 1 and 3.
            CString StrCell = GetUserBlockExportCell(eKind, pMerch, int(j) + 1);
            CleanUserBlockExportCell(StrCell);
            aFields.push_back(StrCell);
        }
        aRows.push_back(std::move(aFields));
    }
    return aRows;
}

void CIoViewReport::AddUserBlockExportLines(const T_Block& Block, CCsvTextWriter& Writer) const
{
    std::vector<int> aKinds;
    std::vector<std::vector<CString>> aRows = GetUserBlockExportTexts(Block, aKinds);
    for (size_t i = 0; i < aRows.size(); ++i) {
        if (i == 0 && aRows[0].empty())
            continue;  // no columns: no header line
        // The CSV conversion is done here on this method's own rows, so the workbook export, which
        // takes its texts from GetUserBlockExportTexts directly, gets them unconverted.
        for (CString& StrField : aRows[i])
            ConvertCSVFormat(StrField, 0);
        Writer.AddLine(aRows[i]);
    }
}

void CIoViewReport::ExportToCsv(const CString& StrBlockName)
{
    // A block name may hold characters no file name takes: the proposed name goes without them.
    CString StrName = LgConvertTS(StrBlockName) + ExportTimeText(CTime::GetCurrentTime()) + L".csv";
    RemoveFileNameSpecSym(StrName);
    CString StrPath;
    bool bWorkbook = false;
    if (!AskExportFile(StrName, StrPath, bWorkbook))
        return;
    // The block may not be found. The chosen file is then still passed to the save step, but with
    // no rows added.
    const T_Block* pBlock = CUserBlockManager::Instance()->GetBlock(StrBlockName);
    if (bWorkbook) {
        // The cells of the text file: the code as a text, plain numbers as numbers.
        excel::_Workbook Book;
        excel::_Worksheet& Sheet = *Book.Add();
        std::vector<int> aKinds;
        const std::vector<std::vector<CString>> aRows = pBlock ? GetUserBlockExportTexts(*pBlock, aKinds) : std::vector<std::vector<CString>>();
        for (size_t i = 0; i < aRows.size(); ++i)
            for (size_t c = 0; c < aRows[i].size(); ++c) {
                double d = 0;
                // Headings and the code column (kind 1) stay text, otherwise a code such as 000001
                // would lose its leading zeros. Vector indexes count from zero, so element [0][0]
                // goes to row 1, column 1; empty cells are not written.
                if (i > 0 && aKinds[c] != 1 && ParsePlainNumber(aRows[i][c], d))
                    Sheet.SetNumber(long(i) + 1, long(c) + 1, d);
                else if (!aRows[i][c].IsEmpty())
                    Sheet.SetItem(long(i) + 1, long(c) + 1, aRows[i][c]);
            }
        SaveWorkbookExport(Book, StrPath);
        return;
    }
    CCsvTextWriter Writer;
    if (pBlock)
        AddUserBlockExportLines(*pBlock, Writer);
    SaveCsvExport(Writer, StrPath, true);  // success as a toast, over the list
}

void CIoViewReport::OnExportData()
{
    const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
    if (!pTab)
        return;
    const CString StrBlockName = pTab->m_Block.m_StrBlockName;
    // A user block is exported by name, so ExportToCsv fetches it from the block manager and
    // recomputes the cells without reading the grid.
    if (pTab->m_Block.m_eType == T_BlockDesc::EBTUserBlock) {
        ExportToCsv(StrBlockName);
        return;
    }
    // The second grid is passed only while it is shown, otherwise null; both pointers are lent for
    // the call and the view keeps ownership.
    ExportGridToCSV(m_pGrid.get(), IsWatchGridShown() ? m_pGrid2.get() : nullptr, StrBlockName, 1, 0);
}
