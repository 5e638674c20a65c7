// The value cells of the quote panel: one writer for the full realtime update (every cell)
// and for a push (only the cells whose fields changed). The cells stand to the right of the
// titles that IoViewPriceRows.cpp lays out, found by the same position rules.
#include "ioview/price/IoViewPrice.h"

#include "centerhub/IoViewListner.h"
#include "commonlib/NumberFormat.h"
#include "config/ConfigManager.h"
#include "ctrlpack/FontFactory.h"
#include "quotemodel/Merch.h"
#include "quotemodel/RealtimePrice.h"

#include <cmath>
#include <cwchar>

namespace {

// Formats the fields of the current merch's realtime record and writes them into the cells beside
// the titles. Both callbacks first pass BeginValueUpdate, which handles the redraw lock, turns
// away other merchs and rebuilds the grid when the kind has changed. WriteValueCells then copies
// the record, picks the layout by kind and writes through a CCellWriter; a null mask means a full
// update, a mask limits the writing in most layouts to changed fields. The grid is fitted and
// refreshed by the callbacks after the writing, not by the writer.
constexpr UINT kFmtRight = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;  // 0x826
constexpr UINT kFmtLeft = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;    // 0x824
constexpr int kModeArrow = CGridCellSymbol::ESSArrowBefore;                    // 4

// The bits of the two trade-side volumes. The record keeps the volume dealt at the ask
// (active buys, shown as outer volume) in its buy-volume field.
constexpr int kBitOuter = EQPFBuyVolume;
constexpr int kBitInner = EQPFSellVolume;

// r is the value that v is compared with for its rise or fall mark, so S(v, v, ...) gives a flat
// figure and S(v, 0, ...) one marked by its sign. d is the number of decimals.
CString S(double v, double r, int d, int u, int z, int p)
{
    return Float2SymbolString(v, r, d, u != 0, z != 0, p != 0, false);
}

CString F(double v, int d, int u, int z, int p)
{
    return Float2String(v, d, u != 0, z != 0, p != 0);
}

// One update's cells: the grid, the panel font and the format of the layout.
class CCellWriter {
public:
    // A writer is made for each update, so a changed font or font cap reaches the cells as they
    // are written.
    CCellWriter(CGridCtrl& Grid, const LOGFONT& lf, UINT nFormat) : m_Grid(Grid), m_lf(lf), m_nFormat(nFormat) {}

    // A CGridCellSymbol showing a Float2SymbolString text in the rise, flat or fall colour.
    void Signed(int r, int c, const CString& Text, int iMode = 0) const
    {
        // The cell is fetched after the class change, because SetCellType can replace the cell
        // object and a pointer taken earlier would then be stale.
        m_Grid.SetCellType(r, c, RUNTIME_CLASS(CGridCellSymbol));
        auto* pCell = dynamic_cast<CGridCellSymbol*>(m_Grid.GetCell(r, c));
        if (!pCell)
            return;
        pCell->SetShowSymbol(iMode);
        Finish(pCell, Text);
    }

    // A cell of its present class in a face colour (-1 keeps the colour it has).
    void Plain(int r, int c, const CString& Text, int iColor) const
    {
        CGridCellBase* pCell = m_Grid.GetCell(r, c);
        if (!pCell)
            return;
        // Only a CGridCellSys takes a face colour; a cell of another class still gets its text.
        if (iColor >= 0) {
            if (auto* pSys = dynamic_cast<CGridCellSys*>(pCell))
                pSys->SetDefaultTextColor(iColor);
        }
        Finish(pCell, Text);
    }

    // A plain cell made a CGridCellSys first (a symbol cell's mark would colour it).
    void Sys(int r, int c, const CString& Text, int iColor) const
    {
        m_Grid.SetCellType(r, c, RUNTIME_CLASS(CGridCellSys), TRUE);
        Plain(r, c, Text, iColor);
    }

    // Takes away a cursor of the cell's own. WriteValueCells does this for the best prices that it
    // shows without the level block.
    void NoOwnCursor(int r, int c) const
    {
        if (CGridCellBase* pCell = m_Grid.GetCell(r, c))
            pCell->SetOwnCursor(nullptr);
    }

    void Separator(int r, DWORD dwFlag = GCRDF_BOTTOMSEP) const
    {
        // Covers the title columns as well as the value columns, so that the line runs across the
        // whole grid.
        for (int c = 0; c < m_Grid.GetColumnCount(); ++c)
            if (auto* pCell = dynamic_cast<CGridCellSys*>(m_Grid.GetCell(r, c)))
                pCell->SetCellRectDrawFlag(dwFlag, 1);
    }

    CGridCtrl& Grid() const { return m_Grid; }

private:
    void Finish(CGridCellBase* pCell, const CString& Text) const
    {
        // Format and font are set again with each text, since a class change just before can have
        // left a fresh cell without them.
        pCell->SetFormat(m_nFormat);
        pCell->SetFont(&m_lf);
        pCell->SetText(Text);
    }

    CGridCtrl& m_Grid;
    LOGFONT m_lf;
    UINT m_nFormat;
};

} // namespace

// ---- helpers of the value texts ---------------------------------------------------------------------

float CIoViewPrice::ParseDisplayedNumber(const CString& StrText)
{
    // Turns a displayed text back into a number: 1.25万 gives 1.25 * 1e4 = 12500. wcstod stops at
    // the unit character, fabs drops the sign, and a text that does not start with a number gives
    // 0. The units are looked for in both simplified and traditional script.
    const double v = std::fabs(wcstod(StrText.GetString(), nullptr));
    if (StrText.Find(L"亿") >= 0 || StrText.Find(L"億") >= 0)
        return float(v * 1e8);
    if (StrText.Find(L"万") >= 0 || StrText.Find(L"萬") >= 0)
        return float(v * 1e4);
    return float(v);
}

CString CIoViewPrice::FormatInnerVolumeText(float fTotal, float fBuyVolume, float fSellVolume)
{
    // The caller passes the inner volume as fBuyVolume and the outer volume as fSellVolume. The
    // inner figure is only tested, for being valid and for zero; the number shown is the displayed
    // total less the displayed outer volume. Texts of 2.5万 and 1.2万 give 25000 - 12000 = 13000, so
    // the rounded figures add up wherever the total and the outer volume are shown in this same
    // form.
    if (!BeValidFloat(fBuyVolume))
        return CString();
    if (fBuyVolume == 0)
        return L"-";
    // The texts start with their rise/fall mark; the number follows it.
    const CString StrOuter = StripSymbolStringMark(S(fSellVolume, -100000, 0, 1, 1, 0));
    const CString StrTotal = F(fTotal, 0, 1, 1, 0);
    const double x = double(ParseDisplayedNumber(StrTotal)) - double(ParseDisplayedNumber(StrOuter));
    // The reference of 1e8 makes a smaller volume come out as a fall, just as the reference of
    // -100000 makes the outer volume a rise.
    return S(x, 1e8, 0, 1, 1, 0);
}

// ---- the update ------------------------------------------------------------------------------------

bool CIoViewPrice::BeginValueUpdate(CMerch* pMerch)
{
    // Either condition returns with the redraw lock in place; a later call that gets past both of
    // them releases it.
    if (m_bBiSplitTrackDel) {
        LockRedraw();
        return false;
    }
    UnLockRedraw();
    if (GetParentPlexarViewDragFlag()) {
        LockRedraw();
        return false;
    }
    UnLockRedraw();
    // Figures of another merch would land under the current titles, so only the shown one is
    // accepted. It also has to be in the attended list.
    if (!pMerch || !m_pMerchXml || pMerch != m_pMerchXml)
        return false;
    bool bAttended = false;
    for (int i = 0; i < m_aSmartAttendMerchs.GetSize() && !bAttended; ++i)
        bAttended = m_aSmartAttendMerchs[i].m_pMerch == pMerch;
    if (!bAttended || !m_GridCtrl.GetSafeHwnd())
        return false;
    const int T = GetMerchKind(pMerch);
    // The new kind is recorded only after a successful rebuild, so a failed one is tried again on
    // the next update. The rebuild has to come before any writing, because the writer's row
    // numbers belong to the new layout.
    if (T != m_eReportType && RebuildGrid(T))
        m_eReportType = T;
    return true;
}

void CIoViewPrice::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    if (!BeginValueUpdate(pMerch))
        return;
    WriteValueCells(nullptr);
    KeepCellsFitting();
    m_GridCtrl.Refresh();
    RefreshTabView();
}

void CIoViewPrice::OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag* pFlags)
{
    if (!BeginValueUpdate(pMerch))
        return;
    // A push without a mask changed nothing that the panel could name.
    const T_QuotePushFlag Empty;
    // The null pointer is not handed on, because WriteValueCells takes null as a full update and
    // would rewrite everything.
    const T_QuotePushFlag& Flags = pFlags ? *pFlags : Empty;
    WriteValueCells(&Flags);
    KeepCellsFitting();
    m_GridCtrl.Refresh();
    // The grid is refreshed on each accepted push, the tab view only when the latest price or one
    // of the two reference prices has changed.
    if (Flags.TestBit(EQPFPriceNew) || Flags.TestBit(EQPFPricePrevClose) || Flags.TestBit(EQPFPricePrevSettle))
        RefreshTabView();
}

void CIoViewPrice::WriteValueCells(const T_QuotePushFlag* pFlags)
{
    CMerch* pMerch = m_pMerchXml;
    const bool bPush = pFlags != nullptr;
    auto B = [pFlags](int n) { return !pFlags || pFlags->TestBit(n); };
    // A price whose own field did not change still needs a new rise or fall mark when its
    // reference does, so BP also answers to the previous close and the previous settlement.
    auto BP = [&B](int n) { return B(n) || B(EQPFPricePrevClose) || B(EQPFPricePrevSettle); };
    auto AnyOf = [&B](int first, int count) {
        // Relies on the bits of a group being consecutive with level 1 first. Levels depends on
        // the same order when it adds the level index to the first bit.
        for (int i = 0; i < count; ++i)
            if (B(first + i))
                return true;
        return false;
    };

    // Works on a copy, so that the cells written from P come from one state of the record. Without
    // a record, a default one stands in.
    const CRealtimePrice P = pMerch->m_pRealtimePrice ? *pMerch->m_pRealtimePrice : CRealtimePrice();
    const int DEC = pMerch->m_MerchInfo.m_iSaveDec;
    const int T = GetMerchKind(pMerch);
    const double PS = P.GetPreSettle();
    // ERTFuturesCn measures its changes from the previous settlement price, the other kinds from
    // the previous close.
    const double REF = T == ERTFuturesCn ? PS : P.m_fPricePrevClose;
    // Clamped exactly as in InitGridTitles; a different range would move the values away from
    // their titles.
    const int N = std::max(1, std::min(5, m_iBuySellLevels));
    const bool L = m_bShowBuySellCustom != 0;

    LOGFONT lf{};
    if (const LOGFONT* p = GetIoViewFont(ESFNormal)) {
        lf = *p;
    } else {
        const CString StrFace = gFontFactory.GetExistFontName(L"Arial");
        wcsncpy(lf.lfFaceName, StrFace, LF_FACESIZE - 1);
        lf.lfHeight = -14;
        lf.lfWeight = 560;
    }
    CapCellFont(lf);
    const bool bStock = T == ERTStockCn || T == ERTStockHk;
    const CCellWriter W(m_GridCtrl, lf, bStock ? kFmtLeft : kFmtRight);

    // The shared cells.
    const float fOuter = P.m_fBuyVolume;  // dealt at the ask
    const float fInner = P.m_fSellVolume; // dealt at the bid
    auto Price = [&](int r, int c, double x) { W.Signed(r, c, S(x, REF, DEC, 0, 1, 0)); };
    auto LevelVolume = [&](int r, int c, double x) { W.Plain(r, c, F(x, 0, 0, 1, 0), ESCSpecialText); };
    auto Change = [&](int r, int c) {
        // A latest price of 0 shows a dash, where the subtraction would show a fall by the whole
        // reference price.
        W.Signed(r, c, P.m_fPriceNew == 0 ? CString(L" -") : S(P.m_fPriceNew - REF, 0, DEC, 0, 0, 0), kModeArrow);
    };
    auto ChangePercent = [&](int r, int c) {
        // The test of REF also guards the division. A latest price of 3060 against a REF of 3000
        // gives 60 / 3000 * 100 = 2 percent.
        W.Signed(r, c,
                 P.m_fPriceNew == 0 || REF == 0 ? CString(L" -")
                                                : S((P.m_fPriceNew - REF) / REF * 100, 0, 2, 0, 0, 1),
                 kModeArrow);
    };
    auto Outer = [&](int r, int c) { W.Signed(r, c, S(fOuter, -100000, 0, 1, 1, 0)); };
    auto Inner = [&](int r, int c) {
        // A bare dash would read as a fall mark in a symbol cell: it goes with the flat mark.
        const CString Str = FormatInnerVolumeText(P.m_fVolumeTotal, fInner, fOuter);
        W.Signed(r, c, Str == L"-" ? CString(L" -") : Str);
    };
    // The inner text is worked out from the total and the outer volume, so a change in either of
    // them calls for a new text as much as a change in the inner volume does.
    auto InnerBits = [&] { return B(EQPFVolumeTotal) || B(kBitOuter) || B(kBitInner); };
    // Order imbalance of the five best levels, each volume cut to an integer.
    auto Imbalance5 = [&](bool bTruncate, double& B5, double& A5) {
        B5 = A5 = 0;
        // All five levels count even when the panel shows fewer. The fractions are cut only when
        // bTruncate is set; the futures push sums the volumes as they are.
        for (int i = 0; i < 5; ++i) {
            B5 += bTruncate ? std::trunc(P.GetBuyVolume(i)) : P.GetBuyVolume(i);
            A5 += bTruncate ? std::trunc(P.GetSellVolume(i)) : P.GetSellVolume(i);
        }
    };
    // Ask N..1 then bid 1..N from row r: prices in column 1, volumes in column 3.
    auto Levels = [&](int r, int n, bool bAsk, bool bBid, bool bWarrantVolumes) {
        for (int i = 0; i < n; ++i) {
            // Counts down so that the highest level stands on top. With r = 1 and n = 5, row 1
            // takes index 4, which is level 5, and row 5 takes index 0; the bids follow in rows 6
            // to 10.
            const int iAsk = n - 1 - i;
            if (bAsk && B(EQPFSellPrice0 + iAsk))
                Price(r + i, 1, P.GetSellPrice(iAsk));
            if (bAsk && B(EQPFSellVolume0 + iAsk)) {
                // The flag chooses the cell as well as the format: a plain cell in the special
                // text colour, or a symbol cell.
                if (bWarrantVolumes)
                    LevelVolume(r + i, 3, P.GetSellVolume(iAsk));
                else
                    W.Signed(r + i, 3, F(P.GetSellVolume(iAsk), 0, 1, 0, 0));
            }
            if (bBid && B(EQPFBuyPrice0 + i))
                Price(r + n + i, 1, P.GetBuyPrice(i));
            if (bBid && B(EQPFBuyVolume0 + i)) {
                if (bWarrantVolumes)
                    LevelVolume(r + n + i, 3, P.GetBuyVolume(i));
                else
                    W.Signed(r + n + i, 3, F(P.GetBuyVolume(i), 0, 1, 0, 0));
            }
        }
    };
    auto Field = [pMerch](int iField) {
        // Starts at 0, so a read that sets nothing shows as 0.
        float v = 0;
        ReadField(pMerch, iField, v);
        return double(v);
    };

    switch (T) {
    case ERTStockCn:
    case ERTStockHk: {
        // Every push rewrites the whole layout.
        double v = Field(8);
        W.Signed(0, 1, S(v, REF, DEC, 0, 1, 0));
        v = Field(5);
        W.Signed(0, 3, S(v, REF, DEC, 0, 1, 0));
        v = Field(195);
        W.Signed(0, 5, S(v, REF, DEC, 0, 1, 0));
        v = Field(9);
        W.Signed(1, 1, S(v, REF, DEC, 0, 1, 0));
        v = Field(3);
        W.Signed(1, 3, S(v, REF, DEC, 0, 1, 0));
        v = Field(196);
        W.Signed(1, 5, S(v, REF, DEC, 0, 1, 0));
        v = Field(17);
        // Comparing the figure with itself gives it the flat mark, because it has no reference
        // price to rise or fall against. Other cells of this layout do the same.
        W.Signed(2, 1, S(v, v, DEC, 0, 1, 0));
        v = Field(26);
        W.Signed(2, 3, S(v, 0, DEC, 0, 1, 1));
        v = Field(27);
        W.Signed(2, 5, S(v, v, DEC, 0, 1, 0));
        v = Field(15);
        W.Signed(3, 1, S(v, 0, DEC, 0, 1, 1));
        v = Field(16);
        W.Signed(3, 3, S(v, 0, DEC, 0, 1, 1));
        const double fNet = Field(84);
        // A divisor within 0.00001 of zero gives 0 instead of a huge or infinite ratio. Otherwise
        // 12 over 4 gives 3.
        v = std::fabs(fNet) > 0.00001 ? Field(6) / fNet : 0;
        W.Signed(3, 5, S(v, v, DEC, 0, 1, 0));
        Outer(4, 1);
        v = Field(12);
        W.Signed(4, 3, S(v, v, DEC, 1, 1, 0));
        v = Field(87);
        W.Signed(4, 5, S(v, v, DEC, 1, 1, 0));
        Inner(5, 1);
        v = Field(11);
        W.Signed(5, 3, S(v, v, DEC, 1, 1, 0));
        v = Field(88);
        W.Signed(5, 5, S(v, v, DEC, 1, 1, 0));
        v = Field(24) * 100;
        W.Signed(6, 1, S(v, 0, bPush ? 2 : DEC, 0, 1, 1));
        // Column 3 of this row is passed over, because the layout has no title there.
        v = Field(199);
        W.Signed(6, 5, S(v, 0, 0, 0, 1, 0));
        W.Separator(6, GCRDF_BOTTOMDOT);
        return;
    }
    case ERTExp:
    case ERTExpForeign: {
        if (BP(EQPFPriceNew))
            Price(0, 1, P.m_fPriceNew);
        if (BP(EQPFPriceOpen))
            Price(1, 1, P.m_fPriceOpen);
        if (B(EQPFPricePrevClose) || B(EQPFPricePrevSettle))
            Price(2, 1, P.m_fPricePrevClose);
        if (BP(EQPFPriceNew)) {
            W.Signed(3, 1, S(P.m_fPriceNew - REF, 0, DEC, 0, 1, 0));
            // A reference of 0 gives 0 percent in this layout, not the dash that ChangePercent
            // would show.
            const double x = REF == 0 ? 0 : (P.m_fPriceNew - REF) / REF * 100;
            W.Signed(4, 1, S(x, 0, 2, 0, 1, 1));
        }
        // A push passes -1 and so relies on the colour that a full update has given the cell.
        if (B(EQPFVolumeTotal))
            W.Plain(5, 1, F(P.m_fVolumeTotal, 0, 1, 1, 0), bPush ? -1 : ESCSpecialText);
        if (B(EQPFAmountTotal))
            W.Plain(6, 1, F(P.m_fAmountTotal, 0, 1, 1, 0), bPush ? -1 : ESCSpecialText);
        if (BP(EQPFPriceHigh))
            Price(7, 1, P.m_fPriceHigh);
        if (BP(EQPFPriceLow))
            Price(8, 1, P.m_fPriceLow);
        // The flags stay set on the cells, so a push need not repeat them.
        if (!bPush)
            W.Separator(m_GridCtrl.GetRowCount() - 1);
        return;
    }
    case ERTWarrantCn:
    case ERTWarrantHk: {
        // Any one of the ten volumes alters the ratio, so it is summed afresh from all of them
        // when one changes.
        if (AnyOf(EQPFBuyVolume0, 5) || AnyOf(EQPFSellVolume0, 5)) {
            double B5 = 0, A5 = 0;
            Imbalance5(true, B5, A5);
            // With no volume on either side the sum is 0, and the ratio is set to 0 to avoid the
            // division.
            const double w = B5 + A5 != 0 ? (B5 - A5) / (B5 + A5) : 0;
            W.Signed(0, 1, S(w, 0, 2, 0, 1, 1));
        }
        if (!bPush)
            W.Signed(0, 3, L" -");
        Levels(1, 5, true, true, true);
        if (BP(EQPFPriceNew))
            Price(11, 1, P.m_fPriceNew);
        if (BP(EQPFPriceOpen))
            Price(11, 3, P.m_fPriceOpen);
        if (BP(EQPFPriceNew)) {
            Change(12, 1);
            ChangePercent(13, 1);
        }
        if (BP(EQPFPriceHigh))
            Price(12, 3, P.m_fPriceHigh);
        if (BP(EQPFPriceLow))
            Price(13, 3, P.m_fPriceLow);
        if (B(EQPFVolumeTotal))
            W.Plain(14, 1, F(P.m_fVolumeTotal, 0, 1, 1, 0), bPush ? -1 : ESCSpecialText);
        if (B(EQPFVolumeRate))
            W.Plain(14, 3, F(P.m_fVolumeRate, 2, 0, 1, 0), bPush ? -1 : ESCText);
        if (B(kBitOuter))
            Outer(15, 1);
        if (InnerBits())
            Inner(15, 3);
        // The limit-up cell shows the change as the change cell does; what it should show
        // is not settled, so it keeps the change text rather than a guessed price.
        if (BP(EQPFPriceNew))
            Change(16, 1);
        // These cells hold fixed dashes, so a push has nothing to change in them.
        if (!bPush) {
            W.Plain(16, 3, L"-", ESCText);
            W.Plain(17, 1, L"-", ESCText);
            W.Plain(17, 3, L"-", ESCText);
            W.Plain(18, 3, L"-", ESCText);
            W.Plain(19, 1, L"-", ESCText);
            W.Signed(19, 3, L" -");
            W.Plain(20, 1, L"-", ESCText);
            W.Signed(20, 3, L" -");
            // The first three lines close the imbalance row, the asks in rows 1 to 5 and the bids
            // in rows 6 to 10; the others divide the fields below.
            for (int r : {0, 5, 10, 14, 15, 18, 20})
                W.Separator(r);
        }
        return;
    }
    case ERTOptionCn: {
        if (!bPush) {
            Price(0, 1, P.m_fPriceOpen);
            W.Signed(0, 3, S(REF, REF, DEC, 0, 1, 0));
        } else {
            if (B(EQPFPriceOpen))
                Price(0, 1, P.m_fPriceOpen);
            if (B(EQPFPricePrevSettle))
                W.Signed(0, 3, S(PS, REF, DEC, 0, 1, 0));
        }
        if (B(EQPFPriceHigh))
            Price(1, 1, P.m_fPriceHigh);
        if (B(EQPFPriceLow))
            Price(1, 3, P.m_fPriceLow);
        // The asks fill rows 2 to 6 and the bids rows 7 to 11, as the titles do. This is the one
        // layout whose level volumes go into symbol cells.
        Levels(2, 5, true, true, false);
        if (!bPush) {
            W.Separator(1);
            W.Separator(6);
        }
        return;
    }
    case ERTShortLayout: {
        // Only the previous close is added to the test. It is the REF of this kind, so a changed
        // settlement price cannot alter a mark here.
        auto B7 = [&](int n) { return B(n) || B(EQPFPricePrevClose); };
        if (B7(EQPFPriceHigh))
            Price(0, 1, P.m_fPriceHigh);
        if (B7(EQPFPriceLow))
            Price(0, 3, P.m_fPriceLow);
        if (B7(EQPFPriceOpen))
            Price(1, 1, P.m_fPriceOpen);
        // Marked against GetAvgValue, since REF is this very price and the comparison would always
        // come out flat.
        if (B(EQPFPricePrevClose))
            W.Signed(1, 3, S(P.m_fPricePrevClose, P.GetAvgValue(), DEC, 0, 1, 0));
        if (B(EQPFVolumeTotal))
            W.Signed(2, 1, S(P.m_fVolumeTotal, 0, DEC, 0, 1, 0));
        if (B(EQPFAmountTotal))
            W.Signed(2, 3, S(P.m_fAmountTotal, 0, DEC, 0, 1, 0));
        if (!bPush)
            W.Separator(m_GridCtrl.GetRowCount() - 1);
        return;
    }
    case ERTFuturesCnIndex: {
        if (B(EQPFPriceOpen))
            Price(0, 1, P.m_fPriceOpen);
        if (!bPush)
            W.Signed(0, 3, S(REF, REF, DEC, 0, 1, 0));
        else if (B(EQPFPricePrevSettle))
            W.Signed(0, 3, S(P.m_fPricePrevClose, REF, DEC, 0, 1, 0));
        if (B(EQPFPriceHigh))
            Price(1, 1, P.m_fPriceHigh);
        if (B(EQPFPriceLow))
            Price(1, 3, P.m_fPriceLow);
        if (!bPush) {
            W.Signed(2, 1, S(P.m_fVolumeTotal, 0, 0, 1, 1, 0));
            W.Signed(2, 3, S(P.m_fAmountTotal, 0, 0, 1, 1, 0));
        }
        return;
    }
    default:
        // A kind without a layout gets no values, just as InitGridTitles gives it no titles.
        if (!IsFuturesGroupKind(T))
            return;
        break;
    }

    // ---- the futures group ----
    if (IsSpecialCodeMerch()) {
        // Five levels are written whatever N is, so the fields below can use fixed rows from 10
        // on.
        Levels(0, 5, true, true, true);
        if (BP(EQPFPriceNew))
            Price(10, 1, P.m_fPriceNew);
        if (BP(EQPFPriceAvg))
            Price(10, 3, P.m_fPriceAvg);
        if (BP(EQPFPriceNew)) {
            Change(11, 1);
            ChangePercent(12, 1);
        }
        if (B(EQPFPricePrevClose) || B(EQPFPricePrevSettle))
            W.Signed(11, 3, S(PS, REF, DEC, 0, 1, 0));
        if (BP(EQPFPriceOpen))
            Price(12, 3, P.m_fPriceOpen);
        if (B(EQPFVolumeTotal))
            W.Plain(13, 1, F(P.m_fVolumeTotal, 0, 1, 1, 0), ESCSpecialText);
        if (BP(EQPFPriceHigh))
            Price(13, 3, P.m_fPriceHigh);
        if (B(EQPFVolumeCur))
            W.Plain(14, 1, F(P.m_fVolumeCur, 0, 0, 1, 0), ESCSpecialText);
        if (BP(EQPFPriceLow))
            Price(14, 3, P.m_fPriceLow);
        if (B(EQPFHoldTotal))
            W.Plain(15, 1, F(P.m_fHoldTotal, 0, 1, 1, 0), ESCSpecialText);
        // The difference depends on both holdings, so either bit calls for it. A holding of 5200
        // after one of 5000 shows 200.
        if (B(EQPFHoldPrev) || B(EQPFHoldTotal))
            W.Sys(15, 3, F(P.m_fHoldTotal - P.m_fHoldPrev, 0, 1, 1, 0), ESCSpecialText);
        if (B(kBitOuter))
            Outer(16, 1);
        if (InnerBits())
            Inner(16, 3);
        if (!bPush)
            for (int r : {4, 9, 13, 14, 16})
                W.Separator(r);
        return;
    }

    int r = 0;
    if (T == ERTFuturesCn) {
        if (!bPush) {
            // A full update reads both imbalance figures as fields, while a push works them out
            // from the five levels. Bids of 300 against asks of 100 give (300 - 100) * 100 / 400 =
            // 50 percent and a difference of 200.
            W.Signed(0, 1, S(Field(24) * 100, 0, 2, 0, 0, 1));
            W.Signed(0, 3, S(Field(199), 0, 0, 0, 0, 0));
        } else if (AnyOf(EQPFBuyVolume0, 5) || AnyOf(EQPFSellVolume0, 5)) {
            double B5 = 0, A5 = 0;
            Imbalance5(false, B5, A5);
            const double v = B5 + A5 != 0 ? (B5 - A5) * 100 / (B5 + A5) : 0;
            W.Signed(0, 1, S(v, 0, 2, 0, 0, 1));
            W.Signed(0, 3, S(B5 - A5, 0, 0, 0, 0, 0));
        }
        // r now has to move on just as it does in InitGridTitles, or the values below would slip
        // away from their titles.
        r = 1;
    }

    if (L) {
        // These tests span all five levels and only open the way. Levels tests the single bits
        // again, so with N = 3 a change in level 5 alone writes nothing.
        const bool bAsk = AnyOf(EQPFSellPrice0, 5) || AnyOf(EQPFSellVolume0, 5);
        const bool bBid = AnyOf(EQPFBuyPrice0, 5) || AnyOf(EQPFBuyVolume0, 5);
        Levels(r, N, bAsk, bBid, true);
        r += 2 * N;
    } else if (T == ERTFuturesCn) {
        if (B(EQPFSellPrice0)) {
            Price(r, 1, P.GetSellPrice(0));
            W.NoOwnCursor(r, 1);
        }
        if (B(EQPFSellVolume0))
            W.Plain(r, 3, F(P.GetSellVolume(0), 0, 0, 0, 0), ESCSpecialText);
        if (B(EQPFBuyPrice0)) {
            Price(r + 1, 1, P.GetBuyPrice(0));
            W.NoOwnCursor(r + 1, 1);
        }
        if (B(EQPFBuyVolume0))
            LevelVolume(r + 1, 3, P.GetBuyVolume(0));
        r += 2;
    } else if (T == ERTFuturesForeign || T == ERTFutureRelaMonth || T == ERTFutureGold) {
        // Both prices share one row, the ask in column 1 and the bid in column 3, which leaves no
        // room for volumes.
        if (B(EQPFSellPrice0)) {
            Price(r, 1, P.GetSellPrice(0));
            W.NoOwnCursor(r, 1);
        }
        if (B(EQPFBuyPrice0)) {
            Price(r, 3, P.GetBuyPrice(0));
            W.NoOwnCursor(r, 3);
        }
        r += 1;
    }

    // r is now the row of the latest price. For ERTFuturesCn that is 2 * N + 1 with levels and 3
    // without; for ERTMony and ERTFutureSpot it is 2 * N or 0.
    if (BP(EQPFPriceNew))
        Price(r, 1, P.m_fPriceNew);
    if (BP(EQPFPriceAvg))
        Price(r, 3, P.m_fPriceAvg);
    if (BP(EQPFPriceNew))
        Change(r + 1, 1);
    if (B(EQPFPricePrevClose) || B(EQPFPricePrevSettle)) {
        if (T == ERTMony) {
            const int iType = CConfigManager::Instance()->GetBuySellType();
            // Type 1 shows the previous settlement marked against the previous close, and type 2
            // shows the close marked against the settlement, in step with the title that
            // InitGridTitles chose. Another type clears the text.
            W.Signed(r + 1, 3,
                     iType == 1   ? S(PS, REF, DEC, 0, 1, 0)
                     : iType == 2 ? S(REF, PS, DEC, 0, 1, 0)
                                  : CString());
        } else {
            W.Signed(r + 1, 3, S(PS, REF, DEC, 0, 1, 0));
        }
    }
    if (BP(EQPFPriceNew))
        ChangePercent(r + 2, 1);
    if (BP(EQPFPriceOpen))
        Price(r + 2, 3, P.m_fPriceOpen);

    if (T == ERTFuturesCn) {
        if (B(EQPFVolumeTotal))
            W.Plain(r + 3, 1, F(P.m_fVolumeTotal, 0, 0, 1, 0), ESCSpecialText);
        if (BP(EQPFPriceHigh))
            Price(r + 3, 3, P.m_fPriceHigh);
        if (B(EQPFVolumeCur))
            W.Plain(r + 4, 1, F(P.m_fVolumeCur, 0, 0, 1, 0), ESCSpecialText);
        if (BP(EQPFPriceLow))
            Price(r + 4, 3, P.m_fPriceLow);
        if (B(EQPFHoldTotal))
            W.Plain(r + 5, 1, F(P.m_fHoldTotal, 0, 0, 1, 0), ESCSpecialText);
        if (B(EQPFHoldPrev) || B(EQPFHoldTotal))
            W.Sys(r + 5, 3, F(P.m_fHoldTotal - P.m_fHoldPrev, 0, 0, 1, 0), ESCSpecialText);
        if (B(kBitOuter))
            W.Signed(r + 6, 1, S(fOuter, -100000, 0, 0, 1, 0));
        if (InnerBits())
            Inner(r + 6, 3);
    } else {
        if (BP(EQPFPriceHigh))
            Price(r + 3, 1, P.m_fPriceHigh);
        if (BP(EQPFPriceLow))
            Price(r + 3, 3, P.m_fPriceLow);
        if (T == ERTMony || T == ERTFutureSpot) {
            if (!bPush) {
                if (L) {
                    W.Separator(N - 1);
                    W.Separator(2 * N - 1);
                } else {
                    for (int i = 0; i < 4; ++i)
                        W.Separator(i);
                }
            }
            // The two boxes are areas of the panel's own window, which a refresh of the grid, a
            // child window, does not ask to repaint.
            if (GetSafeHwnd()) {
                InvalidateRect(m_rectLeftBox, FALSE);
                InvalidateRect(m_rectRightBox, FALSE);
            }
        }
    }

    if (T == ERTFuturesCn && IsShowFutureCnTick()) {
        const int R = L ? 2 * N + 8 : 10;
        // One operand is widened to double, so the subtraction is done in double and its result is
        // not rounded to float.
        const double D = double(P.m_fHoldTotal) - P.m_fHoldPrev;
        if (B(EQPFHoldCur))
            W.Signed(R, 1, S(P.m_fHoldCur, 0, 0, 0, 0, 0), kModeArrow);
        W.Plain(R, 3, m_strLastTickNature, bPush ? -1 : m_iLastTickNatureColor);
        if (B(EQPFHoldPrev) || B(EQPFHoldTotal)) {
            // Opened and closed volume are taken to add up to the total and to differ by D, so
            // they are half of the total plus D and half of the total less D. A total of 1000 with
            // a D of 200 gives 600 and 400.
            W.Plain(R + 1, 1, F((P.m_fVolumeTotal + D) / 2, 0, 1, 0, 0), ESCSpecialText);
            W.Plain(R + 1, 3, F((P.m_fVolumeTotal - D) / 2, 0, 1, 0, 0), ESCSpecialText);
        }
        // Fills the remaining tick cells from the panel's copies. It also writes the nature text
        // again, this time with its colour on a push too.
        ShowTickStats(0);
    }

    if (bPush)
        return;
    if (L) {
        if (T == ERTFuturesCn) {
            // With N = 5 the lines fall under rows 0, 5, 10, 15, 16 and 17: the imbalance row, the
            // asks, the bids, the current volume, the holding, and the outer and inner volumes.
            for (int row : {0, N, 2 * N, 2 * N + 5, 2 * N + 6, 2 * N + 7})
                W.Separator(row);
            // This is R + 3, the last tick row. Without levels R is 10, which makes it row 13
            // below.
            if (IsShowFutureCnTick())
                W.Separator(2 * N + 11);
        } else {
            W.Separator(N - 1);
            W.Separator(2 * N - 1);
        }
    } else if (T == ERTFuturesCn) {
        for (int row : {0, 2, 7, 8, 9})
            W.Separator(row);
        if (IsShowFutureCnTick())
            W.Separator(13);
    } else {
        W.Separator(1);
        W.Separator(3);
        // ERTMony and ERTFutureSpot have only rows 0 to 3 when levels are off; a fifth row comes
        // with the shared sell and buy row of the other kinds.
        if (m_GridCtrl.GetRowCount() > 4)
            W.Separator(4);
    }
}
