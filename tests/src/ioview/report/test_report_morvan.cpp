// The curated stock-pick list: its model tabs, its sixteen columns and their cells, the
// lists it takes only for the current model, header clicks and its layout element.
#include "ioview/report/IoViewReportMorvanSelect.h"

#include "dialog/blocks/dlg_support.h"
#include "export/export_test_support.h"

#include "centerhub/ReportScheme.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/GuiTabWnd.h"
#include "ctrlpack/NewMenu.h"
#include "dialog/blocks/MarkManager.h"
#include "ctrlpack/SkinManager.h"
#include "platform_test.h"
#include "picture_checks.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

// Builds one market with three stocks in memory, with no centre behind it, and shows the view in a
// popup parent. The lists are handed to the view by each test through ShowList, so what the grid
// shows is decided by the test alone.
class ReportMorvan : public ::testing::Test {
protected:
    void SetUp() override
    {
        CBreed* breed = manager.AddBreed(0, L"沪深");
        CMarketInfo info;
        info.m_iMarketId = 1;
        info.m_eMarketReportType = ERTStockCn;
        CMarket* market = manager.AddMarket(*breed, info);
        // One stock above its previous close, one below it and one without a deal, so that each
        // sign of a move and the empty figure have a row of their own.
        const struct {
            const wchar_t *code, *name;
            float last, prev, bid;
        } stocks[] = {
            {L"600000", L"浦发银行", 10.5f, 10.f, 10.49f},
            {L"600004", L"白云机场", 9.f, 10.f, 8.99f},
            {L"600010", L"包钢股份", 0.f, 2.f, 0.f},  // no deal and no bid yet
        };
        for (const auto& s : stocks) {
            CMerchInfo mi;
            mi.m_iMarketId = 1;
            mi.m_StrMerchCode = s.code;
            mi.m_StrMerchCnName = s.name;
            CMerch* merch = manager.AddMerch(*market, mi);
            CRealtimePrice* p = merch->GetOrCreateRealtimePrice();
            p->m_fPriceNew = s.last;
            p->m_fPricePrevClose = s.prev;
            p->m_fPriceOpen = s.prev;
            p->m_fPriceHigh = s.last > s.prev ? s.last : s.prev;
            p->m_fPriceLow = s.last > 0 ? s.last : s.prev;
            p->m_astBuyPrices[0].m_fPrice = s.bid;
            // The ask lies one cent above the last price, 10.51 for the first stock, and is zero
            // where there was no deal.
            p->m_astSellPrices[0].m_fPrice = s.last > 0 ? s.last + 0.01f : 0.f;
            p->m_fVolumeTotal = 123456.f;
            p->m_fAmountTotal = 1.5e8f;
            // The time is given as market time and converted to GMT for storage; the list is
            // expected to show it as 06/03 10:30 again.
            p->m_TimeCurrent = CMsTime(GmtTimeFromMarketTime(2024, 6, 3, 10, 30));
            // Both containers hold the same pointers in the same order, so in an unsorted list
            // grid row n shows merchs[n - 1].
            merchs.push_back(merch);
            list.Add(merch);
        }
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 240, nullptr, nullptr));
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 240), &parent, 1));
        pt::Pump();
    }

    void TearDown() override
    {
        view.DestroyWindow();
        parent.DestroyWindow();
        pt::Pump();
    }

    // Turns a column type into its position by searching the view's own column table, so the tests
    // keep working with types when columns are moved. Type 12 is found at position 14; a type that
    // is not in the table gives -1.
    int Col(int type) const
    {
        for (int i = 0; i < CIoViewReportMorvanSelect::kColumnCount; ++i)
            if (CIoViewReportMorvanSelect::ColumnType(i) == type)
                return i;
        return -1;
    }

    // A symbol cell answers with the text it shows, other cells with their plain text. A cell that
    // does not exist gives a question mark, which can't be mistaken for an empty cell.
    CString Text(int row, int type) const
    {
        CGridCellBase* cell = view.GetGrid()->GetCell(row, Col(type));
        if (auto* symbol = dynamic_cast<CGridCellSymbol*>(cell))
            return symbol->GetShowText();
        return cell ? CString(cell->GetText()) : CString(L"?");
    }

    // Gives -9 for a missing cell as well as for one that is not a symbol cell, because the cast
    // yields null in both cases. The value lies outside the -1, 0 and 1 the tests expect.
    int Mark(int row, int type) const
    {
        auto* symbol = dynamic_cast<CGridCellSymbol*>(view.GetGrid()->GetCell(row, Col(type)));
        return symbol ? symbol->GetSymbolMark() : -9;
    }

    // Members are destroyed in reverse order, so the manager declared first outlives the view and
    // the pointers the view was given.
    CMerchManager manager;
    std::vector<CMerch*> merchs;
    CArray<CMerch*, CMerch*> list;
    CWnd parent;
    CIoViewReportMorvanSelect view;
};

} // namespace

TEST_F(ReportMorvan, FourModelTabsAndSixteenColumns)
{
    CGuiTabWnd* tabs = view.GetTabs();
    ASSERT_EQ(tabs->GetCount(), 4);
    // Each pair is the simplified title followed by the traditional one; the tab keeps both.
    const wchar_t* names[][2] = {{L"主力出货 + EMA死叉", L"主力出貨 + EMA死叉"},
                                 {L"主力吸筹 + EMA金叉", L"主力吸籌 + EMA金叉"},
                                 {L"狙击手(多) + RSI<30", L"狙擊手(多) + RSI<30"},
                                 {L"狙击手(空) + RSI>70", L"狙擊手(空) + RSI>70"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tabs->GetTabsTitle(i), CString(names[i][0]));
        EXPECT_EQ(tabs->GetTabsTitleTrad(i), CString(names[i][1]));
        // A tab's value is its position written as text, "0" to "3".
        CString value;
        value.Format(L"%d", i);
        EXPECT_EQ(tabs->GetTabsValue(i), value);
    }
    CGridCtrlSys* grid = view.GetGrid();
    ASSERT_EQ(grid->GetColumnCount(), 16);
    EXPECT_EQ(grid->GetFixedColumnCount(), 4);
    EXPECT_EQ(grid->GetFixedRowCount(), 1);
    // The order of the columns is part of what is checked: the header texts are looked up in the
    // scheme by these types, position by position.
    const int types[] = {0, 33, 1, 2, 11, 15, 6, 28, 29, 5, 8, 9, 3, 14, 12, 10};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(CIoViewReportMorvanSelect::ColumnType(i), types[i]);
        EXPECT_EQ(CString(grid->GetItemText(0, i)), CReportScheme::GetReportHeaderCnName(types[i])) << i;
    }
}

TEST_F(ReportMorvan, ListsApplyOnlyToTheCurrentModel)
{
    // The tabs are numbered 0 to 3, so 4 matches none of them and means that no model has been
    // chosen.
    EXPECT_EQ(view.GetCurrentModel(), 4);
    view.ShowList(0, list);
    // One row is the header alone: the list was dropped.
    EXPECT_EQ(view.GetGrid()->GetRowCount(), 1) << "no model is current before a tab is chosen";

    view.OnModelTab(2);
    EXPECT_EQ(view.GetCurrentModel(), 2);
    // The number of the chosen tab goes into the request's type field.
    EXPECT_EQ(view.GetModelRequest(), CString(L"{\"reqtype\":67,\"data\":{\"market\":\"2002,2031\",\"type\":2}}"));
    // A list for a model other than the current one, such as an answer that comes late after a tab
    // change, must leave the grid as it is.
    view.ShowList(1, list);
    EXPECT_EQ(view.GetGrid()->GetRowCount(), 1);
    view.ShowList(2, list);
    ASSERT_EQ(view.GetGrid()->GetRowCount(), 4);
    // Direction 0 steps down and 1 steps up. There is no wrapping: the last stock and the first
    // each give themselves back. With no stock to start from, the first one is returned.
    EXPECT_EQ(view.GetNextMerch(merchs[0], 0), merchs[1]);
    EXPECT_EQ(view.GetNextMerch(merchs[2], 0), merchs[2]);
    EXPECT_EQ(view.GetNextMerch(merchs[0], 1), merchs[0]);
    EXPECT_EQ(view.GetNextMerch(nullptr, 0), merchs[0]);

    // A model picked again is no change.
    view.OnModelTab(2);
    EXPECT_EQ(view.GetGrid()->GetRowCount(), 4);
    // A negative tab is ignored and model 2 stays current.
    view.OnModelTab(-1);
    EXPECT_EQ(view.GetCurrentModel(), 2);
}

TEST_F(ReportMorvan, CellsShowEachColumnsValue)
{
    view.OnModelTab(0);
    view.ShowList(0, list);
    // The mark is the direction against the previous close: 10.50 against 10.00 gives 0.50, 5.00
    // percent and mark 1, while 9.00 gives -1.00, -10.00 and mark -1. The stock without a deal
    // shows a dash, not a fall of 100 percent. Large figures are shortened: 123456 divided by
    // 10000 is 12.3456, shown as 12.35万, and 1.5e8 becomes 1.50亿.
    const struct {
        int row, type;
        const wchar_t* text;
        int mark;  // -9: not checked
    } cases[] = {
        {1, 0, L"1", -9},          {1, 1, L"600000", -9},      {1, 2, L"浦发银行", -9},  {1, 33, L"06/03 10:30", -9},
        {1, 6, L"10.50", 1},       {1, 3, L"10.00", 0},        {1, 28, L"10.49", 1},     {1, 14, L"0.50", 1},
        {1, 15, L"5.00", 1},       {2, 6, L"9.00", -1},        {2, 14, L"-1.00", -1},    {2, 15, L"-10.00", -1},
        {3, 0, L"3", -9},          {3, 6, L"-", -9},            {3, 14, L"-", 0},         {3, 15, L"-", 0},
        {1, 12, L"1.50亿", -9},    {1, 11, L"12.35万", -9},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text(c.row, c.type), CString(c.text)) << c.row << "," << c.type;
        if (c.mark != -9) {
            EXPECT_EQ(Mark(c.row, c.type), c.mark) << c.row << "," << c.type;
        }
    }
    // The amount is drawn in a colour of its own, not in the background's.
    EXPECT_NE(view.GetGrid()->GetCell(1, Col(12))->GetTextClr(), view.GetIoViewColor(ESCBackground));
    // A price move redraws its row.
    merchs[1]->m_pRealtimePrice->m_fPriceNew = 11.f;
    // The price is written straight into the stock, so the view learns of it through this notice.
    // 11.00 is above the previous close of 10.00, which turns the mark of this row from -1 to 1.
    view.OnVDataRealtimePriceUpdate(merchs[1]);
    EXPECT_EQ(Text(2, 6), CString(L"11.00"));
    EXPECT_EQ(Mark(2, 6), 1);

    // The skin is shared by the whole process, so the old one is kept and put back for the tests
    // that follow.
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        view.SkinNotifyUpdate(ESFUColor);
        view.SkinNotifyUpdate(ESFUSkin);
        view.Invalidate();
        pt::Pump();
        EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath(skin ? "report_curated_white.png" : "report_curated_black.png")));
        // The picture is for the eye; this check makes the test fail by itself when cell texts do
        // not come out in one of the skins.
        EXPECT_TRUE(picture::GridTextsDrawn(*view.GetGrid()));
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

TEST_F(ReportMorvan, HeaderClicksSortQuoteColumnsAndClearOnNumberAndName)
{
    view.OnModelTab(0);
    view.ShowList(0, list);
    view.OnHeaderClick(Col(6));
    EXPECT_EQ(view.GetGrid()->GetSortColumn(), Col(6));
    EXPECT_EQ(Text(1, 1), CString(L"600000")) << "descending first: the highest price on top";
    // A second click on the same column turns the order round, and the stock without a deal, whose
    // price is 0, comes to the top.
    view.OnHeaderClick(Col(6));
    EXPECT_EQ(Text(1, 1), CString(L"600010"));
    for (int type : {0, 2}) {
        // Sorts by price again first, so that each round has a sort for the next click to clear. A
        // sort column of -1 means none.
        view.OnHeaderClick(Col(6));
        view.OnHeaderClick(Col(type));
        EXPECT_EQ(view.GetGrid()->GetSortColumn(), -1) << type;
    }
}

TEST_F(ReportMorvan, TheLayoutElementKeepsWidthsAndRefusesOtherTypes)
{
    const std::string xml(CT2A(view.ToXml(), CP_UTF8));
    const std::string head = "<IoView IoViewType=\"IoViewReportMorvanSelect\" BindViewID=\"\" showline=\"0\" widths=\"";
    ASSERT_EQ(xml.rfind(head, 0), 0u) << xml;
    // Cuts out what stands between the end of the expected head and the next quotation mark.
    const std::string widths = xml.substr(head.size(), xml.find('"', head.size()) - head.size());
    // Each of the sixteen widths is followed by a comma, the last one too, so the commas count the
    // columns.
    EXPECT_EQ(std::count(widths.begin(), widths.end(), ','), 16) << widths;
    EXPECT_EQ(widths.back(), ',');
    // Colours and fonts are saved as further attributes of the opening tag, which is why the
    // closing bracket comes after them.
    const std::string tail = std::string(CT2A(view.SaveColorsToXml() + view.SaveFontsToXml(), CP_UTF8)) + ">\n</IoView>\n";
    EXPECT_EQ(xml.substr(xml.size() - tail.size()), tail);
    EXPECT_TRUE(view.GetDefaultXML().IsEmpty());

    TiXmlDocument doc;
    // An empty piece and one that is no number both become the default width of 100, and the comma
    // at the end adds no fifth width.
    doc.Parse("<IoView IoViewType=\"IoViewReportMorvanSelect\" showline=\"1\" widths=\"60,,abc,80,\"/>", nullptr,
              TIXML_ENCODING_UTF8);
    ASSERT_TRUE(view.FromXml(doc.RootElement()));
    EXPECT_EQ(view.GetShowLine(), 1);
    const CArray<long, long>& w = view.GetWidths();
    ASSERT_EQ(w.GetSize(), 4);
    EXPECT_EQ(w[0], 60);
    EXPECT_EQ(w[1], 100);
    EXPECT_EQ(w[2], 100);
    EXPECT_EQ(w[3], 80);

    // The element name and the type must both fit: the first has a foreign type, the second a
    // foreign name.
    for (const char* other : {"<IoView IoViewType=\"IoViewReport\" showline=\"0\"/>", "<Other IoViewType=\"IoViewReportMorvanSelect\"/>"}) {
        TiXmlDocument d;
        d.Parse(other, nullptr, TIXML_ENCODING_UTF8);
        EXPECT_FALSE(view.FromXml(d.RootElement())) << other;
    }
    // The first refused element carried showline 0; a value still at 1 shows that nothing was
    // taken from it.
    EXPECT_EQ(view.GetShowLine(), 1);
}

TEST_F(ReportMorvan, AMarkChangeRedrawsOnlyAListedStocksRow)
{
    view.OnModelTab(1);
    CArray<CMerch*, CMerch*> two;
    two.Add(merchs[0]);
    two.Add(merchs[1]);
    view.ShowList(1, two);
    // Filling the list counts too, so the marks are measured against the count after it. Each
    // change to a listed stock must add exactly one fill, and removing a mark counts as a change.
    const int fills = view.GetRowFillCount();
    CMarkManager::Instance().SetMark(merchs[1], EMT_3);
    EXPECT_EQ(view.GetRowFillCount(), fills + 1);
    CMarkManager::Instance().SetMark(merchs[0], T_MarkData(EMT_Text, L"看多"));
    EXPECT_EQ(view.GetRowFillCount(), fills + 2);
    CMarkManager::Instance().SetMark(merchs[2], EMT_1);  // not listed
    EXPECT_EQ(view.GetRowFillCount(), fills + 2);
    CMarkManager::Instance().RemoveMark(merchs[1]);
    EXPECT_EQ(view.GetRowFillCount(), fills + 3);
    // The mark store is shared by all tests in the process; marks left in it would show up in
    // their lists.
    CMarkManager::Instance().ResetForTest();
}

TEST_F(ReportMorvan, TheContextMenuOffersTheStockCommands)
{
    CNewMenu menu;
    ASSERT_NE(view.BuildContextMenu(menu), nullptr);
    // The ids are the commands the frame handles, so the test looks items up by id and not by
    // position.
    for (UINT id : {35146u, 35149u, 35148u, 34016u, 46075u, 33478u, 35150u, 46012u, 46013u, 46014u, 46019u, 46020u})
        EXPECT_NE(menu.FindMenuItem(id), nullptr) << id;
    EXPECT_FALSE(menu.GetMenuState(33478, MF_BYCOMMAND) & MF_GRAYED) << "the export acts";
    CString text;
    menu.GetMenuText(46019, text);
    EXPECT_EQ(text, CString(L"标记⑥"));
    EXPECT_NE(menu.GetSubMenu(L"标记当前商品"), nullptr);
    menu.DestroyMenu();
}

// "导出数据" writes the shown rows under the list's title; the list has no live sheet.
TEST_F(ReportMorvan, TheExportWritesTheShownRows)
{
    view.OnModelTab(0);
    view.ShowList(0, list);
    // Records the view's answer without a menu behind it. The start value -1 tells an item the
    // view did not answer for from one it disabled.
    struct Probe : CCmdUI {
        int enabled = -1;
        void Enable(BOOL bOn) override { enabled = bOn ? 1 : 0; }
    };
    for (UINT id : {33478u, 33479u}) {
        Probe probe;
        probe.m_nID = id;
        view.OnUpdateIoViewMenu(&probe);
        EXPECT_EQ(probe.enabled, id == 33478u ? 1 : 0) << id;
    }
    const std::filesystem::path dir = exporttest::TestFolder("morvan-export");
    // Answers the save question with this path and keeps the name that was proposed. It and the
    // box recorder must exist before the command is sent, as the export would otherwise wait for a
    // user.
    exporttest::SaveAnswer save;
    save.path = exporttest::WidePath(dir / "m.csv");
    wsptest::BoxRecorder boxes;
    // SendMessage returns after the command has been handled, so the file and the recorded box can
    // be checked at once.
    view.SendMessage(WM_COMMAND, 33478);
    ASSERT_EQ(save.proposed.size(), 1u);
    EXPECT_EQ(save.proposed[0].rfind(L"精选股票", 0), 0u);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, L"导出数据成功.");
    const std::string text = exporttest::CsvAsUtf8(exporttest::ReadBytes(dir / "m.csv"));
    // The file opens with the UTF-8 byte order mark, directly followed by the first header.
    EXPECT_EQ(text.rfind("\xEF\xBB\xBF\"序号\"", 0), 0u) << text.substr(0, 80);
    // Tabs inside the quotes are part of the expected cell; they keep a spreadsheet from reading a
    // code as a number.
    EXPECT_NE(text.find("\"\t代码\t\""), std::string::npos);
    EXPECT_NE(text.find("\"\t600000\t\""), std::string::npos) << "the first row, its code kept as text";
}
