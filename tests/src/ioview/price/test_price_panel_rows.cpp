// The rows and titles of the quote panel for every report type, with the settings that
// change them: the market's bid/ask levels, the exchanged sides, the futures tick rows and
// the buy/sell type of the spot markets.
#include "price_panel_support.h"

#include "commonlib/EtcConfig.h"
#include "quotemodel/Language.h"

#include <vector>

using namespace pricetest;

namespace {

// One expected title: the text that the grid cell at row and col must show, written in UTF-8
// because the check converts the cell's wide text with U8 before comparing.
struct T_Title {
    int row, col;
    const char* text;
};

// One line of the table: Apply turns levels, exchanged, tick and buySellType into settings, type
// and code pick the merchandise to show, and the rest is what the grid must then hold. The code is
// not used when type is -1.
struct T_RowsCase {
    const char* what;
    int type;             // report type, -1: no merchandise
    const wchar_t* code;
    int levels;           // 0: the market is not in the buy/sell list
    bool exchanged;       // the market's sides are shown exchanged
    bool tick;            // the futures tick rows
    // Seen in the title beside the settlement row of report type 2: 1 gives 昨结 at row 1, column 2,
    // and 2 gives 昨收 in the same cell.
    int buySellType;
    int rows, cols;       // -1: the grid keeps what it had
    std::vector<T_Title> titles;
};

// The settings live in singletons that outlast a test, so the fixture writes them before a grid is
// built and puts the file-like ones back afterwards.
class PanelRows : public PanelTest {
protected:
    // Writes all four settings on each call, even those a case leaves plain, so that no case
    // depends on the one before it. Call it before Show, because the rows and titles are chosen
    // while the grid is built.
    void Apply(const T_RowsCase& c)
    {
        // The list is given a pointer to this object, so it is static and outlives the call. One
        // object is enough, as a case lists at most one market.
        static T_BuySellMarket s_Market;
        if (c.levels > 0 && c.type >= 0) {
            s_Market.m_iMarketId = kFirstMarket + c.type;
            s_Market.m_iLevels = c.levels;
            ConfigManagerTestAccess::SetBuySellMarkets({&s_Market});
        } else {
            // Clearing matters: the five-level futures case is followed by a one-level one of the
            // same market, which would get 22 rows instead of 14 if the old entry stayed.
            ConfigManagerTestAccess::SetBuySellMarkets({});
        }
        ConfigManagerTestAccess::SetBuySellType(c.buySellType);
        CString StrMarket;
        // The market id is kFirstMarket plus the report type, as in the levels list above; -99 is
        // written when no market is to be exchanged.
        StrMarket.Format(L"%d", c.exchanged ? kFirstMarket + c.type : -99);
        CEtcXmlConfig::Instance()->WriteEtcConfig(L"BuySellPriceExchange", L"Market", StrMarket);
        CEtcXmlConfig::Instance()->WriteEtcConfig(L"IoViewPrice", L"ShowFutureCnTick", c.tick ? L"1" : L"0");
    }

    // Leaves the values that Apply writes for a case with unexchanged sides and tick rows, which
    // tests that never call Apply can then start from.
    void TearDown() override
    {
        CEtcXmlConfig::Instance()->WriteEtcConfig(L"BuySellPriceExchange", L"Market", L"-99");
        CEtcXmlConfig::Instance()->WriteEtcConfig(L"IoViewPrice", L"ShowFutureCnTick", L"1");
        PanelTest::TearDown();
    }
};

} // namespace

TEST_F(PanelRows, EveryReportTypeGetsItsRowsAndTitles)
{
    // The row counts follow from the levels. Futures have one row for 委比, two per level, seven
    // more up to 外盘, and four tick rows: 1 + 2 + 7 + 4 = 14 for one level, 18 for three, 22 for
    // five, with the tick rows starting at 1 + 10 + 7 = 18. Types 2, 9, 8 and 11 have four rows
    // besides their levels, so two levels give 8. The special codes keep 17 rows whatever the
    // levels and tick settings say.
    const T_RowsCase cases[] = {
        {"no merchandise: the stock layout", -1, L"T1", 0, false, true, 1, 7, 6,
         {{0, 0, "最高价"}, {0, 2, "开盘价"}, {0, 4, "涨停价"}, {2, 0, "量   比"}, {6, 0, "委   比"}, {6, 2, ""},
          {6, 4, "委   差"}, {5, 4, "总市值"}}},
        {"stock", 1, L"T1", 0, false, true, 1, 7, 6, {{1, 2, "昨收价"}, {4, 0, "外   盘"}, {5, 0, "内   盘"}}},
        {"Hong Kong stock", 4, L"T1", 0, false, true, 1, 7, 6, {{3, 4, "市净率"}}},
        {"index", 3, L"T1", 0, false, true, 1, 11, 2,
         {{0, 0, "最新指数"}, {4, 0, "指数涨幅"}, {9, 0, "上涨家数"}, {10, 0, "下跌家数"}}},
        {"foreign index", 10, L"T1", 0, false, true, 1, 11, 2, {{8, 0, "最低指数"}}},
        {"warrant", 6, L"T1", 0, false, true, 1, 21, 4,
         {{0, 0, "委比"}, {0, 2, "委差"}, {1, 0, "卖五"}, {5, 0, "卖一"}, {6, 0, "买一"}, {10, 0, "买五"},
          {11, 0, "现价"}, {16, 0, "涨停"}, {18, 0, ""}, {18, 2, "溢价"}, {19, 0, "到期日"}, {19, 2, ""},
          {20, 2, "行权价"}}},
        {"Hong Kong warrant", 7, L"T1", 0, false, true, 1, 21, 4, {{17, 2, "杠杆"}}},
        {"options", 12, L"T1", 0, false, true, 1, 12, 4,
         {{0, 0, "今开"}, {0, 2, "昨收"}, {1, 2, "最低"}, {2, 0, "卖五"}, {6, 0, "卖一"}, {7, 0, "买一"}, {11, 0, "买五"}}},
        {"short layout 13", 13, L"T1", 0, false, true, 1, 3, 4, {{0, 0, "最高"}, {1, 2, "昨收"}, {2, 2, "成交额"}}},
        {"short layout 17", 17, L"T1", 0, false, true, 1, 3, 4, {{0, 0, "开盘"}, {0, 2, "收盘"}, {2, 0, "成交量"}}},
        {"futures, one level, tick rows", 0, L"T1", 0, false, true, 1, 14, 4,
         {{0, 0, "委比"}, {0, 2, "委差"}, {1, 0, "卖出"}, {2, 0, "买入"}, {3, 0, "最新"}, {4, 2, "昨结"}, {9, 0, "外盘"},
          {9, 2, "内盘"}, {10, 0, "增仓"}, {10, 2, "性质"}, {12, 2, "多平"}, {13, 0, "空开"}}},
        {"futures without tick rows", 0, L"T1", 0, false, false, 1, 10, 4, {{9, 0, "外盘"}}},
        {"futures, three levels", 0, L"T1", 3, false, true, 1, 18, 4,
         {{1, 0, "卖三"}, {2, 0, "卖二"}, {3, 0, "卖一"}, {4, 0, "买一"}, {5, 0, "买二"}, {6, 0, "买三"}, {7, 0, "最新"},
          {14, 0, "增仓"}}},
        {"futures, three levels, exchanged", 0, L"T1", 3, true, true, 1, 18, 4,
         {{1, 0, "买三"}, {2, 0, "买二"}, {3, 0, "买一"}, {4, 0, "卖一"}, {5, 0, "卖二"}, {6, 0, "卖三"}}},
        {"futures, five levels: the tick rows from 18", 0, L"T1", 5, false, true, 1, 22, 4,
         {{18, 0, "增仓"}, {20, 0, "多开"}, {20, 2, "多平"}}},
        {"futures, one level, exchanged", 0, L"T1", 0, true, true, 1, 14, 4, {{1, 0, "买入"}, {2, 0, "卖出"}}},
        {"special code in futures", 0, L"BRC", 0, false, true, 1, 17, 4,
         {{0, 0, "卖五"}, {4, 0, "卖一"}, {5, 0, "买一"}, {10, 0, "最新"}, {11, 2, "昨结"}, {16, 0, "外盘"}, {16, 2, "内盘"}}},
        {"special code in spot, levels ignored", 9, L"BRBW", 3, false, true, 1, 17, 4, {{0, 0, "卖五"}, {15, 2, "仓差"}}},
        {"spot 9, levels, exchanged: never swapped", 9, L"T1", 2, true, true, 1, 8, 4,
         {{0, 0, "卖二"}, {1, 0, "卖一"}, {2, 0, "买一"}, {3, 0, "买二"}, {4, 0, "最新"}, {5, 2, "昨结"}, {7, 2, "最低"}}},
        {"spot 2, settlement row by buy/sell type 1", 2, L"T1", 0, false, true, 1, 4, 4,
         {{0, 0, "最新"}, {1, 2, "昨结"}, {3, 0, "最高"}}},
        {"spot 2, buy/sell type 2", 2, L"T1", 0, false, true, 2, 4, 4, {{1, 2, "昨收"}}},
        {"foreign futures, one level", 5, L"T1", 0, false, true, 1, 5, 4,
         {{0, 0, "卖出"}, {0, 2, "买入"}, {1, 0, "最新"}, {2, 2, "昨结"}, {4, 2, "最低"}}},
        {"foreign futures, exchanged", 5, L"T1", 0, true, true, 1, 5, 4, {{0, 0, "买入"}, {0, 2, "卖出"}}},
        {"related months, two levels, exchanged", 8, L"T1", 2, true, true, 1, 8, 4,
         {{0, 0, "买二"}, {1, 0, "买一"}, {2, 0, "卖一"}, {3, 0, "卖二"}}},
        {"gold, two levels", 11, L"T1", 2, false, true, 1, 8, 4, {{0, 0, "卖二"}, {4, 0, "最新"}}},
        {"custom lists: no layout", 14, L"T1", 0, false, true, 1, -1, -1, {}},
        {"reserved 16: no layout", 16, L"T1", 0, false, true, 1, -1, -1, {}},
    };

    for (const T_RowsCase& c : cases) {
        SCOPED_TRACE(c.what);
        Apply(c);
        // A known grid first, so that a type without a layout shows it keeps it.
        Show(Merch(1));
        // With seven rows proven here, a count of 0 afterwards for types 14 and 16 shows that Show
        // emptied the grid, not that it had never been filled.
        ASSERT_EQ(panel.m_GridCtrl.GetRowCount(), 7);
        if (c.type >= 0) {
            Show(Merch(c.type, c.code));
        } else {
            // The stock shown above is still set, so the pointer is cleared and the grid rebuilt
            // directly. The stock layout is expected again, now without a merchandise to choose
            // it.
            panel.m_pMerchXml = nullptr;
            ASSERT_TRUE(panel.RebuildGrid(4));
        }
        const int rows = c.rows < 0 ? 0 : c.rows;  // no layout: the emptied grid stays empty
        const int cols = c.cols < 0 ? 0 : c.cols;
        EXPECT_EQ(panel.m_GridCtrl.GetRowCount(), rows);
        EXPECT_EQ(panel.m_GridCtrl.GetColumnCount(), cols);
        // Only the listed cells are compared; a title missing from the list is not checked.
        for (const T_Title& t : c.titles)
            EXPECT_EQ(U8(panel.m_GridCtrl.GetItemText(t.row, t.col)), t.text) << "row " << t.row << " col " << t.col;
        if (c.type == 16) {
            // Building the titles alone leaves a grid without a layout as it was.
            panel.m_GridCtrl.SetColumnCount(2);
            // Three rows by two columns is a size that no case in the table expects, so a layout
            // wrongly applied by InitGridTitles would change the counts.
            panel.m_GridCtrl.SetRowCount(3);
            panel.InitGridTitles();
            EXPECT_EQ(panel.m_GridCtrl.GetRowCount(), 3);
            EXPECT_EQ(panel.m_GridCtrl.GetColumnCount(), 2);
        }
    }
}

TEST_F(PanelRows, TitlesTakeTheTitleFaceAndTheLeftFormat)
{
    // A tall screen keeps the title font; below 900 pixels every cell takes the small one.
    ASSERT_NE(panel.GetIoViewFont(ESFText)->lfHeight, panel.GetIoViewFont(ESFSmall)->lfHeight);
    for (int screen : {1080, 800}) {
        // Set before Show, since the cells get their fonts while the titles are built. The two
        // passes also use types with different layouts.
        panel.m_iScreenHeight = screen;
        Show(Merch(screen > 900 ? 0 : 5));
        CGridCellBase* cell = panel.m_GridCtrl.GetCell(3, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetFormat(), UINT(DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX));
        EXPECT_EQ(cell->GetTextClr(), panel.GetIoViewColor(ESCText));
        ASSERT_NE(cell->GetFont(), nullptr);
        // The two heights were asserted to differ at the start; otherwise this comparison could
        // not tell which font the cell took.
        EXPECT_EQ(cell->GetFont()->lfHeight, panel.GetIoViewFont(screen > 900 ? ESFText : ESFSmall)->lfHeight);
    }
}

TEST_F(PanelRows, StockRowsTakeTwentyFourPixelsWhileTheHeightIsUnset)
{
    Show(Merch(1));
    // Comes after Show, which needs the seven rows in place and may set a height of its own; -1
    // marks the height as unset.
    panel.m_iRowHeight = -1;
    panel.InitGridTitles();
    EXPECT_EQ(panel.m_iRowHeight, 24);
    for (int r = 0; r < panel.m_GridCtrl.GetRowCount(); ++r)
        EXPECT_EQ(panel.m_GridCtrl.GetRowHeight(r), 24);
}

TEST_F(PanelRows, ANoticeOfTheLanguageRebuildsTheTitlesInTheNewCharacters)
{
    CLanguage& language = CLanguage::GetInistance();
    // The language object is shared by the whole program, so the old type is kept and set again at
    // the end.
    const E_LanguageType old = language.GetLanguageType();
    Show(Merch(0));
    language.SetLanguageType(ELTTraditionalChinese);
    EXPECT_FALSE(panel.UiNotifyUpdate());
    // Rows 1 and 6 belong to the one-level futures layout with unexchanged sides; other settings
    // would move or swap these titles.
    EXPECT_EQ(U8(panel.m_GridCtrl.GetItemText(1, 0)), "賣出");
    EXPECT_EQ(U8(panel.m_GridCtrl.GetItemText(6, 0)), "總手");
    EXPECT_EQ(U8(Text(3, 1)), "10.50") << "the values are written again";
    // A layout built by Show while the language is changed must use the new characters too,
    // without a further notice.
    Show(Merch(1));
    EXPECT_EQ(U8(panel.m_GridCtrl.GetItemText(0, 0)), "最高價");
    language.SetLanguageType(old);
    // The stock grid still holds the traditional titles here; the notice is what rebuilds them
    // after the language is set back.
    panel.UiNotifyUpdate();
    EXPECT_EQ(U8(panel.m_GridCtrl.GetItemText(0, 0)), "最高价");
}
