// The rows and titles of the quote panel's grid, one layout per market class. The values of
// IoViewPriceValues.cpp and IoViewPricePush.cpp walk these rows by the same rules.
#include "ioview/price/IoViewPrice.h"

#include "config/ConfigManager.h"
#include "ctrlpack/FontFactory.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

namespace {

// Sizes the quote grid for the kind of the current merch and writes its title cells, with titles
// in the even columns. RebuildGrid creates the controls on first use, empties the grid, has
// InitGridTitles lay out the rows and then applies the small font and the row heights. Fixed
// tables serve the kinds with one layout, while the futures group derives its rows from the level
// setting, the level count and the tick setting. The value writer repeats that row arithmetic
// instead of looking titles up, so a row moved here has to move there too.
struct T_Title {
    const wchar_t* key;  // null: an unkeyed title
    const wchar_t* text;
};

// Bid/ask level titles, level 1 first.
const T_Title kAskTitles[5] = {{L"IoViewPrice_3215_0", L"卖一"}, {L"IoViewPrice_3211_0", L"卖二"},
                               {L"IoViewPrice_3207_0", L"卖三"}, {L"IoViewPrice_3203_0", L"卖四"},
                               {L"IoViewPrice_3199_0", L"卖五"}};
const T_Title kBidTitles[5] = {{L"IoViewPrice_3220_0", L"买一"}, {L"IoViewPrice_3224_0", L"买二"},
                               {L"IoViewPrice_3228_0", L"买三"}, {L"IoViewPrice_3232_0", L"买四"},
                               {L"IoViewPrice_3236_0", L"买五"}};

CString TitleText(const T_Title& t)
{
    return t.key ? CLanguage::GetInistance().TranslateText(t.key, t.text) : LgConvertTS(t.text);
}

// Writes title cells with the font and colour taken once for the whole call.
class CTitleWriter {
public:
    // Keeps a reference to the grid but its own copy of the font, so a writer must not outlive the
    // grid, while the caller's LOGFONT may change afterwards.
    CTitleWriter(CGridCtrl& Grid, const LOGFONT& lf, COLORREF clr) : m_Grid(Grid), m_lf(lf), m_clr(clr) {}

    void Put(int iRow, int iCol, const T_Title& t) const
    {
        CGridCellBase* pCell = m_Grid.GetCell(iRow, iCol);
        if (!pCell)
            return;
        pCell->SetFormat(DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        pCell->SetFont(&m_lf);
        pCell->SetTextClr(m_clr);
        pCell->SetText(TitleText(t));
    }

    // 2N rows from iRow: the upper side from level N down to 1, then the lower side from 1 up.
    void LevelBlock(int iRow, int N, bool bSwap) const
    {
        // With iRow 1 and N 3, rows 1 to 3 take levels 3, 2, 1 of the upper side and rows 4 to 6
        // take levels 1, 2, 3 of the lower, so the two best prices meet in the middle. bSwap
        // exchanges only the words: the value writer puts the sell fields in the upper half in
        // either case.
        const T_Title* pUpper = bSwap ? kBidTitles : kAskTitles;
        const T_Title* pLower = bSwap ? kAskTitles : kBidTitles;
        for (int i = 0; i < N; ++i) {
            Put(iRow + i, 0, pUpper[N - 1 - i]);
            Put(iRow + N + i, 0, pLower[i]);
        }
    }

private:
    CGridCtrl& m_Grid;
    LOGFONT m_lf;
    COLORREF m_clr;
};

} // namespace

// Takes the kind from m_pMerchXml, so the merch has to be set before the call. Each layout sets
// the grid's size first and gives up if that fails, since the titles need their cells to exist.
// The kinds with a fixed layout return from inside the switch; the futures group breaks out of it
// to the computed layout below.
void CIoViewPrice::InitGridTitles()
{
    if (!m_GridCtrl.GetSafeHwnd())
        return;
    const int T = GetMerchKind(m_pMerchXml);
    const bool X = IsMarketBuySellPriceExchanged(m_pMerchXml);
    const bool L = m_bShowBuySellCustom != 0;
    // Clamped because LevelBlock indexes tables of five entries: a setting of 0 gives 1 and a
    // setting of 8 gives 5.
    const int N = std::max(1, std::min(5, m_iBuySellLevels));

    LOGFONT lf{};
    if (const LOGFONT* p = GetIoViewFont(ESFText)) {
        lf = *p;
    } else {
        // The structure starts zeroed, so copying at most LF_FACESIZE - 1 characters leaves the
        // face name terminated. A negative height asks GDI for a character height rather than a
        // cell height.
        const CString StrFace = gFontFactory.GetExistFontName(L"Arial");
        wcsncpy(lf.lfFaceName, StrFace, LF_FACESIZE - 1);
        lf.lfHeight = -14;
    }
    // The title writer copies the font, so the cap has to be applied before it is made.
    CapCellFont(lf);
    const CTitleWriter W(m_GridCtrl, lf, GetIoViewColor(ESCText));

    auto SetCounts = [this](int iCols, int iRows) {
        return m_GridCtrl.SetColumnCount(iCols) && m_GridCtrl.SetRowCount(iRows);
    };

    switch (T) {
    case ERTStockCn:
    case ERTStockHk: {
        if (!SetCounts(6, 7))
            return;
        for (int i = 0; i < m_GridCtrl.GetRowCount(); ++i) {
            // The fallback is stored in the member, so it also holds for later uses of
            // m_iRowHeight.
            if (m_iRowHeight <= 0)
                m_iRowHeight = 24;
            m_GridCtrl.SetRowHeight(i, m_iRowHeight);
        }
        static const T_Title s_aTitles[7][3] = {
            {{nullptr, L"最高价"}, {nullptr, L"开盘价"}, {nullptr, L"涨停价"}},
            {{nullptr, L"最低价"}, {nullptr, L"昨收价"}, {nullptr, L"跌停价"}},
            {{nullptr, L"量   比"}, {nullptr, L"换手率"}, {nullptr, L"市盈率"}},
            {{nullptr, L"涨   幅"}, {nullptr, L"振   幅"}, {nullptr, L"市净率"}},
            {{nullptr, L"外   盘"}, {nullptr, L"成交额"}, {nullptr, L"流通值"}},
            {{nullptr, L"内   盘"}, {nullptr, L"成交量"}, {nullptr, L"总市值"}},
            {{nullptr, L"委   比"}, {nullptr, nullptr}, {nullptr, L"委   差"}},
        };
        // Title column c goes to grid column 2 * c, that is 0, 2 and 4, with the values in 1, 3
        // and 5. A null text, not a null key, marks an empty place, as in the middle of the last
        // row.
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 3; ++c)
                if (s_aTitles[r][c].text)
                    W.Put(r, 2 * c, s_aTitles[r][c]);
        return;
    }
    case ERTExp:
    case ERTExpForeign: {
        if (!SetCounts(2, 11))
            return;
        static const T_Title s_aTitles[11] = {
            {L"IoViewPrice_3353_0", L"最新指数"}, {L"IoViewPrice_3357_0", L"今日开盘"},
            {L"IoViewPrice_3361_0", L"昨日收盘"}, {L"IoViewPrice_3365_0", L"指数涨跌"},
            {L"IoViewPrice_3369_0", L"指数涨幅"}, {L"IoViewPrice_3373_0", L"总成交量"},
            {L"IoViewPrice_3377_0", L"总成交额"}, {L"IoViewPrice_3381_0", L"最高指数"},
            {L"IoViewPrice_3385_0", L"最低指数"}, {L"IoViewPrice_3392_0", L"上涨家数"},
            {L"IoViewPrice_3396_0", L"下跌家数"},
        };
        for (int r = 0; r < 11; ++r)
            W.Put(r, 0, s_aTitles[r]);
        return;
    }
    case ERTWarrantCn:
    case ERTWarrantHk: {
        if (!SetCounts(4, 21))
            return;
        W.Put(0, 0, {L"IoViewPrice_3518_0", L"委比"});
        W.Put(0, 2, {L"IoViewPrice_3604_0", L"委差"});
        W.LevelBlock(1, 5, false);
        static const T_Title s_aTitles[10][2] = {
            {{L"IoViewPrice_3563_0", L"现价"}, {L"IoViewPrice_3608_0", L"今开"}},
            {{L"IoViewPrice_3567_0", L"涨跌"}, {L"IoViewPrice_3612_0", L"最高"}},
            {{L"IoViewPrice_3571_0", L"涨幅"}, {L"IoViewPrice_3616_0", L"最低"}},
            {{L"IoViewPrice_3575_0", L"总量"}, {L"IoViewPrice_3620_0", L"量比"}},
            {{L"IoViewPrice_3580_0", L"外盘"}, {L"IoViewPrice_3624_0", L"内盘"}},
            {{L"IoViewPrice_3584_0", L"涨停"}, {L"IoViewPrice_3628_0", L"跌停"}},
            {{L"IoViewPrice_3588_0", L"换手"}, {L"IoViewPrice_3632_0", L"杠杆"}},
            {{nullptr, nullptr}, {L"IoViewPrice_3636_0", L"溢价"}},
            {{L"IoViewPrice_3596_0", L"到期日"}, {nullptr, nullptr}},
            {{L"IoViewPrice_3600_0", L"行权比"}, {L"IoViewPrice_3640_0", L"行权价"}},
        };
        // The ten rows start at 11, after the imbalance row and the ten rows of the five-level
        // block. Grid rows 18 and 19 get one title each, because the other text is null.
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 2; ++c)
                if (s_aTitles[r][c].text)
                    W.Put(11 + r, 2 * c, s_aTitles[r][c]);
        return;
    }
    case ERTOptionCn: {
        if (!SetCounts(4, 12))
            return;
        W.Put(0, 0, {nullptr, L"今开"});
        W.Put(0, 2, {nullptr, L"昨收"});
        W.Put(1, 0, {nullptr, L"最高"});
        W.Put(1, 2, {nullptr, L"最低"});
        static const wchar_t* const s_aAsk[5] = {L"卖五", L"卖四", L"卖三", L"卖二", L"卖一"};
        static const wchar_t* const s_aBid[5] = {L"买一", L"买二", L"买三", L"买四", L"买五"};
        // Rows 2 to 6 hold the asks from level 5 down to 1 and rows 7 to 11 the bids from 1 up to
        // 5, the same order as in LevelBlock but with unkeyed titles.
        for (int i = 0; i < 5; ++i) {
            W.Put(2 + i, 0, {nullptr, s_aAsk[i]});
            W.Put(7 + i, 0, {nullptr, s_aBid[i]});
        }
        return;
    }
    case ERTShortLayout:
    case ERTFuturesCnIndex: {
        if (!SetCounts(4, 3))
            return;
        // The two kinds share the size and the volume row but place their four price titles
        // differently, so the value writer has a separate case for each.
        const bool b13 = T == ERTShortLayout;
        W.Put(0, 0, {nullptr, b13 ? L"最高" : L"开盘"});
        W.Put(0, 2, {nullptr, b13 ? L"最低" : L"收盘"});
        W.Put(1, 0, {nullptr, b13 ? L"今开" : L"最高"});
        W.Put(1, 2, {nullptr, b13 ? L"昨收" : L"最低"});
        W.Put(2, 0, {nullptr, L"成交量"});
        W.Put(2, 2, {nullptr, L"成交额"});
        return;
    }
    default:
        if (!IsFuturesGroupKind(T))
            return;  // no layout: the grid keeps what it has
        break;
    }

    // ---- the futures group ----
    if (IsSpecialCodeMerch()) {
        // This layout has ten level rows and seven field rows whatever the level settings say, so
        // neither L nor N is used for it.
        if (!SetCounts(4, 17))
            return;
        W.LevelBlock(0, 5, false);
        static const T_Title s_aTitles[7][2] = {
            {{L"IoViewPrice_3700_0", L"最新"}, {L"IoViewPrice_3728_0", L"均价"}},
            {{L"IoViewPrice_3704_0", L"涨跌"}, {L"IoViewPrice_3732_0", L"昨结"}},
            {{L"IoViewPrice_3708_0", L"幅度"}, {L"IoViewPrice_3736_0", L"开盘"}},
            {{L"IoViewPrice_3712_0", L"总手"}, {L"IoViewPrice_3740_0", L"最高"}},
            {{L"IoViewPrice_3716_0", L"现手"}, {L"IoViewPrice_3744_0", L"最低"}},
            {{L"IoViewPrice_3720_0", L"持仓"}, {L"IoViewPrice_3748_0", L"仓差"}},
            {{L"IoViewPrice_3724_0", L"外盘"}, {L"IoViewPrice_3752_0", L"内盘"}},
        };
        for (int r = 0; r < 7; ++r) {
            W.Put(10 + r, 0, s_aTitles[r][0]);
            W.Put(10 + r, 2, s_aTitles[r][1]);
        }
        return;
    }

    const bool bTick = T == ERTFuturesCn && IsShowFutureCnTick();
    int iRows = 0;
    // With N = 5, ERTFuturesCn has 1 + 10 + 7 = 18 rows with levels and 1 + 2 + 7 = 10 without,
    // plus 4 tick rows. ERTMony and ERTFutureSpot have 14 or 4, as nothing replaces the missing
    // levels. The others have 14 or 5, the fifth being one row with sell and buy side by side.
    // Each count has to match the rows that the titles below take up, because Put skips a missing
    // cell silently.
    if (T == ERTFuturesCn)
        iRows = (L ? 2 * N + 8 : 10) + (bTick ? 4 : 0);
    else if (T == ERTMony || T == ERTFutureSpot)
        iRows = L ? 2 * N + 4 : 4;
    else
        iRows = L ? 2 * N + 4 : 5;
    if (!SetCounts(4, iRows))
        return;

    // Only these kinds may exchange the sell and buy titles; for the rest of the group bSwap stays
    // false even when X is true.
    const bool bSwapKind = T == ERTFuturesCn || T == ERTFuturesForeign || T == ERTFutureRelaMonth || T == ERTFutureGold;
    int r = 0;
    if (T == ERTFuturesCn) {
        W.Put(0, 0, {L"IoViewPrice_3777_0", L"委比"});
        W.Put(0, 2, {L"IoViewPrice_3781_0", L"委差"});
        r = 1;
        if (L) {
            W.LevelBlock(r, N, X);
            r += 2 * N;
        } else {
            const T_Title Sell{L"IoViewPrice_3790_0", L"卖出"};
            const T_Title Buy{L"IoViewPrice_3796_0", L"买入"};
            W.Put(r, 0, X ? Buy : Sell);
            W.Put(r + 1, 0, X ? Sell : Buy);
            r += 2;
        }
        static const T_Title s_aTitles[7][2] = {
            {{L"IoViewPrice_3802_0", L"最新"}, {L"IoViewPrice_3805_0", L"均价"}},
            {{L"IoViewPrice_3811_0", L"涨跌"}, {L"IoViewPrice_3814_0", L"昨结"}},
            {{L"IoViewPrice_3820_0", L"幅度"}, {L"IoViewPrice_3823_0", L"开盘"}},
            {{L"IoViewPrice_3829_0", L"总手"}, {L"IoViewPrice_3832_0", L"最高"}},
            {{L"IoViewPrice_3838_0", L"现手"}, {L"IoViewPrice_3841_0", L"最低"}},
            {{L"IoViewPrice_3847_0", L"持仓"}, {L"IoViewPrice_3850_0", L"仓差"}},
            {{L"IoViewPrice_3860_0", L"外盘"}, {L"IoViewPrice_3863_0", L"内盘"}},
        };
        for (int i = 0; i < 7; ++i) {
            W.Put(r + i, 0, s_aTitles[i][0]);
            W.Put(r + i, 2, s_aTitles[i][1]);
        }
        if (bTick) {
            // The same row as r + 7, since r is now 2 * N + 1 with levels and 3 without.
            // ShowTickStats and WriteValueCells work out the same R for the values.
            const int R = L ? 2 * N + 8 : 10;
            static const T_Title s_aTick[4][2] = {
                {{L"IoViewPrice_3887_0", L"增仓"}, {L"IoViewPrice_3891_0", L"性质"}},
                {{L"IoViewPrice_3897_0", L"开仓"}, {L"IoViewPrice_3901_0", L"平仓"}},
                {{L"IoViewPrice_3907_0", L"多开"}, {L"IoViewPrice_3911_0", L"多平"}},
                {{L"IoViewPrice_3917_0", L"空开"}, {L"IoViewPrice_3921_0", L"空平"}},
            };
            for (int i = 0; i < 4; ++i) {
                W.Put(R + i, 0, s_aTick[i][0]);
                W.Put(R + i, 2, s_aTick[i][1]);
            }
        }
        return;
    }

    if (T == ERTMony || T == ERTFutureSpot) {
        if (L) {
            W.LevelBlock(r, N, false);
            r += 2 * N;
        }
        W.Put(r, 0, {L"IoViewPrice_3700_0", L"最新"});
        W.Put(r, 2, {L"IoViewPrice_3728_0", L"均价"});
        W.Put(r + 1, 0, {L"IoViewPrice_3704_0", L"涨跌"});
        if (T == ERTFutureSpot) {
            W.Put(r + 1, 2, {L"IoViewPrice_3732_0", L"昨结"});
        } else {
            // The same setting picks the figure in WriteValueCells. For a value other than 1 or 2
            // this place gets no title and the writer puts an empty text beside it.
            const int iType = CConfigManager::Instance()->GetBuySellType();
            if (iType == 1)
                W.Put(r + 1, 2, {L"IoViewPrice_3732_0", L"昨结"});
            else if (iType == 2)
                W.Put(r + 1, 2, {L"IoViewPrice_3994_0", L"昨收"});
        }
        W.Put(r + 2, 0, {L"IoViewPrice_3965_0", L"幅度"});
        W.Put(r + 2, 2, {L"IoViewPrice_3998_0", L"开盘"});
        W.Put(r + 3, 0, {L"IoViewPrice_4002_0", L"最高"});
        W.Put(r + 3, 2, {L"IoViewPrice_4006_0", L"最低"});
        return;
    }

    // Report types 5, 8 and 11.
    const bool bSwap = X && bSwapKind;
    if (L) {
        W.LevelBlock(r, N, bSwap);
        r += 2 * N;
    } else {
        const T_Title Sell{L"IoViewPrice_3949_0", L"卖出"};
        const T_Title Buy{L"IoViewPrice_3953_0", L"买入"};
        // Without levels both sides share one row, with titles in columns 0 and 2, so r moves on
        // by one here and not by two as for ERTFuturesCn.
        W.Put(r, 0, bSwap ? Buy : Sell);
        W.Put(r, 2, bSwap ? Sell : Buy);
        r += 1;
    }
    W.Put(r, 0, {L"IoViewPrice_3957_0", L"最新"});
    W.Put(r, 2, {L"IoViewPrice_3990_0", L"均价"});
    W.Put(r + 1, 0, {L"IoViewPrice_3961_0", L"涨跌"});
    W.Put(r + 1, 2, {L"IoViewPrice_3732_0", L"昨结"});
    W.Put(r + 2, 0, {L"IoViewPrice_3820_0", L"幅度"});
    W.Put(r + 2, 2, {L"IoViewPrice_3823_0", L"开盘"});
    W.Put(r + 3, 0, {L"IoViewPrice_3832_0", L"最高"});
    W.Put(r + 3, 2, {L"IoViewPrice_3841_0", L"最低"});
}

// ---- building the grid ----------------------------------------------------------------------------

bool CIoViewPrice::RebuildGrid(int)
{
    // The argument is not used, as InitGridTitles finds the kind itself. False means that the
    // panel's window does not exist or that one of its controls could not be created.
    if (!GetSafeHwnd())
        return false;
    // The controls are created once; later calls keep them and replace only their contents.
    if (!m_GridCtrl.GetSafeHwnd()) {
        if (!CreateTabStrip())
            return false;
        if (!m_GridCtrl.Create(CRect(0, 0, 0, 0), this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP))
            return false;
        if (!m_GridCtrlExtra.Create(CRect(0, 0, 0, 0), this, 0, WS_CHILD | WS_TABSTOP))
            return false;
        for (CGridCtrlSys* pGrid : {&m_GridCtrl, &m_GridCtrlExtra}) {
            pGrid->SetIoViewBase(this);
            // The default cell supplies colours and format to cells that have none of their own,
            // so it is prepared before any rows exist.
            if (auto* pDefault = dynamic_cast<CGridCellSys*>(pGrid->GetDefaultCell(FALSE, FALSE))) {
                pDefault->SetDefaultBkColor(ESCBackground);  // follows the skin
                pDefault->SetTextClr(RGB(160, 160, 160));
                pDefault->SetFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            }
        }
    }

    // The old cells go first, so that no value, colour or separator of the previous layout stays
    // behind in the new one.
    m_GridCtrl.DeleteAllItems();
    m_GridCtrl.EnableSelection(FALSE);
    m_GridCtrlExtra.DeleteAllItems();
    m_GridCtrlExtra.ShowWindow(SW_HIDE);
    m_GridCtrlExtra.EnableSelection(FALSE);
    m_GridCtrlExtra.SetHideTextFlag(TRUE);

    // New rows start from the view's fonts; the layout caps them again when they do not fit.
    m_iFontCap = 0;
    InitGridTitles();
    // Has to follow InitGridTitles, which sets the ordinary title font on the title cells and
    // would undo this one.
    ApplySmallScreenFont();
    m_GridCtrl.SetHideTextFlag(FALSE);
    m_GridCtrl.SetAutoHideFragmentaryCell(0);
    SetGridRowHeight();
    m_GridCtrl.SetUserCB(nullptr);
    return true;
}

// For an m_iScreenHeight below 900, gives the cells of the grid the small font, if the view has
// one. The value writer sets its own font on each cell it writes, so this font lasts only in the
// cells it does not write, chiefly the titles.
void CIoViewPrice::ApplySmallScreenFont()
{
    if (m_iScreenHeight >= 900)
        return;
    const LOGFONT* pSmall = GetIoViewFont(ESFSmall);
    if (!pSmall)
        return;
    LOGFONT lf = *pSmall;
    CapCellFont(lf);
    for (int r = 0; r < m_GridCtrl.GetRowCount(); ++r)
        for (int c = 0; c < m_GridCtrl.GetColumnCount(); ++c)
            if (CGridCellBase* pCell = m_GridCtrl.GetCell(r, c))
                pCell->SetFont(&lf);
}
