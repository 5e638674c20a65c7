// What the user does on the extended Hong Kong panel: pages through the related codes and
// opens one, enters a broker's view by a double click and leaves it, picks the broker view's
// market, follows a broker (every panel recolours), reads the context menu, adds the
// merchandise to a user block; and the panel's layout element round trip.
#include "ctrlpack/FaceScheme.h"
#include "single_report_support.h"

#include "ctrlpack/GridCellComplex.h"
#include "ioview/hk/DlgFavBroker.h"
#include "quotemodel/Language.h"
#include "centerhub/UserBlockManager.h"

#include <tinyxml.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

using namespace hkpanel;

namespace {

// Fixture whose helpers drive a panel by the messages and notifications it would get from its
// window. Those that act on a panel's window take the panel as a parameter, so a test with two
// panels can aim at either one.
class SingleReportCommands : public PanelTest {
protected:
    void SelectCell(ProbedPanel& p, int r, int c)
    {
        // Forges the grid's own selection notice instead of clicking. SendMessage returns only
        // after the panel has handled it, so the paging result can be checked on the next line.
        NM_GRIDVIEW nm = {};
        nm.hdr.hwndFrom = p.GetGrid().GetSafeHwnd();
        nm.hdr.idFrom = CIoViewSingleReportEx::kGridId;
        nm.hdr.code = GVN_SELCHANGING;
        nm.iRow = r;
        nm.iColumn = c;
        p.SendMessage(WM_NOTIFY, CIoViewSingleReportEx::kGridId, reinterpret_cast<LPARAM>(&nm));
    }
    // Warrants 2xxxx of market 2003, made once per code.
    std::vector<CMerch*> Warrants(int n, int iFirst = 0)
    {
        std::vector<CMerch*> v;
        CMarket* market = center.m_Merchs.FindMarket(2003);
        for (int i = 0; i < n; ++i) {
            CString code;
            // Index 0 gives 20000, and iFirst 100 with i 2 gives 20102. iFirst + i has to stay
            // below 10000, or the code grows a sixth digit.
            code.Format(L"2%04d", iFirst + i);
            v.push_back(center.AddMerch(*market, code, L"认股证", CMerchInfo::EMFHkPanel, 10000));
        }
        return v;
    }
    void Link(CMerch* m, const std::vector<CMerch*>& related)
    {
        // Replaces the list held by the merchandise and tells no panel. The tests call
        // OnVDataLinkMerchUpdate afterwards to bring the new list onto the page.
        m->m_aLinkMerchs.RemoveAll();
        for (CMerch* r : related)
            m->m_aLinkMerchs.Add(r);
    }
    std::vector<CString> Codes(int row)
    {
        std::vector<CString> v;
        // A cell of another kind, or no cell, fails the cast and gives an empty list, just as a
        // cell with no items does. An empty result alone does not tell the two apart.
        if (auto* cell = dynamic_cast<CGridCellComplex*>(panel.GetGrid().GetCell(row, 1)))
            for (int i = 0; i < cell->GetComplexItemCount(); ++i)
                v.push_back(cell->GetComplexItemText(i));
        return v;
    }
    CString CodeAt(int i) const
    {
        CString code;
        // Has to keep the same format as Warrants, since the paging checks compare the two by
        // index.
        code.Format(L"2%04d", i);
        return code;
    }
    // The center of a cell of a grid (client coordinates).
    CPoint CellCenter(CGridCtrl& grid, int r, int c)
    {
        CRect rc;
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(grid.GetCellRect(r, c, &rc));
        return rc.CenterPoint();
    }
    void RightClick(ProbedPanel& p, CPoint ptGrid)
    {
        MSG msg = {};
        // The window handle is the main grid's, so the point is in that grid's client coordinates,
        // even while the broker view hides the grid. The panel has to report the message as
        // consumed, also when no menu opens.
        msg.hwnd = p.GetGrid().GetSafeHwnd();
        msg.message = WM_RBUTTONUP;
        msg.lParam = MAKELPARAM(ptGrid.x, ptGrid.y);
        EXPECT_TRUE(p.PreTranslateMessage(&msg));
    }
    BOOL Escape(ProbedPanel& p)
    {
        MSG msg = {};
        msg.hwnd = p.GetSafeHwnd();
        msg.message = WM_KEYDOWN;
        msg.wParam = VK_ESCAPE;
        // Returns the panel's answer unchecked, because the key is consumed in the broker view and
        // passed on outside it.
        return p.PreTranslateMessage(&msg);
    }
    void Queue(CMerch* m, std::initializer_list<int> brokers)
    {
        CRealtimeLevel2* l2 = m->GetOrCreateRealtimeLevel2();
        // Replaces the buy side in the order given: the first broker lands in grid row 6, the
        // second in row 7, both in column 5. No panel is told, so the tests fill the queue before
        // Show.
        l2->m_aBuyDetails.RemoveAll();
        for (int b : brokers) {
            CLevel2Detail d;
            d.m_iValue = b;
            l2->m_aBuyDetails.Add(d);
        }
    }
};

} // namespace

TEST_F(SingleReportCommands, RelatedCodesPageByThreeRowsOfFourteen)
{
    CMerch* stock = M(2002, L"00700");
    std::vector<CMerch*> fifty = Warrants(50);
    std::vector<CMerch*> related = fifty;
    // The link list now holds 51 entries with the stock at index 3, yet 50 are expected in the
    // panel. The warrants after it must close up, or the codes compared by index would be off by
    // one.
    related.insert(related.begin() + 3, M(2002, L"00005"));  // a stock is not listed
    Link(stock, related);
    Show(stock);
    panel.OnVDataLinkMerchUpdate(stock);
    ASSERT_EQ(panel.GetLinkMerchs().GetSize(), 50);
    // Both ends are inclusive, so 0 to 41 means 42 codes. The size ASSERT guards the indexing
    // below it; it leaves only this lambda, and the test goes on with its next step.
    auto expectPage = [&](int first, int last, const char* what) {
        EXPECT_EQ(panel.GetLinkFirst(), first) << what;
        EXPECT_EQ(panel.GetLinkLast(), last) << what;
        std::vector<CString> shown;
        for (int r = 20; r <= 22; ++r)
            for (const CString& c : Codes(r))
                shown.push_back(c);
        ASSERT_EQ(int(shown.size()), last - first + 1) << what;
        for (int i = first; i <= last; ++i)
            EXPECT_EQ(U8(shown[size_t(i - first)]), U8(CodeAt(i))) << what;
        EXPECT_LE(Codes(20).size(), 14u);
    };
    expectPage(0, 41, "first page");
    // Rows are filled one after the other: row 20 takes indexes 0 to 13, so row 21 starts at 14.
    EXPECT_EQ(U8(Codes(21)[0]), U8(CodeAt(14)));
    // The pointer is kept across the paging below, so the later colour check reads the same cell
    // object. Paging therefore has to recolour this cell and not put a new one in its place.
    auto* next = dynamic_cast<CGridCellSys*>(panel.GetGrid().GetCell(22, 0));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->GetTextClr(), CLR_DEFAULT) << "the face's link colour: more to come";

    // A full step of 42 would leave only codes 42 to 49 on the page. The start is held at 50 - 42
    // = 8 instead, so the three rows stay full and some codes appear on both pages.
    SelectCell(panel, 22, 0);  // 后页
    expectPage(8, 49, "down: the last page is full");
    EXPECT_EQ(next->GetTextClr(), ::GetSysColor(COLOR_GRADIENTINACTIVECAPTION)) << "nothing further";
    SelectCell(panel, 22, 0);
    expectPage(8, 49, "down again");
    // One step up from 8 would be 8 - 42, below zero, so the start stops at 0.
    SelectCell(panel, 21, 0);  // 前页
    expectPage(0, 41, "up");

    // Thirty codes: down cannot start past the list.
    Link(stock, std::vector<CMerch*>(fifty.begin(), fifty.begin() + 30));
    panel.OnVDataLinkMerchUpdate(stock);
    // Thirty codes fill the rows with 14, 14 and 2. As 30 - 42 is negative, the start has to stay
    // at 0 when down is pressed.
    expectPage(0, 29, "thirty");
    SelectCell(panel, 22, 0);
    expectPage(0, 29, "thirty, down");

    // Another merchandise with ten: the first row holds them, nothing of the last is left.
    CMerch* other = M(2002, L"00005");
    // The last ten warrants, 20040 to 20049, so a code left over from the first page cannot pass
    // for one of these.
    Link(other, std::vector<CMerch*>(fifty.begin() + 40, fifty.end()));
    Show(other);
    // Checked before the link update arrives: changing the merchandise must clear the rows by
    // itself, or the old stock's codes would stand under the new one.
    EXPECT_TRUE(Codes(20).empty()) << "emptied by the change";
    panel.OnVDataLinkMerchUpdate(other);
    ASSERT_EQ(Codes(20).size(), 10u);
    EXPECT_EQ(U8(Codes(20)[0]), U8(CodeAt(40)));
    EXPECT_TRUE(Codes(21).empty());
    EXPECT_TRUE(Codes(22).empty());
}

TEST_F(SingleReportCommands, DoubleClickOnARelatedCodeOpensIt)
{
    CMerch* stock = M(2002, L"00700");
    std::vector<CMerch*> codes = Warrants(5, 100);
    Link(stock, codes);
    Show(stock);
    panel.OnVDataLinkMerchUpdate(stock);
    // Repaint and let the messages run before the item rectangles are read. The ASSERT on the
    // rectangle below stops the test if the item still has no place to click on.
    panel.GetGrid().Refresh();
    pt::Pump();
    auto* cell = dynamic_cast<CGridCellComplex*>(panel.GetGrid().GetCell(20, 1));
    ASSERT_TRUE(cell);
    CRect rcCell;
    ASSERT_TRUE(panel.GetGrid().GetCellRect(20, 1, &rcCell));
    const CRect item = cell->GetComplexItemRect(2);
    ASSERT_FALSE(item.IsRectEmpty());
    const HWND hGrid = panel.GetGrid().GetSafeHwnd();
    // The item's rectangle is relative to its cell, so the cell's corner is added to get grid
    // coordinates. Item 2 is the third code, 20102.
    pt::DoubleClick(hGrid, rcCell.left + item.CenterPoint().x, rcCell.top + item.CenterPoint().y);
    pt::Pump();
    ASSERT_EQ(panel.frameMerchs.size(), 1u);
    EXPECT_EQ(panel.frameMerchs[0], codes[2]);
    // Past the codes: nothing.
    pt::DoubleClick(hGrid, rcCell.right - 4, rcCell.top + item.CenterPoint().y);
    pt::Pump();
    EXPECT_EQ(panel.frameMerchs.size(), 1u);
}

TEST_F(SingleReportCommands, BrokerViewInAndOut)
{
    center.AddBroker(123, L"甲证券");
    CBrokerInfo& broker = center.brokers[123];
    // One position object is reused for the four entries, so a field keeps its value until it is
    // set again. The spread flag has to go back to 0 before the sell entries, which also inherit
    // the count of 1.
    T_BrokerPosition pos;
    pos.m_iMarketId = 2002;
    pos.m_StrCode = L"00700";
    pos.m_iCount = 3;
    broker.m_aBuyPositions.Add(pos);
    pos.m_iSpreadFlag = 1;
    pos.m_StrCode = L"2";
    pos.m_iCount = 1;
    broker.m_aBuyPositions.Add(pos);
    pos.m_iSpreadFlag = 0;
    pos.m_iMarketId = 2003;
    pos.m_StrCode = L"13502";
    broker.m_aSellPositions.Add(pos);
    pos.m_StrCode = L"99999";  // not in the directory
    broker.m_aSellPositions.Add(pos);

    CMerch* m = M(2002, L"00700");
    Queue(m, {123, 456});
    Show(m);
    panel.GetGrid().Refresh();
    pt::Pump();
    const HWND hGrid = panel.GetGrid().GetSafeHwnd();
    // A double click on a number in the queue enters that broker's view.
    const CPoint ptNo = CellCenter(panel.GetGrid(), 6, 5);
    pt::DoubleClick(hGrid, ptNo.x, ptNo.y);
    pt::Pump();
    ASSERT_TRUE(panel.IsBrokerView());
    EXPECT_EQ(panel.GetBrokerNo(), 123);
    ASSERT_EQ(panel.Count("brokerbuysell"), 1);
    // This request carries the broker number in its count field, next to the market.
    EXPECT_EQ(panel.sentRequests.back().count, 123);
    EXPECT_EQ(panel.sentRequests.back().market, 2002);
    EXPECT_FALSE(panel.GetGrid().IsWindowVisible());
    EXPECT_TRUE(panel.GetBrokerGrid(true).IsWindowVisible());
    // The number is padded to four digits, so 123 reads 0123.
    EXPECT_EQ(U8(panel.GetBrokerCaption()), U8(L"[0123 - 甲证券]"));
    CGridCtrl& buy = panel.GetBrokerGrid(true);
    CGridCtrl& sell = panel.GetBrokerGrid(false);
    // The count follows the code: three of 00700 give 00700-3, while 13502 with a count of 1 is
    // expected bare. The spread entry with code 2 becomes -2s.
    EXPECT_EQ(U8(buy.GetItemText(0, 0)), "00700-3");
    EXPECT_EQ(buy.GetItemData(0, 0), 2002);
    EXPECT_EQ(U8(buy.GetItemText(1, 0)), "-2s");
    // The item data holds the entry's market, and -1 marks a spread. The double click on this row
    // further down must leave the view open.
    EXPECT_EQ(buy.GetItemData(1, 0), -1);
    EXPECT_EQ(U8(sell.GetItemText(0, 0)), "13502") << "a sell-side entry";
    EXPECT_EQ(sell.GetItemData(0, 0), 2003);
    EXPECT_FALSE(panel.GetBrokerCaptionRect().IsRectEmpty());
    // The repeat timer asks again, not forced.
    panel.OnTimer(CIoViewSingleReportEx::kTimerBrokerView);
    EXPECT_EQ(panel.Count("brokerbuysell"), 2);
    EXPECT_FALSE(panel.sentRequests.back().force);

    // Esc leaves it and tells the frame the merchandise shown.
    EXPECT_TRUE(Escape(panel));
    EXPECT_FALSE(panel.IsBrokerView());
    EXPECT_EQ(panel.GetBrokerNo(), -1);
    EXPECT_TRUE(panel.GetGrid().IsWindowVisible());
    ASSERT_EQ(panel.frameMerchs.size(), 1u);
    EXPECT_EQ(panel.frameMerchs[0], m);
    EXPECT_FALSE(Escape(panel)) << "outside the broker view the key is the base's";

    // A double click on a listed merchandise leaves for it; a spread marker does nothing; a
    // code the directory does not know leaves for the merchandise shown.
    panel.EnterBrokerView(123);
    pt::Pump();
    // Row 1 on the buy side is the -2s marker. It is clicked first because the warrant's click
    // after it closes the view.
    const CPoint ptMarker = CellCenter(buy, 1, 0);
    pt::DoubleClick(buy.GetSafeHwnd(), ptMarker.x, ptMarker.y);
    pt::Pump();
    EXPECT_TRUE(panel.IsBrokerView());
    const CPoint ptWarrant = CellCenter(sell, 0, 0);
    pt::DoubleClick(sell.GetSafeHwnd(), ptWarrant.x, ptWarrant.y);
    pt::Pump();
    EXPECT_FALSE(panel.IsBrokerView());
    ASSERT_EQ(panel.frameMerchs.size(), 2u);
    EXPECT_EQ(panel.frameMerchs[1], M(2003, L"13502"));
    panel.EnterBrokerView(123);
    // 99999 is on the broker's sell side but not in the directory, so the frame is given the
    // merchandise the panel still shows, 00700.
    panel.ExitBrokerView(2003, L"99999", true);
    ASSERT_EQ(panel.frameMerchs.size(), 3u);
    EXPECT_EQ(panel.frameMerchs[2], m);
    // A merchandise change leaves the broker view without telling the frame.
    panel.EnterBrokerView(123);
    // The count stays at 3: here the change of merchandise came from outside, so there is nothing
    // to pass on to the frame.
    Show(M(2002, L"00005"));
    EXPECT_FALSE(panel.IsBrokerView());
    EXPECT_EQ(panel.frameMerchs.size(), 3u);
}

TEST_F(SingleReportCommands, BrokerViewMarketFromTheMenu)
{
    center.AddBroker(123, L"甲证券");
    Show(M(2002, L"00700"));
    panel.EnterBrokerView(123);
    // Entering the view has already sent a query. Clearing the list lets the checks below count
    // only what the menu commands send.
    panel.sentRequests.clear();
    // The command ids stand for markets in order: 45003 is 2002, 45004 is 2003 and 45005 is 2004.
    // Choosing the current market must not send the query again.
    panel.OnBrokerMarketCommand(45003);  // the market shown: nothing
    EXPECT_TRUE(panel.sentRequests.empty());
    EXPECT_EQ(panel.GetBrokerMarket(), 2002);
    panel.OnBrokerMarketCommand(45004);
    EXPECT_EQ(panel.GetBrokerMarket(), 2003);
    ASSERT_EQ(panel.Count("brokerbuysell"), 1);
    EXPECT_EQ(panel.sentRequests.back().market, 2003);
    panel.OnBrokerMarketCommand(45005);
    EXPECT_EQ(panel.GetBrokerMarket(), 2004);
    panel.OnBrokerMarketCommand(45006);  // no such market
    EXPECT_EQ(panel.GetBrokerMarket(), 2004);

    RightClick(panel, CPoint(5, 5));
    ASSERT_EQ(panel.menus.size(), 1u);
    const auto& items = panel.menus[0];
    const MenuItem* kind = FindMenuText(items, L"切换品种");
    ASSERT_TRUE(kind && kind->popup);
    // The tick follows the last accepted command, 45005. The refused 45006 must not have moved it.
    const MenuItem* contracts = FindMenuId(items, 45005);
    ASSERT_TRUE(contracts);
    EXPECT_TRUE(contracts->checked);
    EXPECT_FALSE(FindMenuId(items, 45003)->checked);
    EXPECT_EQ(FindMenuText(items, L"关注经纪"), nullptr) << "no following in the broker view";
}

TEST_F(SingleReportCommands, ContextMenuTextsTicksAndKeys)
{
    center.AddBroker(123, L"甲证券");
    CMerch* m = M(2002, L"00700");
    Queue(m, {123});
    Show(m);
    // An empty part of the page: the follow item names no broker.
    RightClick(panel, CellCenter(panel.GetGrid(), 2, 0));
    ASSERT_EQ(panel.menus.size(), 1u);
    EXPECT_TRUE(panel.frameBroker.IsEmpty());
    const auto& empty = panel.menus[0];
    const MenuItem* follow = FindMenuId(empty, CIoViewSingleReportEx::kCmdFollowBroker);
    ASSERT_TRUE(follow);
    EXPECT_EQ(U8(follow->text), U8(L"关注经纪/关注[_]"));
    const MenuItem* colours = FindMenuId(empty, CIoViewSingleReportEx::kCmdBrokerColors);
    ASSERT_TRUE(colours);
    EXPECT_FALSE(colours->grayed);
    const MenuItem* names = FindMenuId(empty, 63046);
    ASSERT_TRUE(names);
    EXPECT_EQ(U8(names->text), U8(L"显示经纪名称(&K)"));
    EXPECT_FALSE(names->checked) << "numbers shown";
    for (UINT id : {35146u, 35149u, 35148u, 34016u, 46075u, 46012u, 46020u})
        EXPECT_TRUE(FindMenuId(empty, id)) << id;
    EXPECT_EQ(FindMenuText(empty, L"切换品种"), nullptr);

    // On a broker: its name, then after following it the item unfollows.
    RightClick(panel, CellCenter(panel.GetGrid(), 6, 5));
    EXPECT_EQ(U8(panel.frameBroker), U8(L"甲证券"));
    EXPECT_EQ(U8(FindMenuId(panel.menus.back(), CIoViewSingleReportEx::kCmdFollowBroker)->text),
              U8(L"关注经纪/关注[甲证券]"));
    panel.OnBrokerCommand(CIoViewSingleReportEx::kCmdFollowBroker);
    // The text is fixed when the menu is built, so a new right click is needed to see the item
    // turn to unfollow.
    RightClick(panel, CellCenter(panel.GetGrid(), 6, 5));
    EXPECT_EQ(U8(FindMenuId(panel.menus.back(), CIoViewSingleReportEx::kCmdFollowBroker)->text),
              U8(L"关注经纪/取消关注[甲证券]"));
    panel.ToggleDisplayMode();
    RightClick(panel, CellCenter(panel.GetGrid(), 2, 0));
    EXPECT_TRUE(FindMenuId(panel.menus.back(), 63046)->checked) << "names shown";

    // The broker-names item and the broker view's kind pop-up have keys of their own.
    char tmpl[] = "/tmp/hkpanel-lang-XXXXXX";
    const std::string dir = mkdtemp(tmpl) ? tmpl : "";
    ASSERT_FALSE(dir.empty());
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before the language is switched. Each line is a key, a tab and the text.
    std::ofstream(dir + "/en.txt") << "IoViewSingleReport_2470_0\tSwitch kind\nIoViewSingleReport_2470_1\tBroker names\n";
    CLanguage& lang = CLanguage::GetInistance();
    // The language object is shared by the whole process. Its directory and type are kept here and
    // put back below, or later menus would come out in English.
    const CString oldDir = lang.GetLanguageDir();
    const E_LanguageType oldType = lang.GetLanguageType();
    lang.SetLanguageDir(CString(dir.c_str()));
    lang.SetLanguageType(ELTEnglish);
    panel.EnterBrokerView(123);
    // The menu has to be built after the switch, as its texts are taken at that moment.
    RightClick(panel, CPoint(5, 5));
    const auto& english = panel.menus.back();
    EXPECT_EQ(U8(FindMenuId(english, 63046)->text), "Broker names");
    EXPECT_TRUE(FindMenuText(english, L"Switch kind"));
    lang.SetLanguageType(oldType);
    lang.SetLanguageDir(oldDir);
    // The file goes first, since rmdir removes only an empty directory.
    std::remove((dir + "/en.txt").c_str());
    rmdir(dir.c_str());

    // Without the main frame the menu does not open.
    const size_t menus = panel.menus.size();
    panel.hasFrame = false;
    // The helper still expects the click to be consumed; only the recorded menus must not grow.
    RightClick(panel, CPoint(5, 5));
    EXPECT_EQ(panel.menus.size(), menus);
}

TEST_F(SingleReportCommands, FollowingABrokerRecoloursEveryPanel)
{
    ProbedPanel second;
    Make(second, 2, CRect(0, 0, 700, 600));
    center.AddBroker(123, L"甲证券");
    center.AddBroker(456, L"乙证券");
    CMerch* m = M(2002, L"00700");
    // Broker 123 is put second, in row 7, so that row 6 with broker 456 can show that only the
    // followed broker is coloured.
    Queue(m, {456, 123});
    Show(m);
    Show(m, &second);
    auto bk = [](ProbedPanel& p, int r, int c) { return p.GetGrid().GetCell(r, c)->GetBackClr(); };
    EXPECT_EQ(bk(panel, 7, 5), CLR_DEFAULT);

    RightClick(panel, CellCenter(panel.GetGrid(), 7, 5));
    panel.OnBrokerCommand(CIoViewSingleReportEx::kCmdFollowBroker);
    // The count is checked before the indexing on the next line, because a map's index operator
    // adds a missing name by itself.
    EXPECT_EQ(CFavBrokerStore::Instance()->GetBrokers(m).count(L"甲证券"), 1u);
    EXPECT_EQ(CFavBrokerStore::Instance()->GetBrokers(m)[L"甲证券"], CIoViewSingleReportEx::kFavBrokerColor);
    EXPECT_EQ(bk(panel, 7, 5), CIoViewSingleReportEx::kFavBrokerColor);
    // Nothing is shown again or refreshed on the second panel in between, so the colour can only
    // have come through the shared store.
    EXPECT_EQ(bk(second, 7, 5), CIoViewSingleReportEx::kFavBrokerColor) << "the other panel follows the store";
    EXPECT_EQ(bk(second, 6, 5), CLR_DEFAULT);

    // The second panel's menu unfollows; both lose the colour.
    RightClick(second, CellCenter(second.GetGrid(), 7, 5));
    EXPECT_EQ(U8(FindMenuId(second.menus.back(), CIoViewSingleReportEx::kCmdFollowBroker)->text),
              U8(L"关注经纪/取消关注[甲证券]"));
    second.OnBrokerCommand(CIoViewSingleReportEx::kCmdFollowBroker);
    EXPECT_TRUE(CFavBrokerStore::Instance()->GetBrokers(m).empty());
    EXPECT_EQ(bk(panel, 7, 5), CLR_DEFAULT);
    EXPECT_EQ(bk(second, 7, 5), CLR_DEFAULT);

    // A name the center does not know changes nothing; neither does a follow without merchandise.
    panel.frameBroker = L"丙证券";
    panel.OnBrokerCommand(CIoViewSingleReportEx::kCmdFollowBroker);
    EXPECT_TRUE(CFavBrokerStore::Instance()->GetBrokers(m).empty());

    // A panel gone hears nothing more.
    second.DestroyWindow();
    pt::Pump();
    second.SetCenterManager(nullptr);
}

TEST_F(SingleReportCommands, TheColourItemOpensTheFollowedBrokersDialog)
{
    center.AddBroker(123, L"甲证券");
    CMerch* m = M(2002, L"00700");
    Queue(m, {123});
    Show(m);
    RightClick(panel, CellCenter(panel.GetGrid(), 6, 5));
    panel.OnBrokerCommand(CIoViewSingleReportEx::kCmdFollowBroker);
    ASSERT_EQ(CFavBrokerStore::Instance()->GetBrokers(m).size(), 1u);
    // Off the brokers too: the dialog needs no broker under the cursor.
    RightClick(panel, CellCenter(panel.GetGrid(), 2, 0));
    int opened = 0, rows = 0;
    CString broker;
    // The hook gets the dialog's window when it turns modal, reads it and ends it, so the test
    // does not wait for a user. It returns the previous hook, which is put back after the command.
    auto oldModal = platform::ui::SetModalHook([&](HWND h) {
        pt::Pump();
        // Another dialog would be closed as well but not counted, so opened equal to 1 proves that
        // this kind came up once.
        if (auto* dlg = dynamic_cast<CDlgFavBroker*>(CWnd::FromHandlePermanent(h))) {
            ++opened;
            rows = dlg->GetGrid().GetRowCount();
            // Row 0 is the caption row, so the first followed broker is in row 1.
            broker = dlg->GetGrid().GetItemText(1, CDlgFavBroker::kColBroker);
        }
        ::EndDialog(h, IDCANCEL);
        return false;
    });
    // Sent as a window message and not by calling the handler, so the panel's command routing is
    // tested too. It returns after the dialog has ended, when the captured values are set.
    panel.SendMessage(WM_COMMAND, CIoViewSingleReportEx::kCmdBrokerColors);
    platform::ui::SetModalHook(std::move(oldModal));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(rows, 2) << "its caption row and the followed broker";
    EXPECT_EQ(U8(broker), U8(L"甲证券"));
}

TEST_F(SingleReportCommands, AddsTheMerchandiseToTheUserBlockOfTheCommand)
{
    // The user blocks live in a shared singleton. The destructor deletes this one even when an
    // ASSERT leaves the test early, so later tests do not find it.
    struct Block {
        Block()
        {
            T_Block b;
            b.m_StrName = L"港股观察";
            CUserBlockManager::Instance()->AddUserBlock(b);
        }
        ~Block() { CUserBlockManager::Instance()->DelUserBlock(L"港股观察"); }
        T_Block* Get() { return CUserBlockManager::Instance()->GetBlock(L"港股观察"); }
    } block;
    ASSERT_TRUE(block.Get());
    CBlockArray blocks;
    CUserBlockManager::Instance()->GetBlocks(blocks);
    // The command id is the first id plus the block's position in the list. Other blocks may stand
    // before this one, so its position is looked up and not taken as 0.
    int index = -1;
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i)
        if (blocks[i].m_StrName == L"港股观察")
            index = int(i);
    ASSERT_GE(index, 0);
    CMerch* m = M(2002, L"00700");
    Show(m);
    panel.OnBrokerCommand(UINT(CIoViewSingleReportEx::kCmdAddToUserBlockFirst + index));
    ASSERT_EQ(block.Get()->m_aMerchs.GetSize(), 1);
    EXPECT_EQ(block.Get()->m_aMerchs[0], m);
    // Valid positions end at size - 1, so this id is the first one past the blocks and must add
    // nothing.
    panel.OnBrokerCommand(UINT(CIoViewSingleReportEx::kCmdAddToUserBlockFirst + blocks.GetSize()));  // none
    EXPECT_EQ(block.Get()->m_aMerchs.GetSize(), 1);
}

TEST_F(SingleReportCommands, LayoutElementRoundTrip)
{
    // A code with a quote, an ampersand and a less-than sign, which would break the attribute if
    // it were written without escaping.
    CMerch* odd = M(2002, L"a\"&<b");
    ProbedPanel small;
    // The window is small so that the page does not fit and both scroll bars can move. The ASSERT
    // below makes sure that position 3 was really taken and not cut back.
    Make(small, 3, CRect(0, 0, 380, 260));
    Show(odd, &small);
    // From numbers to names. The element then says showname="0", so the attribute is 0 while names
    // are on display.
    small.ToggleDisplayMode();
    small.GetGrid().SetScrollPos32(SB_VERT, 3, TRUE);
    small.GetGrid().SetScrollPos32(SB_HORZ, 1, TRUE);
    ASSERT_EQ(small.GetScrollBar(true).GetScrollPos(), 3);
    const CString xml = small.ToXml();
    // Only the start of the element is compared, so attributes after scrolly are free to vary.
    // MakretId is the spelling in the stored layout, and changing it would break the reading of
    // saved elements.
    EXPECT_EQ(U8(xml.Left(int(wcslen(L"<IoView IoViewType=\"IoViewSingleReportEx\" MerchCode=\"a&quot;&amp;&lt;b\" "
                                      L"MakretId=\"2002\" showname=\"0\" scrollx=\"1\" scrolly=\"3\"")))),
              "<IoView IoViewType=\"IoViewSingleReportEx\" MerchCode=\"a&quot;&amp;&lt;b\" MakretId=\"2002\" showname=\"0\" "
              "scrollx=\"1\" scrolly=\"3\"");
    EXPECT_EQ(U8(xml.Right(12)), ">\n</IoView>\n");
    TiXmlDocument doc;
    doc.Parse(U8(xml).c_str());
    ASSERT_NE(doc.RootElement(), nullptr) << U8(xml);
    EXPECT_STREQ(doc.RootElement()->Attribute("MerchCode"), "a\"&<b");

    // A new panel made as the framework makes it: window, element, then the deferred start.
    // Its fonts become the face scheme's fonts in use.
    CFontNode aFacesBefore[ESFCount], aOther[ESFCount];
    CFaceScheme::Instance()->GetNowUseFonts(aFacesBefore);
    for (int i = 0; i < ESFCount; ++i) {
        aOther[i] = aFacesBefore[i];
        // Each slot gets its own height, -40, -41 and so on, so a font that was not replaced shows
        // up in the comparison below.
        aOther[i].m_stLogfont.lfHeight = -40 - i;
    }
    CFaceScheme::Instance()->SetNowUseFonts(aOther);
    ProbedPanel restored;
    restored.SetCenterManager(&center);
    ASSERT_TRUE(restored.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 380, 260), &parent, 4));
    // The fonts are applied during this call, but the merchandise and scroll positions are checked
    // only after the pump, when the deferred start has run.
    ASSERT_TRUE(restored.FromXml(doc.RootElement()));
    for (int i = 0; i < ESFCount; ++i)
        EXPECT_EQ(CFaceScheme::Instance()->GetNowUseFonts()[i].m_stLogfont.lfHeight,
                  restored.m_aIoViewFont[i].m_stLogfont.lfHeight) << i;
    // The loop above would also pass if the panel had taken over the scheme's fonts. This check
    // shows that the scheme changed and not the panel.
    EXPECT_NE(CFaceScheme::Instance()->GetNowUseFonts()[0].m_stLogfont.lfHeight, -40);
    // The face scheme is shared too, so its earlier fonts are put back before the test goes on.
    CFaceScheme::Instance()->SetNowUseFonts(aFacesBefore);
    pt::Pump();
    EXPECT_EQ(restored.GetMerchXml(), odd);
    EXPECT_FALSE(restored.IsShowBrokerNo());
    EXPECT_EQ(restored.GetScrollBar(true).GetScrollPos(), 3);
    EXPECT_EQ(restored.GetScrollBar(false).GetScrollPos(), 1);
    EXPECT_GT(restored.Count("price"), 0) << "the element's merchandise is asked for";

    // Without merchandise both are written empty, and read back as none.
    ProbedPanel none;
    none.SetCenterManager(&center);
    ASSERT_TRUE(none.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 380, 260), &parent, 5));
    TiXmlDocument docEmpty;
    docEmpty.Parse("<IoView IoViewType=\"IoViewSingleReportEx\" MerchCode=\"\" MakretId=\"\"></IoView>");
    ASSERT_TRUE(none.FromXml(docEmpty.RootElement()));
    pt::Pump();
    EXPECT_EQ(none.GetMerchXml(), nullptr);
    EXPECT_TRUE(none.IsStockPage());
    EXPECT_NE(none.ToXml().Find(L"MerchCode=\"\" MakretId=\"\""), -1);

    // Refused: another element, no type, another view's type; nothing changes.
    for (const char* text : {"<Other IoViewType=\"IoViewSingleReportEx\" MerchCode=\"00005\" MakretId=\"2002\"/>",
                             "<IoView MerchCode=\"00005\" MakretId=\"2002\"/>",
                             "<IoView IoViewType=\"IoViewKLine\" MerchCode=\"00005\" MakretId=\"2002\"/>"}) {
        // Each text names a valid merchandise, 00005, so an element accepted by mistake would show
        // as a change from the odd code.
        TiXmlDocument bad;
        bad.Parse(text);
        EXPECT_FALSE(restored.FromXml(bad.RootElement())) << text;
        EXPECT_EQ(restored.GetMerchXml(), odd) << text;
    }
    EXPECT_FALSE(restored.FromXml(nullptr));
    EXPECT_TRUE(restored.GetDefaultXML().IsEmpty());
    // All three panels are locals, so they are closed and detached here, while the parent window
    // and the center still exist.
    for (ProbedPanel* p : {&small, &restored, &none}) {
        p->DestroyWindow();
        pt::Pump();
        p->SetCenterManager(nullptr);
    }
}
