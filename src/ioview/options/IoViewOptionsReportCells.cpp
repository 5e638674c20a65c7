// The options T-quote view: the column set of each mode, the header rows, the cell texts
// and the summary grid's rows.
#include "ioview/options/IoViewOptionsReport.h"

#include "commonlib/NumberFormat.h"
#include "ctrlpack/ColorStep.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/SkinManager.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/RealtimePrice.h"
#include "quotemodel/UtilTool.h"

#include <algorithm>
#include <cmath>

namespace {

// Bid prices and volumes use the first colour and ask prices and volumes the second, on the call
// and the put side alike. The mark colour is laid over either of them at draw time, so it never
// enters the cell cache.
constexpr COLORREF kOptionsBidColor = RGB(242, 48, 48);
constexpr COLORREF kOptionsAskColor = RGB(76, 155, 248);
constexpr COLORREF kOptionsMaxMarkColor = RGB(255, 0, 0);
constexpr UINT kOptionsLeft = 0x824, kOptionsCentre = 0x825, kOptionsRight = 0x826;

// The window is inclusive on both sides. Most cells use it to decide between showing a figure and
// staying blank, so a price of 0 reads as "no price".
bool OptionsIsZero(float f)
{
    return f >= -0.00001f && f <= 0.00001f;
}

// Lists the columns that are left out of every mode but the analysis one. It is asked with types
// straight from the scheme, before kPutOffset is added, so only the call-side numbers need to be
// here.
bool OptionsIsAnalysisOnly(int iType)
{
    static const int kTypes[] = {182, 183, 184, 185, 186, 187, 55, 188, 189, 190, 191};
    return std::find(std::begin(kTypes), std::end(kTypes), iType) != std::end(kTypes);
}

// Builds a strike column for a scheme that has none. The layout cannot do without it: the strike
// separates the two sides, and the header row works out the first put column from the total count.
T_HeadInfo OptionsStrikeHead()
{
    T_HeadInfo head;
    head.m_eReportHeader = CIoViewOptionsReport::kStrikeType;
    head.m_StrHeadNameCn = CReportScheme::GetReportHeaderCnName(CIoViewOptionsReport::kStrikeType);
    head.m_StrHeadNameEn = CReportScheme::GetReportHeaderEnName(CIoViewOptionsReport::kStrikeType);
    head.m_iHeadWidth = CReportScheme::GetReportColDefaultWidth(CIoViewOptionsReport::kStrikeType);
    return head;
}

// The precision is passed as an argument, so 12.5 with three decimals gives "12.500". Zero is
// printed like any other number; callers that want a blank must test for it first.
CString OptionsPrice(float f, int iDec)
{
    CString Str;
    Str.Format(L"%0.*f", iDec, double(f));
    return Str;
}

}  // namespace

// Returns a single writable table shared by all views, so a caption changed through the pointer
// changes for every one of them. The number after each caption is the type that
// UpdateUnderlyingRow later reads back from the grid's header row; type 0 is the label column,
// which gets no figure.
CIoViewOptionsReport::T_SummaryHead* CIoViewOptionsReport::GetSummaryHeads()
{
    static T_SummaryHead s_aHeads[kSummaryColumns] = {
        {L"", 0, 60, 0x825},         {L"开市价", 1, 104, 0x825}, {L"最高", 2, 104, 0x825},
        {L"最低", 3, 104, 0x825},    {L"买入", 4, 104, 0x825},   {L"卖出", 5, 104, 0x825},
        {L"成交价", 6, 104, 0x825},  {L"总成交量", 7, 104, 0x825}, {L"昨收价", 8, 107, 0x825},
        {L"升跌", 9, 106, 0x825},    {L"溢价/折价", 10, 107, 0x825},
    };
    return s_aHeads;
}

// Rewrites the captions in the shared table only; a grid that already exists is not touched.
// Column 7 goes back to the plain volume caption, so a caption with the amount has to be set again
// through SetVolumeHeadText afterwards.
void CIoViewOptionsReport::RefreshSummaryHeadTexts()
{
    static const struct {
        const wchar_t* key;
        const wchar_t* text;
    } kTexts[kSummaryColumns] = {{nullptr, L""},
                                 {L"IoViewOptionsReport_110_0", L"开市价"},
                                 {L"IoViewOptionsReport_111_0", L"最高"},
                                 {L"IoViewOptionsReport_112_0", L"最低"},
                                 {L"IoViewOptionsReport_113_0", L"买入"},
                                 {L"IoViewOptionsReport_114_0", L"卖出"},
                                 {L"IoViewOptionsReport_115_0", L"成交价"},
                                 {L"IoViewOptionsReport_116_0", L"总成交量"},
                                 {L"IoViewOptionsReport_117_0", L"昨收价"},
                                 {L"IoViewOptionsReport_118_0", L"升跌"},
                                 {L"IoViewOptionsReport_119_0", L"溢价/折价"}};
    T_SummaryHead* pHeads = GetSummaryHeads();
    CLanguage& Lang = CLanguage::GetInistance();
    // Starts at 1 because the label column has a null key. The two tables are matched by index
    // alone, so a column added or moved in one must be added or moved in the other.
    for (int i = 1; i < kSummaryColumns; ++i)
        pHeads[i].m_StrCaption = Lang.TranslateText(kTexts[i].key, kTexts[i].text);
}

// Writes the volume caption into whichever column is passed, so the caller must pass the volume
// column. The table is updated before the grid, which lets the call take effect even when no
// window exists yet.
void CIoViewOptionsReport::SetVolumeHeadText(int iColumn, bool bWithAmount)
{
    if (iColumn < 0 || iColumn >= kSummaryColumns)
        return;
    T_SummaryHead& head = GetSummaryHeads()[iColumn];
    CLanguage& Lang = CLanguage::GetInistance();
    head.m_StrCaption = bWithAmount ? Lang.TranslateText(L"总成交量/额", L"总成交量/额")
                                    : Lang.TranslateText(L"IoViewOptionsReport_116_0", L"总成交量");
    if (!m_GridUnderlying.GetSafeHwnd() || iColumn >= m_GridUnderlying.GetColumnCount())
        return;
    m_GridUnderlying.SetItemBkColour(0, iColumn, GetIoViewColor(ESCBackground));
    m_GridUnderlying.SetItemFgColour(0, iColumn, GetIoViewColor(ESCText));
    m_GridUnderlying.SetItemText(0, iColumn, head.m_StrCaption);
    // The type has to stay in the header cell's item data: UpdateUnderlyingRow picks the figure of
    // a column from it and skips a column where it is 0.
    m_GridUnderlying.SetItemData(0, iColumn, head.m_iType);
    m_GridUnderlying.SetItemFormat(0, iColumn, UINT(head.m_iFormat));
    m_GridUnderlying.RedrawCell(0, iColumn);
}

// ---- the column set ---------------------------------------------------------------------------

void CIoViewOptionsReport::ArrangeOptionColumns(const CArray<T_HeadInfo, const T_HeadInfo&>& aScheme, int iMode,
                                                CArray<T_HeadInfo, const T_HeadInfo&>& aOut)
{
    // The result is the calls, the strike, then the puts: n calls give 2n + 1 columns with the
    // strike at index n. With 6 calls that is 13 columns, the strike at 6 and the first put at 7.
    // aOut is emptied before aScheme is read, so the two must not be the same array.
    aOut.RemoveAll();
    // From the last entry to the first: the frontmost strike column is kept aside, the
    // other mode's columns go.
    std::vector<T_HeadInfo> aCalls;
    bool bStrike = false;
    T_HeadInfo strike;
    for (INT_PTR i = aScheme.GetSize() - 1; i >= 0; --i) {
        const T_HeadInfo& head = aScheme[i];
        const int iType = head.m_eReportHeader;
        if (iType == kStrikeType) {
            strike = head;
            bStrike = true;
            continue;
        }
        // Analysis mode drops the plain bid and ask prices (28 and 29), because 190 and 191 show
        // the same quotes together with their volatility. The other modes drop the analysis
        // columns instead.
        if (iMode == kModeAnalysis ? (iType == 28 || iType == 29) : OptionsIsAnalysisOnly(iType))
            continue;
        // Inserting at the front undoes the backward walk, so the calls keep the order of the
        // scheme.
        aCalls.insert(aCalls.begin(), head);
    }
    if (!bStrike)
        strike = OptionsStrikeHead();
    for (const T_HeadInfo& head : aCalls)
        aOut.Add(head);
    aOut.Add(strike);

    // The head is taken by value, so the call column stays as it is; the put column differs from
    // it only in its type.
    auto put = [](T_HeadInfo head) {
        head.m_eReportHeader += kPutOffset;
        return head;
    };
    static const int kStandardQuotes[4] = {28, 30, 29, 31};
    static const int kAnalysisQuotes[4] = {190, 30, 191, 31};
    const int* pGroup = iMode == kModeAnalysis ? kAnalysisQuotes : kStandardQuotes;
    const int n = int(aCalls.size());
    // At least four calls are needed, which also keeps the index n - 4 from going negative. Each
    // of the last four must belong to the mode's quote group, but their order does not matter.
    bool bGroup = n + 1 >= 5;
    for (int k = 0; bGroup && k < 4; ++k)
        bGroup = std::find(pGroup, pGroup + 4, aCalls[size_t(n - 4 + k)].m_eReportHeader) != pGroup + 4;
    // The quote group keeps its order on the put side and the rest is mirrored. Calls 6, 11, 28,
    // 30, 29, 31 give puts 28, 30, 29, 31, 11, 6. Without a full group everything is mirrored:
    // calls 6, 11, 28, 29 give puts 29, 28, 11, 6.
    if (bGroup) {
        for (int k = n - 4; k < n; ++k)
            aOut.Add(put(aCalls[size_t(k)]));
        for (int k = n - 5; k >= 0; --k)
            aOut.Add(put(aCalls[size_t(k)]));
    } else {
        for (int k = n - 1; k >= 0; --k)
            aOut.Add(put(aCalls[size_t(k)]));
    }
}

void CIoViewOptionsReport::BuildHeadInfoList()
{
    CArray<T_HeadInfo, const T_HeadInfo&> aScheme;
    int iFixed = 0;
    CReportScheme::Instance()->GetReportHeadInfoList(m_iReportHeaderType, aScheme, iFixed);
    // Once the combo exists its selection decides, and an empty selection means standard mode.
    // m_iShowMode counts only while the combo has no window.
    int iMode = kModeStandard;
    if (m_ComboMode.GetSafeHwnd()) {
        const int iSel = m_ComboMode.GetCurSel();
        if (iSel >= 0)
            iMode = int(m_ComboMode.GetItemData(iSel));
    } else {
        iMode = m_iShowMode;
    }
    ArrangeOptionColumns(aScheme, iMode, m_aHeadInfo);
    m_iFixedColumns = iFixed;
}

// Returns the first match, or -1 when the current mode does not show the column. A put column is
// found only by its type with kPutOffset added.
int CIoViewOptionsReport::FindColumnByType(int iType) const
{
    for (int i = 0; i < int(m_aHeadInfo.GetSize()); ++i)
        if (m_aHeadInfo[i].m_eReportHeader == iType)
            return i;
    return -1;
}

// ---- cell texts -------------------------------------------------------------------------------

void CIoViewOptionsReport::GetOptionCellItem(const T_OptionLine& line, int iType, GV_ITEM& item)
{
    // The text is emptied first, so a case that finds nothing to show just leaves it and the cell
    // is blank. The incoming format is kept because unknown columns and the put-side strike hand
    // it back unchanged.
    item.strText.Empty();
    const UINT nFormatIn = item.nFormat;
    const bool bPut = iType > 200;
    const int iBase = bPut ? iType - kPutOffset : iType;
    CMerch* pMerch = bPut ? line.pMerchPut : line.pMerchCall;
    const CRealtimePrice* pPrice = pMerch ? pMerch->m_pRealtimePrice : nullptr;
    const int iDec = line.pMerchCall ? line.pMerchCall->m_MerchInfo.m_iSaveDec : 0;
    item.nFormat = kOptionsRight;
    item.crFgClr = GetIoViewColor(ESCText);
    CString& Str = item.strText;
    // Leaves the cell blank for a missing price or a zero. The callers still test pPrice
    // themselves, since their argument is evaluated before this check can run.
    auto price = [&](float f) {
        if (pPrice && !OptionsIsZero(f))
            Str = OptionsPrice(f, iDec);
    };
    auto stockFlag = [&]() { return IsStockUnderlying(m_OptionChain.m_pMerchSpot); };
    auto expiry = [&]() { return pMerch ? pMerch->m_MerchInfo.m_iExpiryDate : 0; };
    // "price(iv)" of a bid or ask against the underlying's same side.
    auto quoteWithVolatility = [&](float fQuote, int iKind) {
        if (!pPrice || OptionsIsZero(fQuote))
            return;
        const CString StrPrice = OptionsPrice(fQuote, iDec);
        const float fS = GetUnderlyingPrice(m_OptionChain, iKind);
        const float fIv = CalcImpliedVolatility(fS, line.fStrike, fQuote, expiry(), !bPut, stockFlag()) * 100.0f;
        const CString StrIv = Float2DelvoString2(false, fIv, 2, false, false);
        if (OptionsIsZero(fIv) || StrIv == L"0.00")
            Str = StrPrice;
        else
            Str.Format(L"% 4s(%s)", StrPrice.GetString(), StrIv.GetString());
    };
    switch (iBase) {
    case 1:
        item.nFormat = kOptionsLeft;
        if (pMerch)
            Str = pMerch->GetCode();
        break;
    case 2:
        item.nFormat = kOptionsLeft;
        if (pMerch)
            Str = CUtilTool::GetMerchNameUseLanguage(pMerch, 0);
        break;
    case 3: price(pPrice ? pPrice->m_fPricePrevClose : 0); break;
    case 4: price(pPrice ? pPrice->GetPreSettle() : 0); break;
    case 5: price(pPrice ? pPrice->m_fPriceOpen : 0); break;
    case 6: price(pPrice ? pPrice->m_fPriceNew : 0); break;
    case 7: price(pPrice ? pPrice->m_fPriceAvg : 0); break;
    case 8: price(pPrice ? pPrice->m_fPriceHigh : 0); break;
    case 9: price(pPrice ? pPrice->m_fPriceLow : 0); break;
    case 10:
        if (pPrice && !OptionsIsZero(pPrice->m_fVolumeCur))
            Str = Float2DelvoString2(false, pPrice->m_fVolumeCur, 0, false, false);
        break;
    case 11:
    case 179:
        if (pPrice && !OptionsIsZero(pPrice->m_fVolumeTotal))
            Str = Float2DelvoString2(false, pPrice->m_fVolumeTotal, 0, false, false);
        break;
    case 14:
        // Both prices must be present, or the whole price would pass for a change. Only the plus
        // is added by hand, as the format prints a minus itself: 12.5 against 12.0 gives "+0.50"
        // with two decimals, and no change gives "0.00".
        if (pPrice && !OptionsIsZero(pPrice->m_fPriceNew) && !OptionsIsZero(pPrice->m_fPricePrevClose)) {
            const float fChange = pPrice->m_fPriceNew - pPrice->m_fPricePrevClose;
            Str.Format(fChange > 0 ? L"+%0.*f" : L"%0.*f", iDec, double(fChange));
        }
        break;
    case 28:
        item.crFgClr = kOptionsBidColor;
        price(pPrice ? pPrice->GetBuyPrice(0) : 0);
        break;
    case 29:
        item.crFgClr = kOptionsAskColor;
        price(pPrice ? pPrice->GetSellPrice(0) : 0);
        break;
    case 30:
        item.crFgClr = kOptionsBidColor;
        if (pPrice && !OptionsIsZero(pPrice->GetBuyVolume(0)))
            Str = Float2DelvoString(false, pPrice->GetBuyVolume(0), 0, false);
        break;
    case 31:
        item.crFgClr = kOptionsAskColor;
        if (pPrice && !OptionsIsZero(pPrice->GetSellVolume(0)))
            Str = Float2DelvoString(false, pPrice->GetSellVolume(0), 0, false);
        break;
    case 33:
        if (pPrice) {
            const int64_t t = pPrice->m_TimeCurrent.GetTime().GetTime();
            // A quote without a time shows a dash, while a contract without any quote stays blank.
            if (t == 0) {
                Str = L"-";
            } else {
                const CTime Local(t);
                Str.Format(L"%02d:%02d:%02d", Local.GetHour(), Local.GetMinute(), Local.GetSecond());
            }
        }
        break;
    case kStrikeType: {
        if (bPut) {  // the strike has no put column
            item.nFormat = nFormatIn;
            break;
        }
        item.nFormat = kOptionsCentre;
        Str = OptionsPrice(line.fStrike, iDec);
        float fAtm = 0.0f;
        int iAtm = 0;
        // The line does not know its own index, so it is compared by strike with the nearest one.
        // An empty chain finds no such line and the normal strike colour is used.
        const bool bAtm = FindAtTheMoneyLine(fAtm, iAtm) && OptionsIsZero(line.fStrike - fAtm);
        item.crFgClr = CSkinManager::Ins()->GetOneColor(bAtm ? ESOCStrikeAtmText : ESOCStrikeText);
        break;
    }
    case 55: {
        // Without an underlying price there is no intrinsic value to show.
        float fValue = 0.0f;
        // An out-of-the-money line shows a zero, not a blank: a call struck at 110 with the
        // underlying at 100 has the valid value 0. The figure needs no contract on the line, only
        // an underlying price.
        if (GetIntrinsicValue(!bPut, line.fStrike, fValue))
            Str = Float2DelvoString2(false, fValue, 3, false, false);
        break;
    }
    case 70:
        if (pPrice && !OptionsIsZero(pPrice->m_fBuyVolume))
            Str = Float2DelvoString(false, pPrice->m_fBuyVolume, 0, false);
        break;
    case 71:
        if (pPrice && !OptionsIsZero(pPrice->m_fSellVolume))
            Str = Float2DelvoString(false, pPrice->m_fSellVolume, 0, false);
        break;
    case 119:
        if (pPrice)
            Str = Float2DelvoString2(false, pPrice->m_fGrossOI, 0, false, false);
        break;
    case 178:
        // Pair cells like this one go blank only when both figures are zero; if one is present,
        // the other is printed as a zero beside it.
        if (pPrice && !(OptionsIsZero(pPrice->m_fPricePrevClose) && OptionsIsZero(pPrice->m_fPriceOpen)))
            Str.Format(L"%0.*f/%0.*f", iDec, double(pPrice->m_fPricePrevClose), iDec, double(pPrice->m_fPriceOpen));
        break;
    case 180:
        if (pPrice && !(OptionsIsZero(pPrice->m_fPriceNew) && OptionsIsZero(pPrice->m_fVolumeCur))) {
            CString StrVol;
            StrVol.Format(L"(%s)", Float2DelvoString(false, pPrice->m_fVolumeCur, 0, false).GetString());
            Str.Format(L"%0.*f% 4s", iDec, double(pPrice->m_fPriceNew), StrVol.GetString());
        }
        break;
    case 181:
        if (pPrice && !(OptionsIsZero(pPrice->m_fPriceHigh) && OptionsIsZero(pPrice->m_fPriceLow)))
            Str.Format(L"%0.*f /%0.*f", iDec, double(pPrice->m_fPriceHigh), iDec, double(pPrice->m_fPriceLow));
        break;
    case 182:
    case 183:
    case 184:
    case 185:
    case 186: {
        if (!pMerch)
            break;
        // The type is passed with its put offset still on, because GetGreek reads the side from
        // it.
        const float fValue = GetGreek(iType, GetUnderlyingPrice(m_OptionChain, 0), line.fStrike, expiry(), stockFlag());
        if (OptionsIsZero(fValue))
            break;
        const int iDecimals = iBase == 183 ? 4 : 3;
        const CString StrValue = Float2DelvoString2(false, fValue, iDecimals, false, false);
        const CString StrZero = iBase == 183 ? L"0.0000" : L"0.000";
        // A value can be non-zero and still round to nothing. With three decimals -0.0003 becomes
        // "-0.000", which is why the negative form is tested too; both leave the cell blank.
        if (StrValue != StrZero && StrValue != L"-" + StrZero)
            Str = StrValue;
        break;
    }
    case 187: {
        float fValue = 0.0f;
        // GetTimeValue also returns true when it leaves fValue untouched, so its result says
        // nothing here. The starting 0 is what an untraded contract shows.
        if (pMerch && pPrice && m_OptionChain.m_pMerchSpot && m_OptionChain.m_pMerchSpot->m_pRealtimePrice)
            GetTimeValue(pMerch, !bPut, line.fStrike, fValue);
        Str = Float2DelvoString2(false, fValue, 3, false, false);
        break;
    }
    case 188:
        // This is the volatility of the spot, so each line shows the same figure on both sides.
        // Asking for it per cell is affordable because the result is kept while the closes stay
        // the same.
        Str = Float2DelvoString2(false, GetHistoricalVolatility() * 100.0f, 2, false, false);
        break;
    case 189: {
        if (!pPrice)
            break;
        const float fIv = CalcImpliedVolatility(GetUnderlyingPrice(m_OptionChain, 0), line.fStrike,
                                                pPrice->m_fPriceNew, expiry(), !bPut, stockFlag()) *
                          100.0f;
        const CString StrIv = Float2DelvoString2(false, fIv, 2, false, false);
        if (!OptionsIsZero(fIv) && StrIv != L"0.00")
            Str = StrIv;
        break;
    }
    case 190:
        item.crFgClr = kOptionsBidColor;
        quoteWithVolatility(pPrice ? pPrice->GetBuyPrice(0) : 0, 1);
        break;
    case 191:
        item.crFgClr = kOptionsAskColor;
        quoteWithVolatility(pPrice ? pPrice->GetSellPrice(0) : 0, 2);
        break;
    case 192:
        // Shows the open interest and, in brackets, its change from the previous figure: 1500
        // after 1400 gives "1500(100)", and 1300 after 1400 gives "1300(-100)".
        if (pPrice && !(OptionsIsZero(pPrice->m_fGrossOI) && OptionsIsZero(pPrice->m_fHoldPrev)))
            Str.Format(L"%0.*f(%0.*f)", 0, double(pPrice->m_fGrossOI), 0,
                       double(pPrice->m_fGrossOI - pPrice->m_fHoldPrev));
        break;
    case 193:
        // The last price times the chain's multiplier: 2.5 with a multiplier of 1000 gives 2500. A
        // multiplier below 1 leaves the cell blank.
        if (pPrice && !OptionsIsZero(pPrice->m_fPriceNew) && m_OptionChain.m_iMultiplier >= 1)
            Str = OptionsPrice(pPrice->m_fPriceNew * float(m_OptionChain.m_iMultiplier), iDec);
        break;
    default:
        item.nFormat = nFormatIn;  // a column this view knows nothing of keeps its alignment
        break;
    }
    // The symbol cell takes a leading blank, plus or minus as a mark. With a blank in front, the
    // sign of a text such as "+0.50" stays part of the text. Empty texts stay empty.
    if (!Str.IsEmpty())
        Str.Insert(0, L' ');
}

void CIoViewOptionsReport::OnGridGetDispInfo(GV_ITEM& item)
{
    if (m_aHeadInfo.IsEmpty() || item.col < 0 || item.col >= int(m_aHeadInfo.GetSize()))
        return;
    item.lParam = 0;
    // One default cell object serves the whole virtual grid, so whatever an earlier request left
    // in it has to be reset before this one is filled.
    if (auto* pCell = dynamic_cast<CGridCellSymbol*>(m_GridCtrl.GetDefaultVirtualCell()))
        pCell->SetShowSymbol(0);
    if (auto* pCell = dynamic_cast<CGridCellSys*>(m_GridCtrl.GetDefaultVirtualCell()))
        pCell->SetParentActiveFlag(FALSE);
    const int iType = m_aHeadInfo[item.col].m_eReportHeader;
    CLanguage& Lang = CLanguage::GetInistance();
    if (item.row == 0) {
        item.crFgClr = GetIoViewColor(ESCText);
        item.crBkClr = GetIoViewColor(ESCGridFixedBk);
        item.lParam = iType;
        // The column count is odd, with the strike in the middle: 13 columns give 13 / 2 + 1 = 7,
        // the column just after the strike at 6.
        const int iPutFirst = int(m_aHeadInfo.GetSize()) / 2 + 1;
        if (item.col == 0) {
            item.strText = Lang.TranslateText(L"IoViewOptionsReport_1271_0", L"认购期权");
            item.nFormat = kOptionsCentre;
        } else if (item.col == iPutFirst) {
            item.strText = Lang.TranslateText(L"IoViewOptionsReport_1275_0", L"认估期权");
            item.nFormat = kOptionsCentre;
        } else {
            item.strText.Empty();
        }
        return;
    }
    if (item.row == 1) {
        item.nFormat = iType == kStrikeType ? kOptionsCentre : (iType == 1 || iType == 2) ? kOptionsLeft : kOptionsRight;
        item.crFgClr = GetIoViewColor(ESCText);
        item.crBkClr = GetIoViewColor(ESCGridFixedBk);
        item.lParam = iType;
        const T_HeadInfo& head = m_aHeadInfo[item.col];
        // The Chinese name is both the lookup key and the default text.
        item.strText = LgConvertTS(Lang.TranslateText(head.m_StrHeadNameCn, head.m_StrHeadNameCn));
        return;
    }
    const int iLine = item.row - kFixedRows;
    const auto& aLines = m_OptionChain.m_aLines;
    if (iLine >= 0 && iLine < aLines.GetSize()) {
        item.lParam = iLine;
        // The cache is keyed by line and column type, not by grid position. A hit is used as it
        // stands, so a changed quote shows only after its cached cell is replaced or dropped. On a
        // miss the request is copied first, which carries its background and format into the
        // stored cell.
        const GV_ITEM* pCached = FindCell(iLine, iType);
        GV_ITEM cell;
        // The local cell is declared outside the branch because pCached points at it after a miss
        // and is read below.
        if (!pCached) {
            cell = item;
            GetOptionCellItem(aLines[iLine], iType, cell);
            UpdateCell(iLine, iType, cell);
            pCached = &cell;
        }
        item.strText = pCached->strText;
        item.nFormat = pCached->nFormat;
        item.crBkClr = pCached->crBkClr;
        item.crFgClr = pCached->crFgClr;
        // Marks are applied after the cached values are copied, so they can move without touching
        // the cache. Their row is a grid row, header rows included, not a line index.
        for (const T_MaxMark& mark : m_aMaxMark) {
            if (mark.row == item.row && mark.col == item.col) {
                item.crFgClr = kOptionsMaxMarkColor;
                item.lfFont.lfWeight = 800;
                break;
            }
        }
    } else {
        item.strText = L" ";
    }
    int iShow = 0;
    // Banding follows the number of the shown row, so the stripes keep alternating when rows are
    // hidden. The strike colour is set after it and therefore wins on every row.
    if (m_GridCtrl.GetShowRowNO(item.row, iShow) && iShow % 2 == 0) {
        CColorStep Step;
        Step.InitColorRange(GetIoViewColor(ESCBackground), 2, 12, 22, true);
        item.crBkClr = Step.GetColor(1);
    }
    if (iType == kStrikeType)
        item.crBkClr = CSkinManager::Ins()->GetOneColor(ESOCStrikeBk);
    // The shared cell takes a leading blank, plus or minus for a mark of its own colour: the
    // cell's colour is the one that counts here, whatever the text starts with.
    if (auto* pCell = dynamic_cast<CGridCellSymbol*>(m_GridCtrl.GetDefaultVirtualCell())) {
        pCell->SetRiseColor(item.crFgClr);
        pCell->SetKeepColor(item.crFgClr);
        pCell->SetFallColor(item.crFgClr);
    }
}

// ---- the summary grid -------------------------------------------------------------------------

void CIoViewOptionsReport::UpdateSpotRow()
{
    // The spot sits in row 1 and the future in row 2, below the header row. Both can be called
    // before the grid exists; nothing is drawn then.
    UpdateUnderlyingRow(m_OptionChain.m_pMerchSpot, 1);
    if (m_GridUnderlying.GetSafeHwnd() && m_GridUnderlying.GetRowCount() > 1)
        m_GridUnderlying.InvalideRow(1);
}

void CIoViewOptionsReport::UpdateFutureRow()
{
    UpdateUnderlyingRow(m_OptionChain.m_pMerchFuture, 2);
    if (m_GridUnderlying.GetSafeHwnd() && m_GridUnderlying.GetRowCount() > 2)
        m_GridUnderlying.InvalideRow(2);
}

void CIoViewOptionsReport::UpdateUnderlyingRow(CMerch* pMerch, int iRow)
{
    CGridCtrlNormalSys& grid = m_GridUnderlying;
    if (!grid.GetSafeHwnd() || iRow < grid.GetFixedRowCount() || iRow >= grid.GetRowCount())
        return;
    const int iCols = grid.GetColumnCount();
    // Without a contract the figures are cleared, but columns of type 0 are left alone so the row
    // keeps its label.
    if (!pMerch) {
        for (int c = 0; c < iCols; ++c)
            if (grid.GetItemData(0, c) != 0)
                grid.SetItemText(iRow, c, L"");
        return;
    }
    const int iDec = pMerch->m_MerchInfo.m_iSaveDec;
    // A contract without a quote is filled from a default price object, so no case below has to
    // test for null except the one that compares two contracts.
    const CRealtimePrice empty;
    const CRealtimePrice& rp = pMerch->m_pRealtimePrice ? *pMerch->m_pRealtimePrice : empty;
    const bool bFuture = CReportScheme::IsFuture(int(pMerch->GetReportType()));
    // A future is measured against its previous settlement, everything else against the previous
    // close. The same base feeds the previous-price column and the change, so the two agree on
    // screen.
    const float fBase = bFuture ? rp.GetPreSettle() : rp.m_fPricePrevClose;
    auto priceText = [iDec](float f) { return Float2String(f, iDec, false, true, false); };
    auto changeText = [iDec](float a, float b) {
        if (OptionsIsZero(a) || OptionsIsZero(b))
            return CString();
        // The cells show their text as it is: the sign stands for the mark a symbol text leads with.
        const CString StrChange = Float2String(a - b, iDec, false, false, false);
        // The plus depends on the rounded text as well as the difference: with two decimals a rise
        // of 0.004 shows as zero and gets no sign. A fall brings its own minus from the number.
        const bool bRise = a - b > 0 && StrChange != Float2String(0.0, iDec, false, false, false);
        return (bRise ? L" +" : L" ") + StrChange;
    };
    for (int c = 0; c < iCols; ++c) {
        const int iType = int(grid.GetItemData(0, c));
        if (iType == 0)
            continue;
        CString Str;
        switch (iType) {
        case 1: Str = priceText(rp.m_fPriceOpen); break;
        case 2: Str = priceText(rp.m_fPriceHigh); break;
        case 3: Str = priceText(rp.m_fPriceLow); break;
        case 6: Str = priceText(rp.m_fPriceNew); break;
        case 4:
            if (!OptionsIsZero(rp.GetBuyPrice(0)))
                Str = priceText(rp.GetBuyPrice(0));
            break;
        case 5:
            if (!OptionsIsZero(rp.GetSellPrice(0)))
                Str = priceText(rp.GetSellPrice(0));
            break;
        case 7: Str = Float2DelvoString2(m_bShortShow != FALSE, rp.m_fVolumeTotal, 0, true, false); break;
        case 8: Str = priceText(fBase); break;
        case 9: Str = changeText(rp.m_fPriceNew, fBase); break;
        case 10:
            // Premium or discount is the future's last price minus the spot's, so it exists only
            // in the future's row: 20150 against 20100 is a rise of 50. Both quotes are required,
            // and changeText leaves it blank if either last price is zero.
            if (iRow == 2 && m_OptionChain.m_pMerchSpot && pMerch->m_pRealtimePrice &&
                m_OptionChain.m_pMerchSpot->m_pRealtimePrice)
                Str = changeText(rp.m_fPriceNew, m_OptionChain.m_pMerchSpot->m_pRealtimePrice->m_fPriceNew);
            break;
        default: break;
        }
        grid.SetBkColor(GetIoViewColor(ESCBackground));
        grid.SetItemText(iRow, c, Str);
        grid.SetItemFgColour(iRow, c, GetIoViewColor(ESCText));
        if (auto* pCell = dynamic_cast<CGridCellSys*>(grid.GetCell(iRow, c)))
            pCell->SetDefaultFont(ESFBig);
        if (iType == 9 || iType == 10)
            grid.RedrawCell(iRow, c);
    }
    // A figure wider than its column widens it (the columns were sized before the figures came).
    CClientDC dc(&grid);
    bool bWider = false;
    // One figure that does not fit is enough, because the resize covers all columns. Checking
    // first avoids a resize and a full refresh on each quote.
    for (int c = 0; c < iCols && !bWider; ++c) {
        CGridCellBase* pCell = grid.GetCell(iRow, c);
        if (pCell && pCell->GetCellExtent(&dc).cx > grid.GetColumnWidth(c))
            bWider = true;
    }
    if (bWider) {
        grid.AutoSizeAllColumns(20, 5);
        grid.Refresh();
    }
}
