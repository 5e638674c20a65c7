// The arbitrage quote list: a row per model of the store with its spreads and leg prices,
// the legs' prices asked for, rows refilled when a leg's price moves, add, change and
// delete through the store, its menu and its layout element.
#include "ioview/report/IoViewReportArbitrage.h"

#include "dialog/blocks/dlg_support.h"
#include "export/export_test_support.h"

#include "app/stub_center.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "platform_test.h"
#include "picture_checks.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

// Drives a real arbitrage list in a pop-up window over four legs with fixed prices in one market.
// Models go into the CArbitrageManage store, the list turns them into rows, and its price requests
// end in a center that writes down the codes asked for. The dialog, the delete question and the
// chart are overridden so that tests can answer and record them. The store is one instance for the
// process and is emptied before and after each test. A price move takes two steps: the leg's
// record is changed, then the list is told.
class RecordingCenter : public apptest::StubCenter {
public:
    using CAbsCenterManager::RequestData;
    int RequestData(const CMmiCommBase& req, int, int) override
    {
        // Other kinds of request are answered the same way but not recorded, so the count of
        // entries is the count of price requests.
        if (const auto* p = dynamic_cast<const CMmiReqRealtimePrice*>(&req)) {
            CArray<CMerchKey, const CMerchKey&> keys;
            p->GetAllMerchKeys(keys);
            std::vector<CString> codes;
            for (INT_PTR i = 0; i < keys.GetSize(); ++i)
                codes.push_back(keys[i].m_StrMerchCode);
            prices.push_back(codes);
        }
        return 1;
    }
    std::vector<std::vector<CString>> prices;
};

// A list whose dialog, question and chart are recorded.
class TestArbitrageList : public CIoViewReportArbitrage {
public:
    INT_PTR RunArbitrageDlg(BOOL bNew, CArbitrage* pArb) override
    {
        // The name is copied at once, because the model may have been changed or removed by the
        // time the test looks.
        dialogs.push_back({bNew != FALSE, pArb ? pArb->GetShowName() : CString()});
        // Cancelling leaves the store as it was, so the tests make their changes through the store
        // directly.
        return IDCANCEL;
    }
    int AskDelete() override
    {
        ++asked;
        return answer;
    }
    void OpenArbitrage(CArbitrage* pArb) override { opened.push_back(pArb ? pArb->GetShowName() : CString()); }

    struct Dialog {
        bool isNew;
        CString name;
    };
    std::vector<Dialog> dialogs;
    std::vector<CString> opened;
    int asked = 0;
    // No by default: a test that wants a model deleted has to say so.
    int answer = IDNO;
};

// Columns by id (their position in the header).
enum { kName = 0, kOpposite, kQueued, kLatest, kChange, kPriceA, kPriceB, kPriceC, kOpen, kPrevClose, kPrevSettle, kSettle };

class ReportArbitrage : public ::testing::Test {
protected:
    // Prepares the market and the parent window but not the list, so a test can fill the store
    // before or after the list opens.
    void SetUp() override
    {
        CArbitrageManage::Instance()->Clear();
        CBreed* breed = manager.AddBreed(0, L"期货");
        CMarketInfo info;
        info.m_iMarketId = 3001;
        info.m_eMarketReportType = ERTStockCn;
        CMarket* market = manager.AddMarket(*breed, info);
        const struct {
            const wchar_t *code, *name;
            float last, prev, open, bid, ask;
        } legs[] = {
            {L"RB01", L"螺纹01", 12.f, 10.f, 11.f, 11.9f, 12.1f},
            {L"RB05", L"螺纹05", 4.f, 5.f, 5.5f, 3.9f, 4.1f},
            {L"HC01", L"热卷01", 6.f, 6.f, 6.f, 5.9f, 6.1f},
            {L"I01", L"铁矿01", 3.f, 3.f, 3.f, 2.9f, 3.1f},
        };
        for (const auto& l : legs) {
            CMerchInfo mi;
            mi.m_iMarketId = 3001;
            mi.m_StrMerchCode = l.code;
            mi.m_StrMerchCnName = l.name;
            CMerch* merch = manager.AddMerch(*market, mi);
            CRealtimePrice* price = merch->GetOrCreateRealtimePrice();
            price->m_fPriceNew = l.last;
            price->m_fPricePrevClose = l.prev;
            price->m_fPriceOpen = l.open;
            price->m_astBuyPrices[0].m_fPrice = l.bid;
            price->m_astSellPrices[0].m_fPrice = l.ask;
            // The position in this vector is the leg number that Model takes: 0 RB01, 1 RB05, 2
            // HC01, 3 I01.
            merchs.push_back(merch);
        }
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 900, 200, nullptr, nullptr));
    }

    void Open()
    {
        // Set before Create, because the list asks for its legs' prices while it opens and needs
        // the center for that.
        list.SetCenterManager(&center);
        ASSERT_TRUE(list.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 200), &parent, 1));
        pt::Pump();
    }

    void TearDown() override
    {
        // A test may finish without ever opening the list, as the layout test does.
        if (list.m_hWnd)
            list.DestroyWindow();
        parent.DestroyWindow();
        pt::Pump();
        list.SetCenterManager(nullptr);
        // The models point at this fixture's merchandise, so none may stay in the store once the
        // fixture is gone.
        CArbitrageManage::Instance()->Clear();
    }

    // A over B (ratio) or A - B (difference); with c, the butterfly A - 2B + C.
    CArbitrage Model(int a, int b, bool difference, int c = -1) const
    {
        CArbitrage arb;
        arb.m_MerchA.m_pMerch = merchs[size_t(a)];
        arb.m_MerchB.m_pMerch = merchs[size_t(b)];
        // A third leg turns the model into a butterfly; otherwise the kind stays at its default
        // and leg C stays unset.
        if (c >= 0) {
            arb.m_MerchC.m_pMerch = merchs[size_t(c)];
            arb.m_eArbitrage = EABButterfly;
        }
        arb.m_eArbPrice = difference ? EAPDDifference : EAPDRatio;
        // Two decimals, which is why the expected texts read like +3.10.
        arb.m_iSaveDec = 2;
        return arb;
    }

    // A symbol cell keeps its mark with its text, so the shown text is taken without it and the
    // mark is read through Mark.
    CString Text(int row, int col) const
    {
        CGridCellBase* cell = list.GetGrid()->GetCell(row, col);
        if (auto* symbol = dynamic_cast<CGridCellSymbol*>(cell))
            return symbol->GetShowText();
        return cell ? CString(cell->GetText()) : CString(L"?");
    }

    int Mark(int row, int col) const
    {
        auto* symbol = dynamic_cast<CGridCellSymbol*>(list.GetGrid()->GetCell(row, col));
        // -9 means the cell carries no mark at all, which differs from 0, a mark for a value level
        // with its reference.
        return symbol ? symbol->GetSymbolMark() : -9;
    }

    CMerchManager manager;
    std::vector<CMerch*> merchs;
    RecordingCenter center;
    CWnd parent;
    // Declared last and so destroyed first, while the center, the parent and the merchandise it
    // refers to still exist.
    TestArbitrageList list;
};

} // namespace

TEST_F(ReportArbitrage, WithoutModelsOnlyTheHeaderAndNoRequest)
{
    Open();
    EXPECT_EQ(list.GetGrid()->GetRowCount(), 1);
    ASSERT_EQ(list.GetGrid()->GetColumnCount(), 12);
    const wchar_t* captions[] = {L"套利模型", L"对价价差", L"挂价价差", L"最新价差", L"价差涨跌", L"A 最新价",
                                 L"B 最新价", L"C 最新价", L"开盘价差", L"昨收价差", L"昨结价差", L"结算价差"};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(CString(list.GetGrid()->GetItemText(0, i)), CString(captions[i]));
        EXPECT_EQ(list.GetGrid()->GetItemData(0, i), i) << "the header holds the column id";
    }
    // An empty store must send no request at all, not one with an empty set of codes.
    EXPECT_TRUE(center.prices.empty());
    EXPECT_EQ(list.GetSelectedArbitrage(), nullptr);
}

TEST_F(ReportArbitrage, RowsShowEachModelsSpreadsAgainstThePreviousCloseSpread)
{
    // The rows follow the order in which the models were added: the ratio comes first, the
    // butterfly second.
    CArbitrageManage::Instance()->AddArbitrage(Model(0, 1, false));
    CArbitrageManage::Instance()->AddArbitrage(Model(0, 2, true, 3));
    Open();
    ASSERT_EQ(list.GetGrid()->GetRowCount(), 3);
    // Every leg's price is asked for once, in one request.
    ASSERT_EQ(center.prices.size(), 1u);
    // RB01 is a leg of both models but is asked for once. The codes stand in the order in which
    // the models first use them.
    EXPECT_EQ(center.prices[0], (std::vector<CString>{L"RB01", L"RB05", L"HC01", L"I01"}));

    // Row 1, 螺纹01/螺纹05: latest 12/4 = 3, previous close 10/5 = 2 (the reference).
    // Row 2, 螺纹01-热卷01-铁矿01: latest 12 - 12 + 3 = 3, previous close 10 - 12 + 3 = 1.
    // At opposite prices the long leg is bought at the ask and the short one sold at the bid.
    const struct {
        // Opposite for the ratio is ask A over bid B, 12.1 / 3.9 = 3.10; queued is the reverse,
        // 11.9 / 4.1 = 2.90. The open spread is 11 / 5.5 = 2, level with the reference, hence mark
        // 0; in row 2 it is 11 - 12 + 3 = 2 against 1, hence mark 1. Leg B is marked 1 although it
        // stands below its own previous close, so its mark does not tell that leg's direction. A
        // missing third leg or settlement shows a dash.
        int row, col;
        const wchar_t* text;
        int mark;
    } cases[] = {
        {1, kLatest, L"+3.00", 1},      {1, kPrevClose, L"+2.00", 0},  {1, kChange, L"+1.00", 1},
        {1, kOpposite, L"+3.10", 1},    {1, kQueued, L"+2.90", 1},      {1, kOpen, L"+2.00", 0},
        {1, kPriceA, L"+12.00", 1},     {1, kPriceB, L"+4.00", 1},      {1, kPriceC, L"-", 0},
        {1, kSettle, L"-", 0},          {2, kLatest, L"+3.00", 1},      {2, kPrevClose, L"+1.00", 0},
        {2, kChange, L"+2.00", 1},      {2, kPriceC, L"+3.00", 1},      {2, kOpen, L"+2.00", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text(c.row, c.col), CString(c.text)) << c.row << "," << c.col;
        EXPECT_EQ(Mark(c.row, c.col), c.mark) << c.row << "," << c.col;
    }
    EXPECT_EQ(Text(1, kName), CString(L"螺纹01/螺纹05"));
    EXPECT_EQ(Text(2, kName), CString(L"螺纹01-热卷01-铁矿01"));
    // The first row is selected; its first leg is the view's merchandise.
    ASSERT_NE(list.GetSelectedArbitrage(), nullptr);
    EXPECT_EQ(list.GetSelectedArbitrage()->GetShowName(), CString(L"螺纹01/螺纹05"));
    EXPECT_EQ(list.GetMerchXml(), merchs[0]);
    // Selecting by model returns its grid row, counted with the header as row 0.
    EXPECT_EQ(list.SelectArbitrage(Model(0, 2, true, 3)), 2);
    EXPECT_EQ(list.GetSelectedArbitrage()->GetShowName(), CString(L"螺纹01-热卷01-铁矿01"));
    // The order of the legs is part of a model: RB05 over RB01 is not RB01 over RB05, so nothing
    // is found.
    EXPECT_EQ(list.SelectArbitrage(Model(1, 0, false)), -1);

    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        // The list is already open when the skin changes, so it is told by hand, first of the
        // colours and then of the skin, before it is drawn.
        list.SkinNotifyUpdate(ESFUColor);
        list.SkinNotifyUpdate(ESFUSkin);
        pt::Pump();
        EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath(skin ? "report_arbitrage_white.png" : "report_arbitrage_black.png")));
        EXPECT_TRUE(picture::GridTextsDrawn(*list.GetGrid()));
    }
    // The skin is shared by the whole process and has to be put back for later tests.
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

TEST_F(ReportArbitrage, APriceMoveRefillsOnlyTheRowsOfModelsUsingIt)
{
    CArbitrageManage::Instance()->AddArbitrage(Model(0, 1, false));
    CArbitrageManage::Instance()->AddArbitrage(Model(2, 3, true));
    Open();
    ASSERT_EQ(Text(1, kLatest), CString(L"+3.00"));
    ASSERT_EQ(Text(2, kLatest), CString(L"+3.00"));

    merchs[1]->m_pRealtimePrice->m_fPriceNew = 6.f;  // 12/6 = 2: flat against the reference
    // Written now and announced later, so a refill of row 2 at the wrong moment would show up as
    // +5.00.
    merchs[3]->m_pRealtimePrice->m_fPriceNew = 1.f;  // not announced yet
    list.OnVDataRealtimePriceUpdate(merchs[1]);
    EXPECT_EQ(Text(1, kLatest), CString(L"+2.00"));
    EXPECT_EQ(Mark(1, kLatest), 0);
    EXPECT_EQ(Text(2, kLatest), CString(L"+3.00")) << "the other model's row is left alone";

    CMerchInfo mi;
    mi.m_iMarketId = 3001;
    mi.m_StrMerchCode = L"ZZ09";
    CMerch* unused = manager.AddMerch(*manager.FindMarket(3001), mi);
    list.OnVDataRealtimePriceUpdate(unused);
    // A leg that no model uses refills nothing, not even the row whose price is already out of
    // date.
    EXPECT_EQ(Text(2, kLatest), CString(L"+3.00"));
    list.OnVDataRealtimePriceUpdate(merchs[3]);
    // Now the announced leg is used: 6 - 1 = 5.
    EXPECT_EQ(Text(2, kLatest), CString(L"+5.00"));

    // A wider figure widens its column; a narrower one leaves it.
    CGridCtrl* grid = list.GetGrid();
    const int iNarrow = grid->GetColumnWidth(kLatest);
    const float fOld = merchs[2]->m_pRealtimePrice->m_fPriceNew;
    // The spread becomes 1234567 - 1, a text far longer than the +5.00 the column was sized for.
    merchs[2]->m_pRealtimePrice->m_fPriceNew = 1234567.f;
    list.OnVDataRealtimePriceUpdate(merchs[2]);
    const int iWide = grid->GetColumnWidth(kLatest);
    EXPECT_GT(iWide, iNarrow);
    // Growing is not enough; the column must be at least as wide as its contents need.
    EXPECT_GE(iWide, grid->GetColumnVirtualWidth(kLatest));
    // Back to the short text, 6 - 1 = 5, to show that the width gained is kept.
    merchs[2]->m_pRealtimePrice->m_fPriceNew = fOld;
    list.OnVDataRealtimePriceUpdate(merchs[2]);
    EXPECT_EQ(Text(2, kLatest), CString(L"+5.00"));
    EXPECT_EQ(grid->GetColumnWidth(kLatest), iWide);
}

TEST_F(ReportArbitrage, AddChangeAndDeleteFollowTheStore)
{
    Open();
    // Adding needs no selection, so it works on an empty list.
    list.OnCommandId(CIoViewReportArbitrage::kCmdAdd);
    ASSERT_EQ(list.dialogs.size(), 1u);
    EXPECT_TRUE(list.dialogs[0].isNew);
    list.OnCommandId(CIoViewReportArbitrage::kCmdModify);  // nothing selected: no dialog
    EXPECT_EQ(list.dialogs.size(), 1u);

    CArbitrageManage::Instance()->AddArbitrage(Model(0, 1, false));
    // The test does not touch the list here: the store tells it of the new model, and the row
    // appears.
    ASSERT_EQ(list.GetGrid()->GetRowCount(), 2);
    // Each change of the models leads to a new price request, so the newest entry is the one to
    // look at.
    EXPECT_EQ(center.prices.back(), (std::vector<CString>{L"RB01", L"RB05"}));
    CArbitrageManage::Instance()->AddArbitrage(Model(2, 3, false));
    ASSERT_EQ(list.GetGrid()->GetRowCount(), 3);
    list.SelectArbitrage(Model(2, 3, false));
    list.OnCommandId(CIoViewReportArbitrage::kCmdModify);
    ASSERT_EQ(list.dialogs.size(), 2u);
    EXPECT_FALSE(list.dialogs[1].isNew);
    EXPECT_EQ(list.dialogs[1].name, CString(L"热卷01/铁矿01"));

    // The store finds the entry by the old model's value, not by its row. The model keeps its
    // place, and its name changes from the ratio's slash to the difference's minus.
    CArbitrageManage::Instance()->ModifyArbitrage(Model(2, 3, false), Model(2, 3, true));
    EXPECT_EQ(Text(2, kName), CString(L"热卷01-铁矿01"));

    list.SelectArbitrage(Model(0, 1, false));
    list.answer = IDNO;
    list.OnCommandId(CIoViewReportArbitrage::kCmdDelete);
    EXPECT_EQ(list.asked, 1);
    EXPECT_EQ(list.GetGrid()->GetRowCount(), 3) << "no keeps the model";
    list.answer = IDYES;
    list.OnCommandId(CIoViewReportArbitrage::kCmdDelete);
    ASSERT_EQ(list.GetGrid()->GetRowCount(), 2);
    // The remaining model moves up from row 2 to row 1, so a row number kept from before a delete
    // may mean another model.
    EXPECT_EQ(Text(1, kName), CString(L"热卷01-铁矿01"));
    // The grid alone could hide a row, so the store is checked as well.
    EXPECT_EQ(CArbitrageManage::Instance()->GetArbitrageDataRef().size(), 1u);

    // F5 opens the selected model in the chart.
    list.SelectArbitrage(Model(2, 3, true));
    // The key message is built by hand and passed straight to PreTranslateMessage, so the test
    // does not depend on the keyboard focus. True means the list has used the key up.
    MSG msg{list.m_hWnd, WM_KEYDOWN, VK_F5, 0, 0, {}};
    EXPECT_TRUE(list.PreTranslateMessage(&msg));
    EXPECT_EQ(list.opened, (std::vector<CString>{L"热卷01-铁矿01"}));
}

TEST_F(ReportArbitrage, TheMenuFollowsTheSelectionAndTheGridLines)
{
    Open();
    {
        CNewMenu menu;
        CNewMenu* popup = list.BuildContextMenu(menu);
        ASSERT_NE(popup, nullptr);
        // Changing and deleting need a selected model, and with an empty store there is none.
        EXPECT_TRUE(popup->GetMenuState(CIoViewReportArbitrage::kCmdModify, MF_BYCOMMAND) & MF_GRAYED);
        EXPECT_TRUE(popup->GetMenuState(CIoViewReportArbitrage::kCmdDelete, MF_BYCOMMAND) & MF_GRAYED);
        EXPECT_FALSE(popup->GetMenuState(CIoViewReportArbitrage::kCmdAdd, MF_BYCOMMAND) & MF_GRAYED);
        EXPECT_FALSE(popup->GetMenuState(33478, MF_BYCOMMAND) & MF_GRAYED) << "the export acts";
        CString text;
        popup->GetMenuText(CIoViewReportArbitrage::kCmdGridLine, text, MF_BYCOMMAND);
        // The caption names what the command will do, not the present state: it offers to show the
        // lines while they are off.
        EXPECT_EQ(text, CString(L"显示网格线"));
        menu.DestroyMenu();
    }
    CArbitrageManage::Instance()->AddArbitrage(Model(0, 1, false));
    list.OnCommandId(CIoViewReportArbitrage::kCmdGridLine);
    // The command changes the setting at once, and the menu built next reads it.
    EXPECT_EQ(list.GetShowGridLine(), 1);
    CNewMenu menu;
    CNewMenu* popup = list.BuildContextMenu(menu);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->GetMenuState(CIoViewReportArbitrage::kCmdModify, MF_BYCOMMAND) & MF_GRAYED);
    CString text;
    popup->GetMenuText(CIoViewReportArbitrage::kCmdGridLine, text, MF_BYCOMMAND);
    EXPECT_EQ(text, CString(L"隐藏网格线"));
    menu.DestroyMenu();
}

TEST_F(ReportArbitrage, TheLayoutElementIsWrittenExactlyAndOtherTypesAreRefused)
{
    // The angle brackets have to come out as entities, or the attribute would break the element
    // when it is read back. The list needs no window to write its layout.
    list.m_StrTabName = L"套利<1>";
    list.m_StrTabTradName = L"套利";
    EXPECT_EQ(std::string(CT2A(list.ToXml(), CP_UTF8)),
              "<IoView IoViewType=\"IoViewReportArbitrage\" TABNAME=\"套利&lt;1&gt;\" TABTRADNAME=\"套利\" "
              "ShowGridLine=\"0\" >\n</IoView>\n");
    // The default element carries neither tab names nor the grid-line setting, even though this
    // list has both.
    EXPECT_EQ(std::string(CT2A(list.GetDefaultXML(), CP_UTF8)), "<IoView IoViewType=\"IoViewReportArbitrage\" >\n</IoView>\n");

    const struct {
        const char* xml;
        bool ok;
        int lines;
    } cases[] = {
        {"<IoView IoViewType=\"IoViewReportArbitrage\" ShowGridLine=\"1\"/>", true, 1},
        {"<IoView IoViewType=\"IoViewReportArbitrage\" ShowGridLine=\"0\"/>", true, 0},
        {"<IoView IoViewType=\"IoViewReport\" ShowGridLine=\"1\"/>", false, 0},
        {"<View IoViewType=\"IoViewReportArbitrage\" ShowGridLine=\"1\"/>", false, 0},
    };
    for (const auto& c : cases) {
        // A new list for each case, so a setting read by one case cannot pass for the result of
        // the next.
        TestArbitrageList fresh;
        TiXmlDocument doc;
        doc.Parse(c.xml, nullptr, TIXML_ENCODING_UTF8);
        EXPECT_EQ(fresh.FromXml(doc.RootElement()), c.ok) << c.xml;
        // A refused element must change nothing: both refused cases carry ShowGridLine 1, and the
        // setting stays 0.
        EXPECT_EQ(fresh.GetShowGridLine(), c.lines) << c.xml;
    }
}

TEST_F(ReportArbitrage, ALockedDragLeavesTheListShownAndTheGridDrawing)
{
    Open();
    ASSERT_TRUE(list.IsWindowVisible());
    list.LockRedraw();
    EXPECT_FALSE(list.GetGrid()->GetStyle() & WS_VISIBLE) << "the grid does not draw while locked";
    // The end of the lock has to bring back both windows: the list shown as before, and the grid
    // drawing again.
    list.UnLockRedraw();
    EXPECT_TRUE(list.IsWindowVisible()) << "a shown list is not hidden by the end of a drag";
    EXPECT_TRUE(list.GetGrid()->GetStyle() & WS_VISIBLE);
}

// "导出数据" writes the combinations' rows under "套利列表".
TEST_F(ReportArbitrage, TheExportWritesTheShownRows)
{
    Open();
    CArbitrageManage::Instance()->AddArbitrage(Model(0, 1, false));
    pt::Pump();
    const std::filesystem::path dir = exporttest::TestFolder("arbitrage-export");
    exporttest::SaveAnswer save;
    // The answer for the save dialog is ready before the command is sent, because SendMessage
    // returns only after the export has finished.
    save.path = exporttest::WidePath(dir / "a.csv");
    wsptest::BoxRecorder boxes;
    list.SendMessage(WM_COMMAND, 33478);
    ASSERT_EQ(save.proposed.size(), 1u);
    // rfind from position 0 finds the text only at the very start, so this is a test for the
    // beginning of the proposed name.
    EXPECT_EQ(save.proposed[0].rfind(L"套利列表", 0), 0u);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, L"导出数据成功.");
    const std::string text = exporttest::CsvAsUtf8(exporttest::ReadBytes(dir / "a.csv"));
    // The text must begin with the UTF-8 byte order mark, followed directly by the quote that
    // opens the first field.
    ASSERT_EQ(text.rfind("\xEF\xBB\xBF\"", 0), 0u);
    // Looks for a spread as the grid shows it, so the file must hold the formatted text and not
    // the bare number.
    EXPECT_NE(text.find(wsptest::U8(Text(1, 1).GetString())), std::string::npos) << text;
}
