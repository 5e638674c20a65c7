// The broker in/out view over the embedded market on a manual clock: the rows of its three
// column groups and the day totals by group type, the requests (once per merchandise, again
// every 15 s), the layout element, the window's rectangles, F1 once per key message and view,
// the right button inside a dialog, the search box opening the keyboard spirit; pictures in
// both skins.
#include "ioview/hk/IoViewBrokerIO.h"

#include "ioview/panels/small_panel_support.h"
#include "../../picture_checks.h"

#include "commonlib/HotKey.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/SkinManager.h"
#include "quotemodel/UtilTool.h"
#include <tinyxml.h>

namespace pt = platform::test;
using smallpanel::U8;

namespace {

// One request as the view sent it. A field that its kind of request does not carry keeps -1 or an
// empty text, so a real 0, such as the broker request's flag, cannot be mistaken for a field that
// was never set.
struct T_BrokerIoSent {
    std::string kind;
    int breed = -1;
    int market = -1;
    int flag = -1;
    CString code;
};

// The view under test with its outward calls recorded. With live false a request is noted but
// never reaches the centre, so no answer can replace the groups that a test has put on the
// merchandise itself.
class CTestBrokerIO : public CIoViewBrokerIO {
public:
    std::vector<T_BrokerIoSent> sent;
    std::vector<CRect> spirits;
    int iZooms = 0;
    int iRowSizings = 0;
    bool live = true;

protected:
    void SendViewRequest(CMmiCommBase& Req) override
    {
        // The request type is told by dynamic_cast, and the comma operators keep each branch a
        // single statement. A type outside these two is still recorded, as "other", so an
        // unexpected request shows in the count.
        T_BrokerIoSent s;
        if (auto* p = dynamic_cast<CMmiReqBroker*>(&Req))
            s.kind = "broker", s.breed = p->m_iBreedId, s.market = p->m_iMarketId, s.flag = p->m_iFlag;
        else if (auto* q = dynamic_cast<CMmiReqBrokerInOut*>(&Req))
            s.kind = "inout", s.market = q->m_iMarketId, s.code = q->m_StrMerchCode;
        else
            s.kind = "other";
        sent.push_back(s);
        // The record is pushed first, so a request counts even when it goes no further.
        if (live)
            CIoViewBrokerIO::SendViewRequest(Req);
    }
    bool ZoomPane() override
    {
        // Only counted; the base is not called, so a test sees how often the view asked to zoom
        // and the window keeps its size.
        ++iZooms;
        return true;
    }
    void OpenKeyboardSpirit(const CRect& rc) override { spirits.push_back(rc); }
    void AutoSizeGridRows() override
    {
        // Counted and then passed on, since the grid still needs its rows sized.
        ++iRowSizings;
        CIoViewBrokerIO::AutoSizeGridRows();
    }
};

// Numbers run on from iFirstNo and all brokers share the same two counts, so the totals can be
// worked out by hand: Group(2, 30, 200) gives brokers 200 to 229 with a total of 30 bought and 60
// sold.
T_BrokerIOItem Group(int iType, int iCount, int iFirstNo = 100, float fBuy = 1, float fSell = 2)
{
    T_BrokerIOItem g;
    g.m_iType = iType;
    for (int i = 0; i < iCount; ++i) {
        T_BrokerIO b;
        b.m_iBrokerId = iFirstNo + i;
        b.m_fBuy = fBuy;
        b.m_fSell = fSell;
        g.m_aBrokerIO.Add(b);
    }
    return g;
}

// The caller chooses the time because it is what makes two presses of the same key in the same
// window different messages.
MSG BrokerIoKey(HWND hwnd, UINT vk, DWORD time)
{
    MSG m{};
    m.hwnd = hwnd;
    m.message = WM_KEYDOWN;
    m.wParam = vk;
    m.lParam = 1;
    m.time = time;
    return m;
}

class BrokerIoView : public ::testing::Test {
protected:
    void SetUp() override
    {
        center = CreateCenterManager(smallpanel::PanelCenterConfig("brokerio"));
        ASSERT_NE(center, nullptr);
        // The market loads on a worker, so readiness is polled for at most 200 waits. The
        // assertion after the loop turns a load that never ends into a failure of this fixture and
        // not into a hang.
        for (int i = 0; i < 200 && !center->IsMarketReady(); ++i)
            center->WaitWorkerIdle(100);
        ASSERT_TRUE(center->IsMarketReady());
        // These pointers are borrowed from the centre's merchandise manager: the fixture never
        // deletes them, and they are not to be used once TearDown has released the centre.
        tencent = center->GetMerchManager()->FindMerch(L"00700", 2002);
        hsbc = center->GetMerchManager()->FindMerch(L"00005", 2002);
        ASSERT_NE(tencent, nullptr);
        ASSERT_NE(hsbc, nullptr);
    }
    void TearDown() override
    {
        // The order matters: the child window goes before its parent, the pump then handles what
        // is still queued, the views let go of the centre, the view objects are deleted, and only
        // then is the centre released. The handle checks cover a window that was never created.
        for (auto& p : views) {
            if (p->view.m_hWnd)
                p->view.DestroyWindow();
            if (p->parent.m_hWnd)
                p->parent.DestroyWindow();
        }
        pt::Pump();
        for (auto& p : views)
            p->view.SetCenterManager(nullptr);
        views.clear();
        if (center)
            center->Release();
    }
    // Members are destroyed in reverse order, so the view goes before the parent it was created
    // in.
    struct T_Host {
        CWnd parent;
        CTestBrokerIO view;
    };
    // The hosts sit behind unique_ptr, so the reference returned here stays valid when a later
    // call makes the vector grow; several tests hold two or three views at once.
    CTestBrokerIO& Make(int cx = 600, int cy = 400, bool bLive = true)
    {
        views.push_back(std::make_unique<T_Host>());
        T_Host& h = *views.back();
        h.view.live = bLive;
        // A popup without border or caption has a client area as large as the window, which the
        // rectangle test relies on for its exact 600 by 400.
        EXPECT_TRUE(h.parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 10, 10, cx, cy, nullptr,
                                      nullptr));
        // Set before Create, so the centre is already there while the window is being created.
        h.view.SetCenterManager(center);
        EXPECT_TRUE(h.view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), &h.parent, 1));
        pt::Pump();
        return h.view;
    }
    // Several rounds, because handling an answer in the pump may hand the worker something new;
    // one wait followed by one pump could stop halfway.
    void Settle()
    {
        for (int i = 0; i < 5; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
        }
    }
    // Calls the notification directly, so the view has reacted when this returns and no pumping is
    // needed.
    void Show(CIoViewBrokerIO& v, CMerch* m) { v.OnVDataMerchChanged(m->GetMarketId(), m->GetCode(), m); }
    // The merchandise holds these groups, as an answer would leave them, and the view hears of it.
    void Answer(CIoViewBrokerIO& v, CMerch* m, std::initializer_list<T_BrokerIOItem> groups)
    {
        m->m_aBrokerIOItems.RemoveAll();
        for (const T_BrokerIOItem& g : groups)
            m->m_aBrokerIOItems.Add(g);
        v.OnVDataBrokerInOutUpdate(m);
    }
    static CString Text(CIoViewBrokerIO& v, int r, int c)
    {
        CGridCellBase* cell = v.GetGrid().GetCell(r, c);
        if (!cell)
            return L"<none>";
        if (auto* sym = dynamic_cast<CGridCellSymbol*>(cell))
            return sym->GetShowText();
        return cell->GetText();
    }

    CAbsCenterManager* center = nullptr;
    CMerch* tencent = nullptr;
    CMerch* hsbc = nullptr;
    std::vector<std::unique_ptr<T_Host>> views;
};

// ---- rows and totals ---------------------------------------------------------------------------------

TEST_F(BrokerIoView, GroupsFillTheirColumnsAndTotalsGoByType)
{
    CTestBrokerIO& v = Make(600, 400, false);
    Show(v, tencent);
    // The totals are indexed by type less one, each as bought and sold, while the columns go by
    // the position of the group in the list. The two orders differ on purpose in the second case.
    struct Case {
        const char* name;
        std::vector<T_BrokerIOItem> groups;
        int rows;
        // (row, column) -> text; "" for an empty cell
        std::vector<std::tuple<int, int, std::string>> cells;
        float totals[3][2];
    };
    // In the second case type 2 stands first and takes columns 0 to 2, yet its totals, 3 x 5 = 15
    // and 3 x 1 = 3, are expected under type 2. In the third the only known type among the first
    // three positions is the third group, so it fills columns 6 to 8. The fourth group, with five
    // brokers, still sets the row count to 5 though its type 2 totals stay 0.
    const Case cases[] = {
        {"groups of 12, 30 and 7 give 30 rows; short groups leave their lower rows empty",
         {Group(1, 12, 100), Group(2, 30, 200), Group(3, 7, 300)},
         30,
         {{12, 1, "1"}, {13, 0, ""}, {13, 1, ""}, {30, 4, "1"}, {30, 5, "2"}, {7, 7, "1"}, {8, 6, ""}, {30, 8, ""}},
         {{12, 24}, {30, 60}, {7, 14}}},
        {"types listed 2, 1, 3: type 2 in the first columns, totals by type",
         {Group(2, 3, 200, 5, 1), Group(1, 2, 100, 4, 3), Group(3, 1, 300, 1, 1)},
         3,
         {{1, 1, "5"}, {1, 2, "1"}, {1, 4, "4"}, {3, 1, "5"}, {3, 4, ""}},
         {{8, 6}, {15, 3}, {1, 1}}},
        {"unknown types and a fourth position show and count nothing",
         {Group(0, 4, 100), Group(7, 2, 200), Group(1, 1, 300, 9, 9), Group(2, 5, 400)},
         5,
         {{1, 0, ""}, {1, 3, ""}, {1, 6, "  300"}, {1, 7, "9"}, {2, 6, ""}},
         {{9, 9}, {0, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The groups are replaced by hand here because Answer takes an initializer list and the
        // table holds vectors.
        tencent->m_aBrokerIOItems.RemoveAll();
        for (const T_BrokerIOItem& g : c.groups)
            tencent->m_aBrokerIOItems.Add(g);
        v.OnVDataBrokerInOutUpdate(tencent);
        EXPECT_EQ(v.GetDataRows(), c.rows);
        // The extra row is the fixed header, so data rows start at grid row 1.
        EXPECT_EQ(v.GetGrid().GetRowCount(), c.rows + 1);
        for (const auto& [r, col, text] : c.cells) {
            // Names are "  number" followed by the broker's name (unknown here: none).
            EXPECT_EQ(U8(Text(v, r, col)).substr(0, text.size()), text) << r << "," << col;
            // An empty expectation passes the prefix check above whatever the cell holds, as
            // substr(0, 0) is always empty; only this exact comparison proves that the cell is
            // blank.
            if (text.empty()) {
                EXPECT_EQ(U8(Text(v, r, col)), "") << r << "," << col;
            }
        }
        for (int t = 1; t <= 3; ++t) {
            EXPECT_FLOAT_EQ(v.GetDayTotal(t).m_fBuy, c.totals[t - 1][0]) << "type " << t;
            EXPECT_FLOAT_EQ(v.GetDayTotal(t).m_fSell, c.totals[t - 1][1]) << "type " << t;
        }
    }
    // Totals are cut to whole counts.
    EXPECT_EQ(U8(CIoViewBrokerIO::DayTotalText(12.7f)), "12");
    EXPECT_EQ(U8(CIoViewBrokerIO::DayTotalText(0)), "0");
}

TEST_F(BrokerIoView, CountCellsAndBrokerNames)
{
    // A live view, as this test needs the market's real answers and the broker names that come
    // with them.
    CTestBrokerIO& v = Make();
    Show(v, tencent);
    Settle();  // the broker list and the day's counts of the embedded market
    // Both checks guard the reads of element 0 below.
    ASSERT_GE(tencent->m_aBrokerIOItems.GetSize(), 1);
    ASSERT_GT(v.GetDataRows(), 0);
    // A reference into the merchandise's own array: a new answer would replace the groups, so
    // nothing may be pumped between here and its last use.
    const T_BrokerIO& first = tencent->m_aBrokerIOItems[0].m_aBrokerIO[0];
    CBrokerInfo info;
    ASSERT_TRUE(center->GetBrokerByNo(first.m_iBrokerId, info));
    CString expected;
    // The name follows the number without a space between them; the two spaces in front are the
    // left margin of the cell.
    expected.Format(L"  %d%s", first.m_iBrokerId, CUtilTool::GetBrokerName(info).GetString());
    EXPECT_EQ(U8(Text(v, 1, 0)), U8(expected));
    auto* buy = dynamic_cast<CGridCellSymbolColor*>(v.GetGrid().GetCell(1, 1));
    ASSERT_NE(buy, nullptr) << "counts are symbol cells of their own colours";
    EXPECT_EQ(U8(buy->GetShowText()), U8(Float2String(first.m_fBuy, 0, false, false, false)));
    EXPECT_EQ(buy->GetSymbolMark(), 0) << "the new count is its own reference: kept colour";
    EXPECT_EQ(buy->GetFormat(), UINT(0x825));
    auto* name = dynamic_cast<CGridCellSys*>(v.GetGrid().GetCell(1, 0));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetFormat(), UINT(0x824));
    EXPECT_EQ(name->GetDefaultTextColorIndex(), ESCText);
}

TEST_F(BrokerIoView, RowsAreSizedOnlyWhenTheirCountChanges)
{
    CTestBrokerIO& v = Make(600, 400, false);
    Show(v, tencent);
    // Taken after Show, since creating the view and showing a merchandise may already have sized
    // the rows.
    const int before = v.iRowSizings;
    Answer(v, tencent, {Group(1, 5)});
    EXPECT_EQ(v.iRowSizings, before + 1);
    // Brokers 500 to 504 take the place of 100 to 104, so every name changes while the count stays
    // at five: content alone must not size the rows again.
    Answer(v, tencent, {Group(1, 5, 500)});
    EXPECT_EQ(v.iRowSizings, before + 1) << "same row count";
    Answer(v, tencent, {Group(1, 8)});
    EXPECT_EQ(v.iRowSizings, before + 2) << "more rows";
}

TEST_F(BrokerIoView, UpdatesOfAnotherMerchandiseOrWithoutGroupsChangeNothing)
{
    CTestBrokerIO& v = Make(600, 400, false);
    Show(v, tencent);
    Answer(v, tencent, {Group(1, 4, 100, 3, 3)});
    ASSERT_EQ(v.GetDataRows(), 4);
    // Nine rows for a merchandise that is not shown, then an empty list for the one that is.
    // Either would change the row count of 4 or the total of 4 x 3 = 12 if the view took it.
    Answer(v, hsbc, {Group(1, 9)});
    Answer(v, tencent, {});
    EXPECT_EQ(v.GetDataRows(), 4);
    EXPECT_FLOAT_EQ(v.GetDayTotal(1).m_fBuy, 12);
    // A new merchandise keeps the old rows until its counts arrive.
    Show(v, hsbc);
    EXPECT_EQ(v.GetDataRows(), 4);
    // The tip of the search box does not wait for the counts: it names the new merchandise while
    // the old rows are still there.
    EXPECT_EQ(U8(v.GetSearchEdit().GetTipText()), U8(CUtilTool::GetMerchNameUseLanguage(hsbc, 0)));
}

// ---- requests -----------------------------------------------------------------------------------------

TEST_F(BrokerIoView, RequestsOncePerMerchandiseAndEveryFifteenSeconds)
{
    CTestBrokerIO& v = Make(600, 400, false);
    EXPECT_TRUE(v.sent.empty()) << "no merchandise, nothing asked";
    Show(v, tencent);
    // Asking always means this pair, the broker list first and then the counts, which is why the
    // other tests also compare with 2.
    ASSERT_EQ(v.sent.size(), 2u);
    EXPECT_EQ(v.sent[0].kind, "broker");
    EXPECT_EQ(v.sent[0].breed, tencent->m_Market.m_Breed.m_iBreedId);
    EXPECT_EQ(v.sent[0].market, 2002);
    EXPECT_EQ(v.sent[0].flag, 0);
    EXPECT_EQ(v.sent[1].kind, "inout");
    EXPECT_EQ(v.sent[1].market, 2002);
    EXPECT_EQ(U8(v.sent[1].code), "00700");
    Show(v, tencent);
    v.OnVDataMerchChanged(0, CString(), nullptr);
    EXPECT_EQ(v.sent.size(), 2u) << "the same merchandise, or none, asks nothing";
    // Asserted to exist, because a null merchandise would also send nothing and the next check
    // would then prove nothing about A shares.
    CMerch* ashare = center->GetMerchManager()->FindMerch(L"600000", 1);
    ASSERT_NE(ashare, nullptr);
    Show(v, ashare);
    EXPECT_EQ(v.sent.size(), 2u) << "an A share has no brokers: the view keeps its own";
    EXPECT_EQ(v.GetMerchXml(), tencent);

    v.sent.clear();
    // These steps stand in for the wait: the manual clock moves by one interval, the window's
    // timers are made due and the pump delivers them.
    pt::AdvanceClock(CIoViewBrokerIO::kTimerRefreshMs);
    pt::MakeTimersDue(v.m_hWnd);
    pt::Pump();
    ASSERT_EQ(v.sent.size(), 2u);
    EXPECT_EQ(v.sent[1].kind, "inout");
    v.sent.clear();
    // A forced update asks again at once, though neither the merchandise nor the clock has
    // changed.
    v.OnVDataForceUpdate();
    EXPECT_EQ(v.sent.size(), 2u);
}

// ---- the layout element ---------------------------------------------------------------------------------

TEST_F(BrokerIoView, LayoutElementRoundTripsAndRefusesOthers)
{
    CTestBrokerIO& v = Make(600, 400, false);
    Show(v, tencent);
    // A quote, an ampersand and a less-than sign would each break the attribute if ToXml wrote
    // them unescaped; the parse below and the restored name check both directions.
    v.m_StrTabName = L"a\"&<b";
    v.m_StrTabTradName = L"券商進出";
    const CString xml = v.ToXml();
    TiXmlDocument doc;
    doc.Parse(U8(xml).c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(doc.Error()) << U8(xml);
    TiXmlElement* e = doc.RootElement();
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->Attribute("IoViewType"), "IoViewBrokerIO");
    EXPECT_STREQ(e->Attribute("MerchCode"), "00700");
    // The attribute name is part of the layout format, written and read with this spelling, so it
    // has to stay as it is.
    EXPECT_STREQ(e->Attribute("MakretId"), "2002");

    // The element belongs to doc, which must therefore live until the second view has read it.
    CTestBrokerIO& w = Make(600, 400, false);
    ASSERT_TRUE(w.FromXml(e));
    EXPECT_EQ(w.GetMerchXml(), tencent);
    EXPECT_EQ(U8(w.m_StrTabName), "a\"&<b");
    EXPECT_EQ(U8(w.m_StrTabTradName), "券商進出");
    ASSERT_EQ(w.sent.size(), 2u) << "a restored merchandise is asked for";

    // Each refused element names 00005 while the view shows 00700, so an element taken by mistake
    // would show as a change of merchandise.
    struct Refusal {
        const char* name;
        const char* xml;
    } refusals[] = {
        {"another element", "<View IoViewType=\"IoViewBrokerIO\" MerchCode=\"00005\" MakretId=\"2002\"/>"},
        {"no type", "<IoView MerchCode=\"00005\" MakretId=\"2002\"/>"},
        {"another type", "<IoView IoViewType=\"IoViewBigLucky\" MerchCode=\"00005\" MakretId=\"2002\"/>"},
    };
    for (const Refusal& r : refusals) {
        TiXmlDocument d;
        d.Parse(r.xml);
        EXPECT_FALSE(w.FromXml(d.RootElement())) << r.name;
        EXPECT_EQ(w.GetMerchXml(), tencent) << r.name;
    }
    EXPECT_FALSE(w.FromXml(nullptr));

    // An unknown code: no merchandise, nothing asked.
    CTestBrokerIO& u = Make(600, 400, false);
    TiXmlDocument d;
    d.Parse("<IoView IoViewType=\"IoViewBrokerIO\" MerchCode=\"99999\" MakretId=\"2002\"/>");
    // The result speaks for the element, not for its merchandise: the type is right, so it is
    // accepted even though the code leads nowhere.
    EXPECT_TRUE(u.FromXml(d.RootElement()));
    EXPECT_EQ(u.GetMerchXml(), nullptr);
    EXPECT_TRUE(u.sent.empty());

    EXPECT_EQ(U8(u.GetDefaultXML()), "<IoView IoViewType=\"IoViewBrokerIO\" MerchCode=\"\" MakretId=\"-1\">\n</IoView>\n");
}

// ---- the window ---------------------------------------------------------------------------------------------

TEST_F(BrokerIoView, RectanglesOfA600By400ClientAndTheHeader)
{
    CTestBrokerIO& v = Make(600, 400, false);
    CRect rc;
    v.GetClientRect(&rc);
    // All numbers below are derived from this size, so the test stops here if the client area
    // differs.
    ASSERT_EQ(rc, CRect(0, 0, 600, 400));
    // The search box is 200 wide and centred: (600 - 200) / 2 = 200. The scroll bar takes 12 on
    // the right, which leaves 588 for title and grid, and the totals take the lowest 35 over the
    // full width.
    EXPECT_EQ(v.GetSearchRect(), CRect(200, 15, 400, 41));
    EXPECT_EQ(v.GetTitleRect(), CRect(0, 56, 588, 121));
    EXPECT_EQ(v.GetGridRect(), CRect(0, 121, 588, 365));
    CRect bar;
    v.GetVertBar().GetWindowRect(&bar);
    // GetWindowRect answers in screen coordinates, while the view's own rectangles are in its
    // client area.
    v.ScreenToClient(&bar);
    EXPECT_EQ(bar, CRect(588, 121, 600, 365));
    EXPECT_EQ(v.GetTotalRect(), CRect(0, 365, 600, 400));
    CRect edit;
    v.GetSearchEdit().GetWindowRect(&edit);
    v.ScreenToClient(&edit);
    EXPECT_EQ(edit, CRect(200, 15, 400, 41));

    CGridCtrlSys& g = v.GetGrid();
    ASSERT_EQ(g.GetColumnCount(), 9);
    ASSERT_EQ(g.GetFixedRowCount(), 1);
    const char* texts[3] = {"  劵商名称", "买进", "卖出"};
    // Nine columns are three groups of name, bought and sold, so c % 3 gives the role. The widths
    // add up to 3 x (140 + 70 + 70) = 840, more than the 588 of the grid.
    for (int c = 0; c < 9; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(g.GetColumnWidth(c), c % 3 == 0 ? 140 : 70);
        auto* cell = dynamic_cast<CGridCellSys*>(g.GetCell(0, c));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(U8(cell->GetText()), texts[c % 3]);
        EXPECT_EQ(cell->GetFormat(), UINT(c % 3 == 0 ? 0x24 : 0x25));
        EXPECT_NE(cell->GetCellRectDrawFlag() & 0x80, 0u);
    }
    EXPECT_NE(v.GetTitleImage(), nullptr) << "the skin's title picture";
}

// ---- keys, mouse and the keyboard spirit ------------------------------------------------------------------

// F1 zooms once per key message and view: the same message reaching the view twice zooms
// once, every new press zooms again (no toggle shared by the views); Home and End are taken.
TEST_F(BrokerIoView, F1ZoomsOnEveryPressOncePerMessage)
{
    CTestBrokerIO& v = Make(600, 400, false);
    CTestBrokerIO& w = Make(600, 400, false);
    // Three times stand for three presses, each delivered twice: 3 zooms are expected, not 6.
    // Writing through AfxGetCurrentMessage sets the message that MFC reports as the current one
    // for this thread.
    for (DWORD t : {100u, 140u, 180u}) {
        *AfxGetCurrentMessage() = BrokerIoKey(v.m_hWnd, VK_F1, t);
        EXPECT_TRUE(v.TestKeyDown(VK_F1, 1, 0));
        EXPECT_TRUE(v.TestKeyDown(VK_F1, 1, 0)) << "the same message by a second road";
    }
    EXPECT_EQ(v.iZooms, 3);
    *AfxGetCurrentMessage() = BrokerIoKey(w.m_hWnd, VK_F1, 180);
    // The time equals that of the other view's last press, so only the window differs; a memory of
    // the last press shared by the views would swallow this one.
    EXPECT_TRUE(w.TestKeyDown(VK_F1, 1, 0));
    EXPECT_EQ(w.iZooms, 1) << "another view's first press zooms";
    *AfxGetCurrentMessage() = MSG{};
    EXPECT_TRUE(v.TestKeyDown(VK_HOME, 1, 0));
    EXPECT_TRUE(v.TestKeyDown(VK_END, 1, 0));
    EXPECT_FALSE(v.TestKeyDown(VK_F2, 1, 0));
    v.ShowWindow(SW_HIDE);
    EXPECT_FALSE(v.TestKeyDown(VK_F1, 1, 0)) << "a hidden view does not zoom";
    EXPECT_EQ(v.iZooms, 3);
}

// Only the right button passes to the view menu, and not inside a dialog.
TEST_F(BrokerIoView, RightButtonMenuOnlyOutsideADialog)
{
    CTestBrokerIO& v = Make(600, 400, false);
    MSG key = BrokerIoKey(v.m_hWnd, VK_NEXT, 10);
    EXPECT_FALSE(v.PreTranslateMessage(&key)) << "page keys do not step the merchandise";
    // From here on the right button must come back unhandled, FALSE, so that the message goes its
    // normal way.
    v.SetInDialog(TRUE);
    MSG rb{};
    rb.hwnd = v.m_hWnd;
    rb.message = WM_RBUTTONDOWN;
    EXPECT_FALSE(v.PreTranslateMessage(&rb));
    EXPECT_TRUE(v.IsInDialog());
}

TEST_F(BrokerIoView, TypingInTheSearchBoxOpensTheKeyboardSpirit)
{
    CTestBrokerIO& v = Make(600, 400, false);
    // The typed key goes to the window with the focus, so the box needs it first.
    v.GetSearchEdit().SetFocus();
    pt::TypeText(L"7");
    pt::Pump();
    CString text;
    v.GetSearchEdit().GetWindowText(text);
    EXPECT_EQ(U8(text), "") << "the box is emptied at once";
    ASSERT_EQ(v.spirits.size(), 1u);
    EXPECT_EQ(v.spirits[0], CRect(200, 15, 400, 41));
    // The icon's button message does the same.
    v.SendMessage(CIoViewBrokerIO::kMsgSearchButton, CIoViewBrokerIO::kSearchEditId, 0);
    EXPECT_EQ(v.spirits.size(), 2u);
}

TEST_F(BrokerIoView, ChosenEntryOfTheKeyboardSpirit)
{
    CTestBrokerIO& v = Make(600, 400, false);
    struct Case {
        const char* name;
        CHotKey* key;
        LRESULT result;
        CMerch* shown;
    } cases[] = {
        {"null", nullptr, 0, nullptr},
        {"unknown code", new CHotKey(EHKTMerch, L"99999", L"x", L"99999", 2002), 0, nullptr},
        {"an A share", new CHotKey(EHKTMerch, L"600000", L"x", L"600000", 1), 0, nullptr},
        {"known code", new CHotKey(EHKTMerch, L"00005", L"x", L"00005", 2002), 1, hsbc},
        {"another known code", new CHotKey(EHKTMerch, L"00700", L"x", L"00700", 2002), 1, tencent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the count below belongs to this choice alone.
        v.sent.clear();
        // SendMessage returns after the handler has run, so the answer, the merchandise and the
        // requests can be checked without pumping. 1 means that the choice was taken.
        EXPECT_EQ(v.SendMessage(CIoViewBrokerIO::kMsgHotKeyChosen, reinterpret_cast<WPARAM>(c.key), 0), c.result);
        if (c.shown) {
            EXPECT_EQ(v.GetMerchXml(), c.shown);
            EXPECT_EQ(v.sent.size(), 2u);
        } else {
            EXPECT_TRUE(v.sent.empty());
        }
    }
}

// The title picture is the skin's own and follows a change of skin.
TEST_F(BrokerIoView, TitlePictureFollowsTheSkin)
{
    // The skin manager is shared by the whole process, so the test sets its starting skin and puts
    // the black one back at the end.
    CSkinManager::Ins()->ChangeSkinType(ESTBlack, CString(), false);
    CTestBrokerIO& v = Make(600, 400, false);
    // Sums the three colour channels of one pixel inside the title band, from 0 to 765. The limits
    // are therefore 3 x 80 = 240 for dark and 3 x 200 = 600 for light, wide enough to allow for
    // the details of the picture.
    auto Brightness = [&v]() {
        v.Invalidate();
        pt::Pump();
        const COLORREF c = pt::RenderedPixel(v.m_hWnd, 500, v.GetTitleRect().top + 5);
        return GetRValue(c) + GetGValue(c) + GetBValue(c);
    };
    ASSERT_NE(v.GetTitleImage(), nullptr);
    EXPECT_LT(Brightness(), 3 * 80) << "dark band in the black skin";
    CSkinManager::Ins()->ChangeSkinType(ESTWhite, CString(), false);
    // The view is told of the new skin directly; its title picture is read again only after that.
    v.SkinNotifyUpdate(ESFUSkin);
    ASSERT_NE(v.GetTitleImage(), nullptr);
    EXPECT_GT(Brightness(), 3 * 200) << "light band in the white skin";
    CSkinManager::Ins()->ChangeSkinType(ESTBlack, CString(), false);
}

// ---- pictures ----------------------------------------------------------------------------------------------

TEST_F(BrokerIoView, PicturesInBothSkins)
{
    for (int skin : {ESTBlack, ESTWhite}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        const std::string suffix = skin == ESTWhite ? "_white.png" : "_black.png";
        // Live, so the pictures show the embedded market's own brokers.
        CTestBrokerIO& v = Make(900, 520);
        for (CMerch* m : {tencent, hsbc}) {
            Show(v, m);
            Settle();
            ASSERT_GT(v.GetDataRows(), 0);
            // Lets timers that are still pending run before the grid is drawn for the picture.
            pt::AdvanceClock(2000);
            pt::MakeTimersDue();
            pt::Pump();
            v.GetGrid().Refresh();
            pt::Pump();
            // Code and skin are both in the name, so the four pictures do not overwrite each
            // other.
            const std::string name = "broker_io_" + U8(m->GetCode()) + suffix;
            ASSERT_TRUE(pt::RenderToPng(v.GetParent()->m_hWnd, pt::OutputPath(name)));
            EXPECT_TRUE(picture::GridTextsDrawn(v.GetGrid())) << name;
        }
    }
    CSkinManager::Ins()->ChangeSkinType(ESTBlack, CString(), false);
}

} // namespace
