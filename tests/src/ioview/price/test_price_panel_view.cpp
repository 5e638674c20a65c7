// The quote panel as a view: its geometry, the summary boxes, XML, merchandise changes, the
// index snapshot timer and member counts, the settings it reads, mark notices, what it asks
// of the embedded market, and pictures of its layouts in both skins.
#include "price_panel_support.h"
#include "../../picture_checks.h"

#include "commonlib/EtcConfig.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/price/MerchFieldReader.h"

#include <tinyxml.h>

using namespace pricetest;

namespace {

// The width of "一二三" in the panel's font 0: the unit of the panel's widths.
int MeasureThree(CIoViewPrice& panel)
{
    // Measures at run time because the width depends on the fonts and display settings of the
    // machine. The old font is selected back before the device context goes away, as GDI requires.
    CClientDC dc(&panel);
    CFont* old = dc.SelectObject(panel.GetIoViewFontObject(ESFNormal));
    const int w = dc.GetTextExtent(CString(L"一二三")).cx;
    dc.SelectObject(old);
    return w;
}

} // namespace

// Types 1 and 4 stay at 20 and types 3 and 10 at 32 whatever the text height: a height of 30 still
// gives 20 for a stock, and 40 still gives 32 for an index. The other types listed grow with the
// font, with 20 for a text height of 12.
TEST(PanelGeometry, RowHeightFollowsTheTitleFontExceptForStocksAndIndexes)
{
    const struct {
        int textHeight, type, rowHeight;
    } cases[] = {{12, 0, 20}, {24, 0, 32}, {18, 9, 27}, {12, 22, 20}, {30, 1, 20}, {12, 4, 20}, {12, 3, 32}, {40, 10, 32}};
    for (const auto& c : cases)
        EXPECT_EQ(CIoViewPrice::CalcRowHeight(c.textHeight, c.type), c.rowHeight) << c.textHeight << " " << c.type;
}

// Each half of the panel is split in two, with the name column half a character narrower than an
// even share and the value column taking what remains.
TEST_F(PanelTest, FourColumnsShareTheWidthAroundHalfACharacter)
{
    Show(Merch(0));
    const int w3 = MeasureThree(panel);
    const double cw = w3 / 3.0;
    // Twelve characters plus 15 percent, cut to whole pixels. The float and double steps and the
    // cast matter: with a measured width of 36 this is 165.6, so 165.
    const int preferred = int(double(float(w3) * 4.f) * 1.15);
    EXPECT_EQ(panel.CalcPanelSize().cx, preferred);
    // One even and one odd width, since the halves round differently.
    for (int width : {360, 361}) {
        SCOPED_TRACE(width);
        panel.MoveWindow(0, 0, width, 700);
        pt::Pump();
        const int w = std::max(width, preferred);
        const int half = w / 2;
        // Each fraction is cut once, at the name column; the value column then takes the rest of
        // the half. With w = 361 and a character of 12 pixels, half is 180, c0 = int(90 - 6) = 84
        // and c2 = int(90.5 - 6) = 84, leaving 96 for both value columns.
        const int c0 = int(half / 2.0 - cw / 2.0), c2 = int((w - half) / 2.0 - cw / 2.0);
        EXPECT_EQ(panel.m_GridCtrl.GetColumnWidth(0), c0);
        EXPECT_EQ(panel.m_GridCtrl.GetColumnWidth(1), half - c0);
        EXPECT_EQ(panel.m_GridCtrl.GetColumnWidth(2), c2);
        EXPECT_EQ(panel.m_GridCtrl.GetColumnWidth(3), half - c2);
        int sum = 0;
        for (int c = 0; c < 4; ++c)
            sum += panel.m_GridCtrl.GetColumnWidth(c);
        // An odd width leaves one pixel unused on the right: 84 + 96 + 84 + 96 = 360 of 361.
        EXPECT_EQ(sum, w % 2 ? w - 1 : w);
    }
    // The grid lies under the 80-pixel tab strip, as tall as its rows.
    CRect grid;
    // GetWindowRect answers in screen coordinates, while the panel's own rectangles are relative
    // to its client area.
    panel.m_GridCtrl.GetWindowRect(&grid);
    panel.ScreenToClient(&grid);
    EXPECT_EQ(grid.top, CIoViewPrice::kTabHeight);
    EXPECT_EQ(grid.Height(), panel.m_GridCtrl.GetRowCount() * panel.m_iRowHeight);
    EXPECT_EQ(panel.m_rectContent, CRect(0, 0, grid.right + 1, grid.bottom));
    EXPECT_TRUE(panel.m_rectLeftBox.IsRectEmpty());
    // Futures have no summary boxes, so the height is just the strip and 14 rows, including the
    // tick rows that the default setting adds.
    EXPECT_EQ(panel.GetTotalHeight(), CIoViewPrice::kTabHeight + 14 * panel.m_iRowHeight);
    EXPECT_EQ(panel.m_iBoxHeight, panel.m_iRowHeight + 10);
}

// The strip has to follow the panel in two ways: its width on each resize, and its merchandise on
// each change.
TEST_F(PanelTest, TheTabStripIsAChildAcrossTheTopShowingThePanelsMerchandise)
{
    CPriceTab& strip = panel.GetPriceTab();
    CMerch* m = Merch(1);
    Show(m);
    ASSERT_NE(strip.GetSafeHwnd(), nullptr);
    EXPECT_EQ(strip.GetParent(), &panel);
    EXPECT_EQ(strip.GetDlgCtrlID(), int(CIoViewPrice::kTabStripId));
    CString text;
    strip.GetWindowText(text);
    EXPECT_EQ(U8(text), "60000");
    EXPECT_TRUE(strip.IsWindowVisible());
    EXPECT_EQ(strip.GetMerch(), m);
    for (int width : {360, 500}) {
        panel.MoveWindow(0, 0, width, 700);
        pt::Pump();
        CRect rc;
        strip.GetWindowRect(&rc);
        panel.ScreenToClient(&rc);
        // The strip never gets narrower than the panel's preferred width, even when the window
        // does.
        EXPECT_EQ(rc, CRect(0, 0, std::max(width, panel.CalcPanelSize().cx), CIoViewPrice::kTabHeight)) << width;
    }
    Show(Merch(3));
    EXPECT_EQ(strip.GetMerch(), Merch(3));
}

// Name columns are sized for three characters plus two pixels and the value columns share what is
// left, as long as the texts fit. A very narrow panel first shrinks the font and then lets the
// columns overflow.
TEST_F(PanelTest, SixColumnsGiveNamesThreeCharactersAndValuesTheRest)
{
    Show(Merch(1));
    EXPECT_EQ(panel.m_iRowHeight, 20);
    const int w3 = MeasureThree(panel);
    const int n = int(w3 / 3.0 * 3 + 2);
    const int preferred = panel.CalcPanelSize().cx;
    for (int width : {360, 60}) {
        SCOPED_TRACE(width);
        panel.MoveWindow(0, 0, width, 700);
        pt::Pump();
        const int w = std::max(width, preferred);
        if (width == 60) {
            // Not even the smallest font lets the texts fit three characters' width: each column
            // is as wide as its widest text, and the columns run past the panel.
            CClientDC dc(&panel.m_GridCtrl);
            int sum = 0;
            for (int c = 0; c < 6; ++c) {
                int widest = 0;
                for (int r = 0; r < panel.m_GridCtrl.GetRowCount(); ++r)
                    widest = std::max<int>(widest, panel.m_GridCtrl.GetCell(r, c)->GetCellExtent(&dc).cx);
                EXPECT_GE(panel.m_GridCtrl.GetColumnWidth(c), widest) << c;
                sum += panel.m_GridCtrl.GetColumnWidth(c);
            }
            EXPECT_GT(sum, w) << "a narrow panel's columns run past it";
            // lfHeight is negative when a font is given by character height, hence the absolute
            // value.
            EXPECT_EQ(std::abs(panel.m_GridCtrl.GetCell(0, 0)->GetFont()->lfHeight), 10) << "the smallest font";
            continue;
        }
        // With n = 38 and w = 360 the value columns get (360 - 114) / 3 = 82. A value column is
        // never narrower than a sixth of the width, so once n exceeds that sixth the columns
        // together are wider than w.
        int v = (w - 3 * n) / 3;
        if (6 * v < w)
            v = w / 6;
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(panel.m_GridCtrl.GetColumnWidth(c), c % 2 ? v : n) << c;
    }
}

// The two boxes and the listed levels exclude each other. Listing the market removes the boxes and
// adds rows to the grid instead, which changes the total height and where the grid begins.
TEST_F(PanelTest, SpotMarketsShowTheBestPricesInTwoBoxesUnlessTheirLevelsAreListed)
{
    CMerch* spot = Merch(9);
    Show(spot);
    const int box = panel.m_iBoxHeight;
    // The boxes start right below the 80-pixel strip and halve the 360-pixel width; the grid is
    // pushed down by their height.
    EXPECT_EQ(panel.m_rectLeftBox, CRect(0, 80, 180, 80 + box));
    EXPECT_EQ(panel.m_rectRightBox, CRect(180, 80, 360, 80 + box));
    EXPECT_EQ(panel.GetTotalHeight(), 80 + box + 4 * panel.m_iRowHeight);
    CRect grid;
    panel.m_GridCtrl.GetWindowRect(&grid);
    panel.ScreenToClient(&grid);
    EXPECT_EQ(grid.top, 80 + box);

    // The boxes are painted: the ask in the fall colour on the left, the bid in the rise
    // colour on the right.
    panel.Invalidate();
    // Invalidate merely marks the window, so the messages have to be pumped before the capture
    // shows the boxes.
    pt::Pump();
    // The picture is of the parent but is read with the panel's coordinates, so the panel has to
    // sit at the parent's top left corner.
    const pt::Capture shot = pt::CaptureWindow(parent.m_hWnd);
    int fall = 0, rise = 0;
    for (int y = 80; y < 80 + box; ++y) {
        for (int x = 0; x < 180; ++x)
            fall += shot.at(x, y) == panel.GetIoViewColor(ESCFall);
        for (int x = 180; x < 360; ++x)
            rise += shot.at(x, y) == panel.GetIoViewColor(ESCRise);
    }
    // Only pixels of exactly the expected colour are counted. The low threshold leaves room for
    // smoothed text edges and for fonts of other shapes.
    EXPECT_GT(fall, 20);
    EXPECT_GT(rise, 20);

    // Static, because the configuration is handed the entry's address and may be asked for it
    // after this test body has ended.
    static T_BuySellMarket listed{kFirstMarket + 9, 2};
    ConfigManagerTestAccess::SetBuySellMarkets({&listed});
    // Showing the spot market again straight away would be ignored as no change, so another
    // merchandise goes in between to make the panel take up the new setting.
    Show(Merch(0));
    Show(spot);
    EXPECT_EQ(panel.m_bShowBuySellCustom, 1);
    EXPECT_EQ(panel.m_iBuySellLevels, 2);
    EXPECT_TRUE(panel.m_rectLeftBox.IsRectEmpty());
    // Two levels on two sides add four rows to the four of the spot layout, and no box height is
    // counted.
    EXPECT_EQ(panel.GetTotalHeight(), 80 + 8 * panel.m_iRowHeight);
}

// Without rows even the strip isn't counted: the height is 0, not 80.
TEST_F(PanelTest, AnEmptyGridHasNoPreferredSize)
{
    panel.m_GridCtrl.DeleteAllItems();
    EXPECT_EQ(panel.CalcPanelSize(), CSize(0, 0));
    EXPECT_EQ(panel.GetTotalHeight(), 0);
}

TEST_F(PanelTest, SettingsOfTheBuySellListAndTheExchangedMarket)
{
    static T_BuySellMarket a{1000, 3}, b{1000, 5}, c{4100, 1};
    ConfigManagerTestAccess::SetBuySellMarkets({&a, &b, &c});
    EXPECT_TRUE(CIoViewPrice::IsShowBuySellMarket(1000));
    EXPECT_EQ(CIoViewPrice::GetShowBuySellLevels(1000), 3) << "the first entry wins";
    EXPECT_FALSE(CIoViewPrice::IsShowBuySellMarket(1));
    // An unlisted market still reports one level, so a result of 1 doesn't say that the market is
    // listed. IsShowBuySellMarket has to be asked for that.
    EXPECT_EQ(CIoViewPrice::GetShowBuySellLevels(1), 1);

    CEtcXmlConfig* etc = CEtcXmlConfig::Instance();
    etc->WriteEtcConfig(L"BuySellPriceExchange", L"Market", L"1000");
    // The setting is looked up at the time of the call, so a written value counts at once without
    // building the panel again.
    EXPECT_TRUE(IsBuySellPriceExchanged(1000));
    EXPECT_FALSE(IsBuySellPriceExchanged(0));
    etc->WriteEtcConfig(L"BuySellPriceExchange", L"Market", L"abc");
    EXPECT_TRUE(IsBuySellPriceExchanged(0)) << "a text that is no number counts as 0";
    // A null market is answered with false even now, while the unreadable setting counts as market
    // 0.
    EXPECT_FALSE(IsMarketBuySellPriceExchanged(nullptr));
    etc->WriteEtcConfig(L"BuySellPriceExchange", L"Market", L"-99");

    EXPECT_EQ(panel.IsShowFutureCnTick(), 1);
    etc->WriteEtcConfig(L"IoViewPrice", L"ShowFutureCnTick", L"0");
    EXPECT_EQ(panel.IsShowFutureCnTick(), 0);
    // The configuration is one instance for the whole program, so the value found above is put
    // back for the tests that follow.
    etc->WriteEtcConfig(L"IoViewPrice", L"ShowFutureCnTick", L"1");
}

// Saves one panel and loads the element into a second one, which must end up with the same
// merchandise, tab name and layout.
TEST_F(PanelTest, DefaultElementAndTheSavedMerchandiseRoundTrip)
{
    // Compared character by character, with the attribute spelled MakretId. Saved elements are
    // read by that name, so the spelling is part of the format.
    EXPECT_EQ(panel.GetDefaultXML(), CString(L"<IoView IoViewType=\"IoViewPrice\" MerchCode=\"\" MakretId=\"-1\" >\n</IoView>\n"));

    CMerch* m = Merch(0);
    Show(m);
    // Holds an ampersand, angle brackets and Chinese characters, so the round trip fails if the
    // text is not escaped or its encoding is lost.
    panel.m_StrTabName = L"盘 & <报价>";
    const CString StrXml = panel.ToXml();
    TiXmlDocument doc;
    doc.Parse(U8(StrXml).c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(doc.Error()) << doc.ErrorDesc();
    TiXmlElement* e = doc.RootElement();
    EXPECT_STREQ(e->Attribute("IoViewType"), "IoViewPrice");
    EXPECT_STREQ(e->Attribute("MerchCode"), "T1");
    EXPECT_EQ(std::atoi(e->Attribute("MakretId")), kFirstMarket);

    CIoViewPrice copy;
    // The manager has to be set before Create, which fails without one.
    copy.SetCenterManager(center);
    ASSERT_TRUE(copy.Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 300, 600), &parent, 2));
    ASSERT_TRUE(copy.FromXml(e));
    EXPECT_EQ(copy.GetMerchXml(), m);
    EXPECT_EQ(copy.m_StrTabName, panel.m_StrTabName);
    // Loading does more than store the merchandise: the layout for its report type has been built
    // as well.
    EXPECT_EQ(copy.GetReportTypeBuilt(), 0);

    // Foreign elements leave the merchandise.
    TiXmlElement noType("IoView");
    // An element without a type and one of another view are both refused, and neither touches what
    // the panel already holds.
    EXPECT_FALSE(copy.FromXml(&noType));
    TiXmlElement other("IoView");
    other.SetAttribute("IoViewType", "IoViewKLine");
    EXPECT_FALSE(copy.FromXml(&other));
    EXPECT_EQ(copy.GetMerchXml(), m);
    // The window goes first, while the manager is still set, and only then is the manager
    // detached.
    copy.DestroyWindow();
    copy.SetCenterManager(nullptr);
}

TEST_F(PanelTest, WithoutACenterManagerThePanelIsNotCreated)
{
    CIoViewPrice lone;
    EXPECT_FALSE(lone.Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 100, 100), &parent, 3));
}

// A repeated change is recognised and skipped before the grid is filled, and the merchandise isn't
// attended a second time.
TEST_F(PanelTest, TheSameMerchandiseAgainChangesNothing)
{
    CMerch* m = Merch(0);
    Show(m);
    // A text that the panel would never write itself: if the second Show filled the grid again, it
    // would be gone.
    panel.m_GridCtrl.SetItemText(3, 1, L"marker");
    Show(m);
    EXPECT_EQ(panel.m_GridCtrl.GetItemText(3, 1), CString(L"marker"));
    ASSERT_EQ(panel.m_aSmartAttendMerchs.GetSize(), 1);
    EXPECT_EQ(panel.m_aSmartAttendMerchs[0].m_pMerch, m);
    EXPECT_EQ(panel.m_aSmartAttendMerchs[0].m_iDataServiceTypes, DWORD(1));
}

// The market joins the panel's snapshot list on the timer's tick, not on the merchandise change.
// Until then a snapshot notice for that very market is ignored.
TEST_F(PanelTest, OnlyIndexesOfReportTypeThreeAskForTheSnapshotAndShowTheirMembers)
{
    // A foreign index: no timer, the snapshot list stays empty.
    Show(Merch(10));
    // Makes the pending timers fire now, so the test doesn't wait for real time to pass. For this
    // index nothing may come of it.
    pt::MakeTimersDue(panel.m_hWnd);
    pt::Pump();
    EXPECT_EQ(panel.m_aSnapshotMarkets.GetSize(), 0);

    CMerch* index = Merch(3);
    Show(index);
    // A snapshot before the first tick is not the panel's yet.
    CMarket& market = index->m_Market;
    // The snapshot is filled in directly and carries its market's id, as one that had arrived
    // would.
    market.m_MarketSnapshotInfo.m_iMarketId = market.m_MarketInfo.m_iMarketId;
    market.m_MarketSnapshotInfo.m_iRiseCount = 321;
    market.m_MarketSnapshotInfo.m_iFallCount = 123;
    panel.OnVDataMarketSnapshotUpdate(index->GetMarketId());
    EXPECT_EQ(U8(Text(9, 1)), "-") << "the counts of the change: none yet";

    pt::MakeTimersDue(panel.m_hWnd);
    pt::Pump();
    ASSERT_EQ(panel.m_aSnapshotMarkets.GetSize(), 1);
    EXPECT_EQ(panel.m_aSnapshotMarkets[0], long(index->GetMarketId()));
    // The same notice as before the tick. It is accepted now because the market is in the list,
    // and the counts go to rows 9 and 10 in the rise and fall colours.
    panel.OnVDataMarketSnapshotUpdate(index->GetMarketId());
    EXPECT_EQ(U8(Text(9, 1)), "321");
    EXPECT_EQ(Colour(9, 1), 1);
    EXPECT_EQ(U8(Text(10, 1)), "123");
    EXPECT_EQ(Colour(10, 1), -1);

    // A grid of ten rows or fewer takes no counts.
    Show(Merch(0));
    const CString before = panel.m_GridCtrl.GetItemText(9, 1);
    panel.UpdateRiseFallCount(5, 6);
    EXPECT_EQ(panel.m_GridCtrl.GetItemText(9, 1), before);
}

namespace {

// Counts the notices and looks the mark up again inside each one, which shows whether the store
// had already changed when it told the panel.
class MarkCountingPanel : public CIoViewPrice {
public:
    // The store is changed before it tells: the mark it holds now is the new one.
    void OnMerchMarkChanged(long iMarketId, const CString& StrCode, const T_MarkData&) override
    {
        ++calls;
        T_MarkData now;
        CMarkManager::Instance().QueryMark(iMarketId, StrCode, now);
        lastType = now.m_eType;
    }
    int calls = 0;
    int lastType = -1;
};

} // namespace

// The panel must receive notices from Create until its window is destroyed, not for as long as the
// C++ object exists.
TEST_F(PanelTest, MarkChangesReachThePanelWhileItsWindowLives)
{
    MarkCountingPanel marked;
    marked.SetCenterManager(center);
    ASSERT_TRUE(marked.Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 300, 600), &parent, 4));
    CMerch* m = Merch(1);
    CMarkManager::Instance().SetMark(m, EMT_3);
    CMarkManager::Instance().RemoveMark(m);
    EXPECT_EQ(marked.calls, 2);
    // The last notice was the removal, so the lookup inside it ran on a store that no longer held
    // EMT_3.
    EXPECT_EQ(marked.lastType, 7);
    marked.DestroyWindow();
    // The object still exists here but its window doesn't, so the count has to stay at 2.
    CMarkManager::Instance().SetMark(m, T_MarkData(EMT_Text, L"x"));
    EXPECT_EQ(marked.calls, 2);
    // The mark store is shared by the whole program, so the mark is taken out again before the
    // test ends.
    CMarkManager::Instance().RemoveMark(m);
    marked.SetCenterManager(nullptr);
}

// Runs the real path from request to display: the panel asks, the worker answers, and the cells
// are written from the arrived record.
TEST_F(PanelTest, AFuturesContractOfTheEmbeddedMarketIsAskedForAndShown)
{
    CMerchManager* manager = center->GetMerchManager();
    CMarket* futures = manager->FindMarket(4100);
    ASSERT_NE(futures, nullptr);
    // Checked before the first contract is taken, since indexing an empty array would be invalid.
    ASSERT_GT(futures->m_MerchsPtr.GetSize(), 0);
    CMerch* m = futures->m_MerchsPtr[0];
    Show(m);
    EXPECT_EQ(panel.GetReportTypeBuilt(), 0);
    panel.RequestViewData();
    // The futures tick data joins what the panel attends.
    EXPECT_EQ(panel.m_aSmartAttendMerchs[0].m_iDataServiceTypes, DWORD(1 | 0x2E));
    // The answer is prepared by a worker and delivered through the message queue, so both the wait
    // and the pump are needed before the record can be read.
    center->WaitWorkerIdle(5000);
    pt::Pump();
    ASSERT_NE(m->m_pRealtimePrice, nullptr);
    const CRealtimePrice& p = *m->m_pRealtimePrice;
    ASSERT_GT(p.m_fPriceNew, 0.f);
    const int dec = m->m_MerchInfo.m_iSaveDec;
    // The market's figures aren't fixed, so the expected text is formatted from the record itself,
    // against the previous settlement and with the contract's own decimals.
    EXPECT_EQ(Text(3, 1), StripSymbolStringMark(Float2SymbolString(p.m_fPriceNew, p.GetPreSettle(), dec, false, true)));
    EXPECT_EQ(Text(8, 1), Float2String(p.m_fHoldTotal, 0, false, true));
}

TEST_F(PanelTest, AStockOfTheEmbeddedMarketShowsEveryFieldTheMarketHas)
{
    CMerch* m = center->GetMerchManager()->FindMerch(L"600000", 1);
    ASSERT_NE(m, nullptr);
    Show(m);
    ASSERT_EQ(panel.GetReportTypeBuilt(), 1);
    panel.RequestViewData();
    center->WaitWorkerIdle(5000);
    pt::Pump();
    // Writes the cells once more from the record as it is now, so they and the fields read below
    // belong to the same state.
    panel.OnVDataRealtimePriceUpdate(m);
    ASSERT_NE(m->m_pRealtimePrice, nullptr);
    ASSERT_GT(m->m_pRealtimePrice->m_fPriceNew, 0.f);
    // Each value cell with the report field it shows: a field the market has is a number.
    const struct {
        int row, col, field;
    } cells[] = {{0, 1, 8},  {0, 3, 5},  {0, 5, 195}, {1, 1, 9},  {1, 3, 3},  {1, 5, 196}, {2, 1, 17},
                 {2, 3, 26}, {2, 5, 27}, {3, 1, 15},  {3, 3, 16}, {3, 5, 84}, {4, 3, 12},  {4, 5, 87},
                 {5, 3, 11}, {5, 5, 88}, {6, 1, 24},  {6, 5, 199}};
    // Counts the cells really compared. Fields without a value are skipped, and without this count
    // an empty record would pass.
    int shown = 0;
    for (const auto& c : cells) {
        float value = 0;
        GetMerchFieldFloat(m, c.field, &value);
        if (value == 0)
            continue;  // not kept by the embedded market: a dash is right
        ++shown;
        const std::string text = U8(Text(c.row, c.col));
        EXPECT_NE(text, "-") << "field " << c.field;
        EXPECT_FALSE(text.empty()) << "field " << c.field;
    }
    // Out of the 18 cells listed above.
    EXPECT_GE(shown, 12) << "the embedded market quotes most of a stock's fields";
    for (int skin = 0; skin <= 1; ++skin) {
        const int oldSkin = CSkinManager::GetSkinType();
        // The order matters: the skin changes first, then the panel takes over its colours, and
        // then the repaint is pumped so that the picture shows the new skin.
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        panel.SkinNotifyUpdate(ESFUColor);
        parent.Invalidate();
        pt::Pump();
        EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd,
                                    pt::OutputPath(std::string("price_panel_stock_embedded") + (skin ? "_white" : "_black") + ".png")));
        EXPECT_TRUE(picture::GridTextsDrawn(panel.GetGrid()));
        // Restored in each pass, because the skin belongs to the whole program and not to this
        // panel.
        CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
    }
}

// ---- pictures -----------------------------------------------------------------------------------------

TEST_F(PanelTest, StockIndexAndFuturesPanelsInBothSkins)
{
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        for (const auto& [type, name] : {std::pair{1, "stock"}, {3, "index"}, {0, "futures"}, {9, "spot"}}) {
            // Goes through a merchandise of another type, so the next Show is a real change: stock
            // type 4 ahead of type 1, and type 1 ahead of the rest.
            Show(Merch(type == 1 ? 4 : 1));
            panel.InitialIoViewFace(&panel);
            Show(Merch(type));
            panel.SkinNotifyUpdate(ESFUColor);
            parent.Invalidate();
            pt::Pump();
            // For example price_panel_index_white.png for the index in skin 1.
            const std::string file =
                std::string("price_panel_") + name + (skin ? "_white" : "_black") + ".png";
            EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath(file)));
            const pt::Capture shot = pt::CaptureWindow(parent.m_hWnd);
            // A point in the corner, inside the tab strip, has to carry the background colour of
            // the skin just set; a panel that kept the old colours fails here.
            EXPECT_EQ(shot.at(2, 2), panel.GetIoViewColor(ESCBackground)) << file;
        }
    }
    // Reached even when a check above fails, since the EXPECT macros don't leave the test.
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

TEST(PanelMenu, TheContextMenuResourceHoldsThePanelsCommands)
{
    CNewMenu menu;
    // The commands sit in the popup under the first entry of the loaded menu, not in the menu
    // itself.
    ASSERT_TRUE(menu.LoadMenu(500));
    CNewMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    std::vector<CString> texts;
    std::vector<UINT> ids;
    for (int i = 0; i < int(popup->GetMenuItemCount()); ++i) {
        CString text;
        popup->GetMenuText(UINT(i), text, MF_BYPOSITION);
        texts.push_back(text);
        ids.push_back(popup->GetMenuItemID(i));
    }
    // Stops the test before the fixed positions 0 and 2 are read from a shorter list.
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(ids[0], 34015u);
    EXPECT_EQ(texts[2], CString(L"插入内容"));
    EXPECT_NE(popup->GetSubMenu(2), nullptr);
    // Only the presence of these commands is checked, so entries may be added or moved without
    // breaking this; the first and third positions are the fixed ones.
    for (UINT id : {34013u, 34012u, 32779u, 63077u, 63078u, 34006u, 34007u, 35146u, 35149u, 35148u, 46054u, 32881u, 32780u})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    menu.DestroyMenu();
}
