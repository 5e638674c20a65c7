// The compact Hong Kong panel over the embedded market: the default merchandise at the
// deferred start with forced requests, a restored layout changing it once, the late underlying
// of a warrant attended, the broker queues by column with spread markers, names or numbers by
// a click below row 16, following a broker across panels and its context menu, the layout
// element; pictures in both skins.
#include "small_panel_support.h"
#include "picture_checks.h"

#include "app/MainFrm.h"
#include "app/session_support.h"
#include "commdlg.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/hk/DlgFavBroker.h"
#include "ioview/panels/IoViewSingleReportEx.h"
#include "quotemodel/Market.h"
#include <tinyxml.h>

#include <set>

using namespace smallpanel;

namespace {

// Flattens the recorded requests to their kinds in the order they were sent. Comparing the result
// with a literal list therefore checks the order of the requests as well as which ones were made.
std::vector<std::string> Kinds(const std::vector<T_Sent>& a)
{
    std::vector<std::string> k;
    for (const T_Sent& s : a)
        k.push_back(s.kind);
    return k;
}

// An entry counts only when its service mask equals kAttendMask exactly. A merchandise attended
// for just some of those services is reported as not attended.
bool Attends(CIoViewSmLucky& v, CMerch* m)
{
    CSmartAttendMerchArray a;
    v.GetSmartAttendArray(a);
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (a[i].m_pMerch == m && a[i].m_iDataServiceTypes == CIoViewSmLucky::kAttendMask)
            return true;
    return false;
}

// Clicks the middle of a cell and delivers what the click posts. The default button 0 is the plain
// click and RightClick passes 1. A failed ASSERT here leaves this helper alone, so the calling
// test runs on and fails at its own checks.
void ClickCell(CIoViewSmLucky& v, int r, int c, int button = 0)
{
    CRect rc;
    ASSERT_TRUE(v.GetGrid().GetCellRect(r, c, &rc)) << r << "," << c;
    pt::Click(v.GetGrid().m_hWnd, rc.CenterPoint().x, rc.CenterPoint().y, button);
    pt::Pump();
}

// The flashes of changed values over, so that pictures show the cells' own colours.
void EndFlashes(CIoViewSmLucky& v)
{
    // The clock moves before the timers are made due, so handlers run by the first pump already
    // see the later time. The refresh and the second pump then repaint the cells in their settled
    // state.
    pt::AdvanceClock(2000);
    pt::MakeTimersDue();
    pt::Pump();
    v.GetGrid().Refresh();
    pt::Pump();
}

// Broker numbers the queues of a merchandise hold (kind 0 entries of both sides).
std::vector<int> BrokersOf(CMerch* m)
{
    // Distinct numbers in the order first met, the bid side before the ask side. Bids 5, 7, 5 and
    // asks 7, 9 give 5, 7, 9. Spread markers are skipped, because their value is not a broker
    // number.
    std::vector<int> a;
    // Before the first level 2 answer there is no record. The empty result lets callers stop at
    // their size check instead of reaching through a null pointer.
    if (!m->m_pRealtimeLevel2)
        return a;
    for (const CLevel2DetailArray* p : {&m->m_pRealtimeLevel2->m_aBuyDetails, &m->m_pRealtimeLevel2->m_aSellDetails})
        for (INT_PTR i = 0; i < p->GetSize(); ++i)
            if ((*p)[i].m_iKind == CLevel2Detail::EKBroker &&
                std::find(a.begin(), a.end(), (*p)[i].m_iValue) == a.end())
                a.push_back((*p)[i].m_iValue);
    return a;
}

// Kind 0 makes value a broker number. Kind 1 makes a spread marker, whose value is the number of
// steps shown in the cell: Entry(1, 1) reads "-1s" on the bid side and "+1s" on the ask side.
CLevel2Detail Entry(int value, int kind)
{
    CLevel2Detail d;
    d.m_iValue = value;
    d.m_iKind = kind;
    return d;
}

class SmallPanelData : public PanelTest {};

TEST_F(SmallPanelData, TheDefaultMerchandiseComesAtTheDeferredStartWithForcedRequests)
{
    // With false as the last argument the deferred start is still pending when Make returns, so
    // the state before it can be checked. The pump below lets it run.
    CTestSmLucky& v = Make(true, 470, 660, false);
    CMerch* def = Find(2002, L"00001");
    ASSERT_TRUE(def);
    EXPECT_EQ(v.GetMerchXml(), def);  // set at creation, not yet processed
    EXPECT_TRUE(v.sent.empty());
    pt::Pump();
    EXPECT_EQ(v.GetMerchXml(), def);
    // The order is part of the expectation. A single "price" also shows that no underlying was
    // asked for.
    EXPECT_EQ(Kinds(v.sent),
              (std::vector<std::string>{"price", "ticks", "spread", "finance", "broker", "level2", "link"}));
    for (const T_Sent& s : v.sent)
        EXPECT_TRUE(s.forced) << s.kind;
    EXPECT_EQ(v.sent[0].code, CString(L"00001"));
    EXPECT_TRUE(Attends(v, def));
    Settle();
    ASSERT_TRUE(def->m_pRealtimePrice);
    EXPECT_EQ(Text(v, 0, 0), L"1");
    EXPECT_EQ(Text(v, 0, 1), L"长和");
    EXPECT_EQ(Text(v, 6, 3), Float2String_Cn(def->m_pRealtimePrice->m_fPriceNew, def->m_MerchInfo.m_iSaveDec, false, true));
    // The spread table has come: both steps.
    EXPECT_GT(Text(v, 7, 1).Find(L'/'), 0) << U8(Text(v, 7, 1));
}

// The default is already set when the layout is restored, so restoring the same code is no change
// and sends nothing until the deferred start. A different code is a change at once, and the
// deferred start then requests it a second time.
TEST_F(SmallPanelData, RestoringTheDefaultMerchandiseChangesItOnce)
{
    // Builds the layout element in memory. "MakretId" is the spelling ToXml writes and FromXml
    // reads, so correcting it on one side would stop the market id from being found.
    auto Restore = [](CTestSmLucky& v, const char* pszCode) {
        TiXmlElement e("IoView");
        e.SetAttribute("IoViewType", "IoViewSmLucky");
        e.SetAttribute("MerchCode", pszCode);
        e.SetAttribute("MakretId", "2002");
        return v.FromXml(&e);
    };
    CTestSmLucky& a = Make(true, 470, 660, false);
    ASSERT_TRUE(Restore(a, "00001"));
    EXPECT_TRUE(a.sent.empty());
    pt::Pump();
    EXPECT_EQ(a.Kind("price").size(), 1u);
    // Another merchandise is shown at once and again at the deferred start.
    CTestSmLucky& b = Make(true, 470, 660, false);
    ASSERT_TRUE(Restore(b, "00700"));
    EXPECT_EQ(b.Kind("price").size(), 1u);
    pt::Pump();
    EXPECT_EQ(b.GetMerchXml(), Find(2002, L"00700"));
    EXPECT_EQ(b.Kind("price").size(), 2u);
}

TEST_F(SmallPanelData, ALateUnderlyingIsAttendedAndItsPushesReachTheCells)
{
    CMerch* warrant = Find(2003, L"13502");
    CMerch* stock = Find(2002, L"00700");
    ASSERT_TRUE(warrant && stock);
    // The first half depends on this: with a link already stored, the change below would find the
    // underlying immediately and the late path would not be exercised.
    ASSERT_EQ(warrant->m_aLinkMerchs.GetSize(), 0);
    CTestSmLucky& v = Make(true, 470, 660);
    Settle();
    // Drops the requests of the deferred start for the default merchandise, so the counts below
    // begin with the change to the warrant.
    v.sent.clear();
    Show(v, warrant);
    EXPECT_EQ(v.GetUnderlyingMerch(), nullptr);
    EXPECT_EQ(v.Kind("price").size(), 1u);  // the warrant's own
    Settle();
    ASSERT_EQ(v.GetUnderlyingMerch(), stock);  // the links' answer names it first
    EXPECT_TRUE(Attends(v, stock));
    const auto prices = v.Kind("price");
    ASSERT_EQ(prices.size(), 2u);
    EXPECT_EQ(prices[1].code, CString(L"00700"));
    // The late underlying is asked for without force. When it is known at the change, as in the
    // second half of this test, its request is forced like the others.
    EXPECT_FALSE(prices[1].forced);
    ASSERT_TRUE(stock->m_pRealtimePrice);
    const int dec = warrant->m_MerchInfo.m_iSaveDec;
    EXPECT_EQ(Text(v, 11, 1), Float2String_Cn(stock->m_pRealtimePrice->m_fPriceNew, dec, false, true));
    // The market moves: the underlying's pushes refresh the cells without a request.
    const float before = stock->m_pRealtimePrice->m_fPriceNew;
    v.sent.clear();
    // Stops at the first price that differs, after at most 20 steps. The ASSERT_NE behind the loop
    // fails if the price never moved, since the cell checks would then prove nothing.
    for (int i = 0; i < 20 && stock->m_pRealtimePrice->m_fPriceNew == before; ++i) {
        center->AdvanceMarketTime(30);
        Settle();
    }
    ASSERT_NE(stock->m_pRealtimePrice->m_fPriceNew, before);
    // The list was cleared before the market moved, so an empty result means the new price came
    // through the attendance and not through another request.
    EXPECT_TRUE(v.Kind("price").empty());
    EXPECT_EQ(Text(v, 11, 1), Float2String_Cn(stock->m_pRealtimePrice->m_fPriceNew, dec, false, true));
    const CRealtimePrice& u = *stock->m_pRealtimePrice;
    EXPECT_EQ(Text(v, 12, 1), Float2String_Cn(u.m_fPriceNew - u.m_fPricePrevClose, dec, false, true));

    // Known at the change: attended at once and asked for with the forced requests.
    CTestSmLucky& w = Make(true, 470, 660);
    w.sent.clear();
    Show(w, warrant);
    EXPECT_EQ(w.GetUnderlyingMerch(), stock);
    EXPECT_TRUE(Attends(w, stock));
    const auto wp = w.Kind("price");
    ASSERT_EQ(wp.size(), 2u);
    EXPECT_EQ(wp[1].code, CString(L"00700"));
    EXPECT_TRUE(wp[1].forced);
}

TEST_F(SmallPanelData, BrokerQueuesByColumnWithSpreadMarkersNamesAndNumbers)
{
    CMerch* stock = Find(2002, L"00700");
    CTestSmLucky& v = Make(true, 470, 660);
    Show(v, stock);
    Settle();
    const std::vector<int> known = BrokersOf(stock);
    // Also guards the writes to m_pRealtimeLevel2 below: BrokersOf returns nothing when that
    // record is missing, so reaching three brokers proves it exists.
    ASSERT_GE(known.size(), 3u);
    CBrokerInfo info;
    ASSERT_TRUE(center->GetBrokerByNo(known[0], info));
    const CString name0 = info.m_StrName;
    // Twelve entries on the bid side, twenty on the ask side; an unknown broker among them.
    CLevel2DetailArray buy, sell;
    // Entry i of a side goes to row 17 + i % 10, in the side's first column for i below 10 and in
    // its second from there on. On the bid side the marker at index 2 lands in row 19 of column 0,
    // index 10 in row 17 of column 1, and 9999 at index 11 in row 18 of column 1.
    buy.Add(Entry(known[0], 0));
    buy.Add(Entry(known[1], 0));
    buy.Add(Entry(1, 1));
    for (int i = 3; i < 12; ++i)
        buy.Add(Entry(i == 11 ? 9999 : known[size_t(i) % known.size()], 0));
    // Markers fall on indexes 0, 5, 10 and 15 with the values 1 to 4. Index 15 gives 15 / 5 + 1 =
    // 4 and sits at row 17 + 5 = 22 of column 3, hence "+4s" there.
    for (int i = 0; i < 20; ++i)
        sell.Add(i % 5 == 0 ? Entry(i / 5 + 1, 1) : Entry(known[size_t(i) % known.size()], 0));
    stock->m_pRealtimeLevel2->m_aBuyDetails.Copy(buy);
    stock->m_pRealtimeLevel2->m_aSellDetails.Copy(sell);
    // The queues were written straight into the shared record, which tells no panel. This call
    // stands for the push that makes the panel read them again.
    v.OnVDataRealtimeLevel2Update(stock);
    CGridCtrlSys& g = v.GetGrid();
    // The item data tells the cells apart: a positive number is a broker, -1 a spread marker and 0
    // an empty cell. FirstBroker relies on the same rule when it looks for values above 0.
    struct Case {
        int row, col;
        const wchar_t* text;  // null: the broker's name
        LPARAM data;
    } const cases[] = {
        {17, 0, nullptr, known[0]}, {19, 0, L"-1s", -1},   {26, 0, nullptr, known[9 % known.size()]},
        {17, 1, nullptr, known[10 % known.size()]}, {18, 1, L"9999", 9999}, {19, 1, L"", 0}, {26, 1, L"", 0},
        {17, 2, L"+1s", -1},        {22, 2, L"+2s", -1},  {17, 3, L"+3s", -1}, {22, 3, L"+4s", -1},
        {18, 2, nullptr, known[1 % known.size()]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
        EXPECT_EQ(g.GetItemData(c.row, c.col), c.data);
        if (c.text) {
            EXPECT_EQ(Text(v, c.row, c.col), CString(c.text));
        } else {
            CBrokerInfo b;
            ASSERT_TRUE(center->GetBrokerByNo(int(c.data), b));
            EXPECT_EQ(Text(v, c.row, c.col), b.m_StrName);
            // Numbers are padded to four digits, so broker 12 would read "0012".
            CString no;
            no.Format(L"%04d", int(c.data));
            EXPECT_EQ(CString(g.GetCell(c.row, c.col)->GetTipText()), no);
        }
        EXPECT_EQ(TextColor(v, c.row, c.col), c.col < 2 ? ESCBuySide : ESCSellSide);
    }
    EXPECT_EQ(CString(g.GetCell(19, 0)->GetTipText()), CString(L"-1s"));  // no tip of its own
    // A click on row 16 or above changes nothing; one on a broker row shows the numbers.
    ClickCell(v, 16, 0);
    ClickCell(v, 5, 1);
    EXPECT_TRUE(v.IsShowName());
    ClickCell(v, 17, 0);
    EXPECT_FALSE(v.IsShowName());
    CString no0;
    no0.Format(L"%04d", known[0]);
    EXPECT_EQ(Text(v, 17, 0), no0);
    // The tip holds whichever form the cell does not show: the number while names are displayed
    // and the name while numbers are.
    EXPECT_EQ(CString(g.GetCell(17, 0)->GetTipText()), name0);
    EXPECT_EQ(Text(v, 18, 1), L"9999");  // unknown: its number either way
    // Row 26 of column 3 is ask entry 19, a broker. Clicking there switches the whole panel back,
    // as the check on the bid side shows, so the mode belongs to the panel and not to a column.
    ClickCell(v, 26, 3);
    EXPECT_TRUE(v.IsShowName());
    EXPECT_EQ(Text(v, 17, 0), name0);
}

TEST_F(SmallPanelData, LayoutElementRoundTrip)
{
    // A merchandise whose code needs escaping.
    CMarket* market = center->GetMerchManager()->FindMarket(2002);
    ASSERT_TRUE(market);
    CMerchInfo info;
    info.m_iMarketId = 2002;
    info.m_StrMerchCode = L"a\"&<b";
    info.m_StrMerchCnName = L"样本";
    info.m_dwFlag = CMerchInfo::EMFHkPanel;
    // The merchandise has to be in the market before the layout is read back. FromXml gets just
    // the code and the market id, and the test expects to find this same object through them.
    CMerch* odd = center->GetMerchManager()->AddMerch(*market, info);
    ASSERT_TRUE(odd);
    CTestSmLucky& v = Make(false);
    Show(v, odd);
    const CString xml = v.ToXml();
    // The head ends after the market id, so whatever further attributes the panel writes may
    // change without breaking this check. The quote, the ampersand and the less-than sign of the
    // code must each appear as an entity.
    const CString head = L"<IoView IoViewType=\"IoViewSmLucky\" MerchCode=\"a&quot;&amp;&lt;b\" MakretId=\"2002\" ";
    EXPECT_EQ(xml.Left(head.GetLength()), head) << U8(xml);
    EXPECT_EQ(xml.Right(10), CString(L"</IoView>\n"));
    TiXmlDocument doc;
    doc.Parse(U8(xml).c_str());
    ASSERT_TRUE(doc.RootElement()) << U8(xml);
    CTestSmLucky& w = Make(false);
    ASSERT_TRUE(w.FromXml(doc.RootElement()));
    EXPECT_EQ(w.GetMerchXml(), odd);

    // Refused: another element, another view type, no view type. The merchandise stays.
    for (const char* bad : {"<IoViewX IoViewType=\"IoViewSmLucky\" MerchCode=\"00700\" MakretId=\"2002\"/>",
                            "<IoView IoViewType=\"IoViewSingleReportEx\" MerchCode=\"00700\" MakretId=\"2002\"/>",
                            "<IoView MerchCode=\"00700\" MakretId=\"2002\"/>"}) {
        // The document owns its elements, so it has to outlive the call that reads the root. Each
        // text differs from a valid one in a single point and names 00700, so an accepted element
        // would show up as a changed merchandise.
        TiXmlDocument d;
        d.Parse(bad);
        ASSERT_TRUE(d.RootElement());
        EXPECT_FALSE(w.FromXml(d.RootElement())) << bad;
        EXPECT_EQ(w.GetMerchXml(), odd);
    }
    EXPECT_FALSE(w.FromXml(nullptr));
    // Empty code and market: taken, and nothing to show.
    TiXmlDocument empty;
    empty.Parse("<IoView IoViewType=\"IoViewSmLucky\" MerchCode=\"\" MakretId=\"\"/>");
    // The return value tells whether the element was accepted, not whether a merchandise was
    // found: it is true here although the panel keeps the one it had.
    EXPECT_TRUE(w.FromXml(empty.RootElement()));
    EXPECT_EQ(w.GetMerchXml(), odd);
    EXPECT_TRUE(w.GetDefaultXML().IsEmpty());

    // Without a merchandise both are written empty.
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr));
    CIoViewSmLucky none;  // no center manager: the default merchandise is not found
    ASSERT_TRUE(none.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), &parent, 1));
    pt::Pump();
    EXPECT_EQ(none.GetMerchXml(), nullptr);
    const CString emptyHead = L"<IoView IoViewType=\"IoViewSmLucky\" MerchCode=\"\" MakretId=\"\" ";
    EXPECT_EQ(none.ToXml().Left(emptyHead.GetLength()), emptyHead);
    // The child window goes before its parent, while both objects are still alive.
    none.DestroyWindow();
    parent.DestroyWindow();
}

TEST_F(SmallPanelData, PicturesInBothSkins)
{
    CMerch* stock = Find(2002, L"00700");
    CMerch* warrant = Find(2003, L"13502");
    for (int skin : {ESTBlack, ESTWhite}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        const std::string suffix = skin == ESTWhite ? "_white.png" : "_black.png";
        // A new panel for each skin, created after the switch, so its cells take their colours
        // from the skin being pictured.
        CTestSmLucky& v = Make(true, 470, 660);
        Show(v, stock);
        Settle();
        EndFlashes(v);
        ASSERT_TRUE(pt::RenderToPng(v.GetParent()->m_hWnd, pt::OutputPath("small_panel_stock" + suffix)));
        EXPECT_TRUE(picture::GridTextsDrawn(v.GetGrid())) << "the stock's figures and brokers";
        // A followed broker in its colour.
        const std::vector<int> known = BrokersOf(stock);
        ASSERT_FALSE(known.empty());
        CBrokerInfo info;
        ASSERT_TRUE(center->GetBrokerByNo(known[0], info));
        T_FavBroker item;
        item.m_pMerch = stock;
        // The store identifies a followed broker by merchandise and name, not by number. A name
        // that differs from the one in the broker table would leave the cell uncoloured.
        item.m_StrBroker = info.m_StrName;
        item.m_clrBroker = CIoViewSmLucky::kFollowColor;
        CFavBrokerStore::Instance()->AddBroker(item);
        EndFlashes(v);
        ASSERT_TRUE(pt::RenderToPng(v.GetParent()->m_hWnd, pt::OutputPath("small_panel_followed" + suffix)));
        {
            // The followed broker's cell in the follow colour, its name readable on it.
            const pt::Capture cap = pt::CaptureWindow(v.GetGrid().GetSafeHwnd());
            const CRect rcFollowed = picture::ColourBounds(cap, CRect(0, 0, cap.width, cap.height), CIoViewSmLucky::kFollowColor, 4);
            ASSERT_FALSE(rcFollowed.IsRectEmpty());
            // A width above 40 means the fill of a cell was found and not a few stray pixels of
            // that colour.
            EXPECT_GT(rcFollowed.Width(), 40);
            EXPECT_TRUE(picture::HasInk(cap, rcFollowed, CIoViewSmLucky::kFollowColor));
        }
        // The store is a singleton that outlives the panel. Without this the broker would already
        // be followed when the stock is pictured in the next skin.
        CFavBrokerStore::Instance()->Clear();
        Show(v, warrant);
        Settle();
        // The first round can bring the warrant's link, on which the panel asks for the
        // underlying's price. The second round delivers that answer, so the underlying's rows are
        // filled in the picture.
        Settle();
        EndFlashes(v);
        ASSERT_TRUE(pt::RenderToPng(v.GetParent()->m_hWnd, pt::OutputPath("small_panel_warrant" + suffix)));
        EXPECT_TRUE(picture::GridTextsDrawn(v.GetGrid())) << "the warrant's figures";
    }
    // The skin is shared by the whole process, so it is set back for tests that run afterwards.
    CSkinManager::Ins()->ChangeSkinType(ESTBlack, CString(), false);
}

// ---- following brokers, with the main frame ----------------------------------------------------------

class SmallPanelFollow : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = apptest::MakeTestHome("smallfollow");
        // The roots move to the test's own directory before the application opens, so what the
        // session reads and writes under them stays there. The resource path is passed through
        // unchanged.
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"followuser", center, frame, hFrame, page, host));
        CFavBrokerStore::Instance()->Clear();
        stock = center->GetMerchManager()->FindMerch(L"00700", 2002);
        ASSERT_TRUE(stock);
        for (auto& p : panels) {
            p.view.live = true;
            ASSERT_TRUE(p.parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 10, 10, 400, 660, nullptr,
                                          nullptr));
            // The centre manager is in place before the window is created, because the deferred
            // start looks up the default merchandise through it.
            p.view.SetCenterManager(center);
            ASSERT_TRUE(p.view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 660), &p.parent, 1));
        }
        pt::Pump();
        for (auto& p : panels)
            p.view.OnVDataMerchChanged(2002, L"00700", stock);
        // One answer can lead to another request, so waiting and delivering are repeated for
        // several rounds instead of once.
        for (int i = 0; i < 5; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
        }
    }
    // GoogleTest runs this even when an ASSERT in SetUp failed, so each window is checked before
    // it is destroyed. The panels are closed and detached from the centre manager before the
    // session ends, and the directory is removed last, when nothing uses it any more.
    void TearDown() override
    {
        for (auto& p : panels) {
            if (p.view.m_hWnd)
                p.view.DestroyWindow();
            if (p.parent.m_hWnd)
                p.parent.DestroyWindow();
            p.view.SetCenterManager(nullptr);
        }
        CFavBrokerStore::Instance()->Clear();
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
    }
    // The first broker cell of the bid queue, its number and name.
    bool FirstBroker(int& r, int& c, CString& name)
    {
        // Walks the bid queue in the order it is filled: i = 12 is row 19 of column 1. Values of 0
        // or below are empty cells and markers, and a broker without a known name is passed over
        // because following works by name. When nothing is found, r and c are left at the last
        // cell tried.
        CGridCtrlSys& g = panels[0].view.GetGrid();
        for (int i = 0; i < 20; ++i) {
            r = 17 + i % 10, c = i / 10;
            CBrokerInfo info;
            if (g.GetItemData(r, c) > 0 && center->GetBrokerByNo(int(g.GetItemData(r, c)), info)) {
                name = info.m_StrName;
                return true;
            }
        }
        return false;
    }
    // The cells of both panels that show the broker, with their own background.
    std::vector<COLORREF> Backs(const CString& name)
    {
        // Cells are matched by their text, so this finds brokers only in a panel that shows names.
        // After a switch to numbers that panel contributes nothing. A broker queued several times
        // gives one entry per cell.
        std::vector<COLORREF> out;
        for (auto& p : panels)
            for (int r = 17; r < 27; ++r)
                for (int c = 0; c < 4; ++c)
                    if (CString(p.view.GetGrid().GetItemText(r, c)) == name)
                        out.push_back(dynamic_cast<CGridCellSys*>(p.view.GetGrid().GetCell(r, c))->GetBackClr());
        return out;
    }
    // The result refers to the panel's own list, and the next call for the same panel clears that
    // list. The tests therefore keep each result inside its own block. The static empty list gives
    // the failure case something that outlives the call.
    const std::vector<T_MenuItem>& RightClick(CTestSmLucky& v, int r, int c)
    {
        v.menus.clear();
        ClickCell(v, r, c, 1);
        EXPECT_EQ(v.menus.size(), 1u);
        static const std::vector<T_MenuItem> none;
        return v.menus.empty() ? none : v.menus.back();
    }

    // Members are destroyed in reverse order, so the panels at the end go before the application
    // object. Within T_Panel the view likewise goes before its parent.
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    CMainFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    std::filesystem::path home;
    CMerch* stock = nullptr;
    struct T_Panel {
        CWnd parent;
        CTestSmLucky view;
    } panels[2];
};

TEST_F(SmallPanelFollow, FollowingInOnePanelRecoloursEveryPanel)
{
    int r = 0, c = 0;
    CString name;
    ASSERT_TRUE(FirstBroker(r, c, name));
    CTestSmLucky& a = panels[0].view;
    ASSERT_FALSE(Backs(name).empty());
    // CLR_DEFAULT means the cell has no background of its own, which is how a broker that is not
    // followed looks.
    for (COLORREF b : Backs(name))
        EXPECT_EQ(b, CLR_DEFAULT);

    // The menu on a broker that is not followed; names shown, so 63046 is ticked.
    {
        const auto& items = RightClick(a, r, c);
        // The right click leaves the broker's name in the main frame, and the follow command picks
        // it up there. The command must therefore come after a right click on the wanted cell.
        EXPECT_EQ(frame->GetCurBrokerCode(), name);
        const T_MenuItem* follow = CTestSmLucky::FindId(items, 41002);
        ASSERT_TRUE(follow);
        EXPECT_EQ(follow->text, L"关注经纪/关注[" + name + L"]");
        const T_MenuItem* colour = CTestSmLucky::FindId(items, 41003);
        ASSERT_TRUE(colour);
        EXPECT_EQ(colour->text, CString(L"关注经纪/颜色"));
        const T_MenuItem* names = CTestSmLucky::FindId(items, 63046);
        ASSERT_TRUE(names);
        EXPECT_EQ(names->text, CString(L"显示经纪名称(&K)"));
        EXPECT_TRUE(names->checked);
        for (UINT id : {35146u, 35149u, 35148u, 34016u, 46075u, 46012u, 46013u, 46014u, 46019u, 46020u})
            EXPECT_TRUE(CTestSmLucky::FindId(items, id)) << id;
        EXPECT_TRUE(a.IsActive());
    }
    a.SendMessage(WM_COMMAND, CIoViewSmLucky::kCmdFollow);
    EXPECT_EQ(CFavBrokerStore::Instance()->GetBrokers(stock)[name], CIoViewSmLucky::kFollowColor);
    const auto followed = Backs(name);
    // Both panels show the same queues, so each one contributes at least the clicked broker's
    // cell.
    EXPECT_GE(followed.size(), 2u);  // in both panels
    for (COLORREF b : followed)
        EXPECT_EQ(b, CIoViewSmLucky::kFollowColor);

    // The other panel offers to stop following it, and does so for both.
    CTestSmLucky& b = panels[1].view;
    {
        // The same row and column name the same broker here, since both panels lay out one shared
        // queue.
        const auto& items = RightClick(b, r, c);
        const T_MenuItem* follow = CTestSmLucky::FindId(items, 41002);
        ASSERT_TRUE(follow);
        EXPECT_EQ(follow->text, L"关注经纪/取消关注[" + name + L"]");
    }
    // One command serves both directions: it follows a broker that is not in the store and drops
    // one that is.
    b.SendMessage(WM_COMMAND, CIoViewSmLucky::kCmdFollow);
    EXPECT_TRUE(CFavBrokerStore::Instance()->GetBrokers(stock).empty());
    for (COLORREF bk : Backs(name))
        EXPECT_EQ(bk, CLR_DEFAULT);

    // Off the brokers: "关注[_]", and the command then finds no broker.
    {
        const auto& items = RightClick(a, 5, 1);
        // Row 5 lies above the broker rows. The click has to empty the name left by the previous
        // right click, or the command below would follow that broker again.
        EXPECT_TRUE(frame->GetCurBrokerCode().IsEmpty());
        const T_MenuItem* follow = CTestSmLucky::FindId(items, 41002);
        ASSERT_TRUE(follow);
        EXPECT_EQ(follow->text, CString(L"关注经纪/关注[_]"));
    }
    a.SendMessage(WM_COMMAND, CIoViewSmLucky::kCmdFollow);
    EXPECT_TRUE(CFavBrokerStore::Instance()->GetBrokers(stock).empty());

    // After one switch to numbers the item has no tick.
    a.ToggleDisplayMode();
    {
        const auto& items = RightClick(a, 5, 1);
        const T_MenuItem* names = CTestSmLucky::FindId(items, 63046);
        ASSERT_TRUE(names);
        EXPECT_FALSE(names->checked);
    }
}

// The extended panel beside the two compact ones: a broker followed in a compact panel takes
// the colour in the extended one's queues, and the extended panel's own command stops
// following it everywhere.
TEST_F(SmallPanelFollow, CompactAndExtendedPanelsFollowTogether)
{
    int r = 0, c = 0;
    CString name;
    ASSERT_TRUE(FirstBroker(r, c, name));
    // The number is compared instead of the text, so the search in the extended panel does not
    // depend on how that panel displays its brokers.
    const LPARAM number = panels[0].view.GetGrid().GetItemData(r, c);
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 420, 10, 1100, 640, nullptr, nullptr));
    // The menu is built but not tracked.
    struct CQuietPanel : CIoViewSingleReportEx {
        // A tracked popup menu runs its own message loop until someone closes it, which would hold
        // up the test.
        void TrackContextMenu(CNewMenu&, CPoint, CWnd*) override {}
    } ex;
    ex.SetCenterManager(center);
    ASSERT_TRUE(ex.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1100, 640), &parent, 2));
    pt::Pump();
    ex.OnVDataMerchChanged(2002, L"00700", stock);
    for (int i = 0; i < 5; ++i) {
        center->WaitWorkerIdle(60000);
        pt::Pump();
    }
    // The extended panel's cells of that broker (queue rows 6-15, columns 5-12).
    auto exBacks = [&] {
        std::vector<COLORREF> out;
        for (int rr = 6; rr <= 15; ++rr)
            for (int cc = 5; cc <= 12; ++cc)
                if (ex.GetGrid().GetItemData(rr, cc) == number)
                    if (auto* cell = dynamic_cast<CGridCellSys*>(ex.GetGrid().GetCell(rr, cc)))
                        out.push_back(cell->GetBackClr());
        return out;
    };
    ASSERT_FALSE(exBacks().empty()) << "the extended panel lists the broker";
    for (COLORREF b : exBacks())
        EXPECT_EQ(b, CLR_DEFAULT);

    RightClick(panels[0].view, r, c);
    panels[0].view.SendMessage(WM_COMMAND, CIoViewSmLucky::kCmdFollow);
    for (COLORREF b : exBacks())
        EXPECT_EQ(b, CIoViewSingleReportEx::kFavBrokerColor);
    // exBacks is compared with the extended panel's constant although the compact panel did the
    // following. The two must stay equal for that, and a difference stops the build.
    static_assert(CIoViewSingleReportEx::kFavBrokerColor == CIoViewSmLucky::kFollowColor);

    // The extended panel's menu on that broker, then its follow command: nobody follows it.
    CRect rc;
    // Both loop conditions test the rectangle, so the search ends at the first cell that holds the
    // broker.
    for (int rr = 6; rr <= 15 && rc.IsRectEmpty(); ++rr)
        for (int cc = 5; cc <= 12 && rc.IsRectEmpty(); ++cc)
            if (ex.GetGrid().GetItemData(rr, cc) == number)
                ex.GetGrid().GetCellRect(rr, cc, &rc);
    ASSERT_FALSE(rc.IsRectEmpty());
    // The compact panel's right click left this same name in the frame. Emptying it first makes
    // the check below prove that the extended panel set it.
    frame->SetCurBrokerCode(L"");
    MSG msg = {};
    msg.hwnd = ex.GetGrid().GetSafeHwnd();
    msg.message = WM_RBUTTONUP;
    msg.lParam = MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y);
    // The message is handed over directly instead of going through the queue, with the position in
    // the grid's client coordinates. A true result means the panel has dealt with the click
    // itself.
    EXPECT_TRUE(ex.PreTranslateMessage(&msg));
    EXPECT_EQ(frame->GetCurBrokerCode(), name);
    ex.SendMessage(WM_COMMAND, CIoViewSingleReportEx::kCmdFollowBroker);
    EXPECT_TRUE(CFavBrokerStore::Instance()->GetBrokers(stock).empty());
    for (COLORREF b : exBacks())
        EXPECT_EQ(b, CLR_DEFAULT);
    for (COLORREF b : Backs(name))
        EXPECT_EQ(b, CLR_DEFAULT);

    ex.DestroyWindow();
    parent.DestroyWindow();
    pt::Pump();
    // The panel is detached after its window is gone and pending messages are delivered, and
    // before the fixture ends the session.
    ex.SetCenterManager(nullptr);
}

TEST_F(SmallPanelFollow, TheColourDialogRecoloursTheOpenPanels)
{
    int r = 0, c = 0;
    CString name;
    ASSERT_TRUE(FirstBroker(r, c, name));
    // The broker is followed first so that the dialog has an entry to recolour; row 1, clicked
    // below, is that entry.
    RightClick(panels[0].view, r, c);
    panels[0].view.SendMessage(WM_COMMAND, CIoViewSmLucky::kCmdFollow);
    ASSERT_FALSE(CFavBrokerStore::Instance()->GetBrokers(stock).empty());
    // Takes the place of the system colour dialog: it fills in the chosen colour and reports
    // acceptance, so no window waits for a user.
    auto oldColour = platform::ui::SetCommonDialogHook([](int, void* data) {
        static_cast<CHOOSECOLORW*>(data)->rgbResult = RGB(255, 0, 0);
        return true;
    });
    std::vector<COLORREF> during;
    // Runs while the dialog is open. A dialog of another type leaves during empty, which the size
    // check at the end reports.
    auto oldModal = platform::ui::SetModalHook([&](HWND h) {
        pt::Pump();
        auto* dlg = dynamic_cast<CDlgFavBroker*>(CWnd::FromHandlePermanent(h));
        if (dlg) {
            CRect rc;
            EXPECT_TRUE(dlg->GetGrid().GetCellRect(1, CDlgFavBroker::kColColor, &rc));
            pt::Click(dlg->GetGrid().m_hWnd, rc.CenterPoint().x, rc.CenterPoint().y);
            pt::Pump();
            during = Backs(name);  // while the dialog is still open
        }
        ::EndDialog(h, IDCANCEL);
        return false;
    });
    // Sent to the second panel although the first one did the following, so the dialog has to work
    // from the shared store. The call returns once the dialog has closed, so the hooks may be put
    // back right after it.
    panels[1].view.SendMessage(WM_COMMAND, CIoViewSmLucky::kCmdFavDialog);
    // The hook refers to locals of this test, so it must be replaced before they go out of scope.
    platform::ui::SetModalHook(std::move(oldModal));
    platform::ui::SetCommonDialogHook(std::move(oldColour));
    ASSERT_GE(during.size(), 2u);
    for (COLORREF b : during)
        EXPECT_EQ(b, RGB(255, 0, 0));
}

} // namespace
