// The short-term monitor: the ordered insert of signals (the 350 latest, duplicates, equal
// times, older ones when full), the texts of the signal kinds, the re-request timer that
// stops at 100 signals, the reset to the header, push withdrawn for stocks that left the
// watch list, and pictures over the embedded market in both skins.
#include "ioview/panels/IoViewDuanXianJianKong.h"

#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/report/report_test_support.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

// 2024-06-03 09:30 Beijing.
constexpr int32_t kOpen = 1717378200;

// With the default arguments two events of the same time are equal in their figures too, so a test
// gets a duplicate by calling this twice with one time. The 10.5 price times 200000 shares makes
// 2,100,000, the 210.000万 that the text cases expect.
T_ShortMonitorEvent Event(int32_t t, uint8_t kind = ESMKBigOrder, float rise = 1.5f, uint8_t dir = 0)
{
    T_ShortMonitorEvent e;
    e.m_iTime = t;
    e.m_fPrice = 10.5f;
    e.m_fVolume = 200000;
    e.m_uDirection = dir;
    e.m_uKind = kind;
    e.m_fRise = rise;
    return e;
}

// The monitor over a watch list the test holds.
class TestMonitor : public CIoViewDuanXianJianKong {
public:
    // The view gets a pointer to this block, so a test that adds or removes stocks here changes
    // the list the view reads at its next call.
    T_Block block;
    std::vector<CMerch*> shown;
    bool noBlock = false;

protected:
    T_Block* GetWatchBlock() override { return noBlock ? nullptr : &block; }
    // Records the stock instead of showing it, so the click test can count which notifications got
    // through.
    void ShowInGroup(CMerch* pMerch) override { shown.push_back(pMerch); }
    void OpenTrendPage() override {}
};

class ShortTerm : public ::testing::Test {
protected:
    // Called by the tests themselves rather than from SetUp, because each one passes its own
    // folder name.
    void Start(const char* pszFolder, int iWidth = 620, int iHeight = 360)
    {
        center = CreateCenterManager(ReportCenterConfig(pszFolder, 5));
        ASSERT_NE(center, nullptr);
        market = center->GetMerchManager()->FindMarket(1);
        ASSERT_NE(market, nullptr);
        // Stocks 0 to 4 form the watch list. That is why the push tests count five keys and why
        // Stock(7) is a newcomer there.
        for (int i = 0; i < 5; ++i)
            view.block.m_aMerchs.Add(market->m_MerchsPtr[i]);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, iWidth, iHeight, nullptr,
                                    nullptr));
        // The manager is set before Create, so the view already has it while its window is being
        // made.
        view.SetCenterManager(center);
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, iWidth, iHeight), &parent, 1));
        pt::Pump();
    }

    // Takes things down in the reverse order of Start: the child window, its parent, the messages
    // still queued, then the manager. The handle and null checks cover a Start that stopped half
    // way.
    void TearDown() override
    {
        if (view.m_hWnd)
            view.DestroyWindow();
        if (parent.m_hWnd)
            parent.DestroyWindow();
        pt::Pump();
        // The view member outlives this method, so it has to let go of the manager before the
        // manager is released.
        view.SetCenterManager(nullptr);
        if (center)
            center->Release();
    }

    // Indexes the whole market, not the watch list, so an index above 4 gives a stock that is not
    // watched.
    CMerch* Stock(int i) const { return market->m_MerchsPtr[i]; }

    // Walks from the head, so the result shows the order in which the list is kept. GetNext moves
    // pos on and leaves it null after the last signal.
    std::vector<int32_t> Times() const
    {
        std::vector<int32_t> t;
        for (POSITION pos = view.GetSignals().GetHeadPosition(); pos;)
            t.push_back(view.GetSignals().GetNext(pos)->m_Event.m_iTime);
        return t;
    }

    // Builds an answer with a single stock. The kind decides how the view takes it: a plain
    // answer, a push or a reset, which the tests send with no events.
    CMmiRespShortMonitor Resp(int kind, CMerch* pMerch, const std::vector<T_ShortMonitorEvent>& events)
    {
        CMmiRespShortMonitor r;
        r.SetKind(E_PluginCommType(kind));
        T_ShortMonitorItem item;
        item.m_iMarketId = pMerch->GetMarketId();
        item.m_StrMerchCode = pMerch->GetCode();
        item.m_aEvents = events;
        r.m_aItems.push_back(item);
        return r;
    }

    CAbsCenterManager* center = nullptr;
    CMarket* market = nullptr;
    CWnd parent;
    TestMonitor view;
};

}  // namespace

// The answer runs from kOpen + 400 down to kOpen + 1, so the view has to turn the order round as
// well as cut the list.
TEST_F(ShortTerm, FourHundredNewEventsLeaveTheLatest350OldestFirst)
{
    Start("short-400");
    std::vector<T_ShortMonitorEvent> events;
    for (int i = 0; i < 400; ++i)
        events.push_back(Event(kOpen + 400 - i));  // newest first in the answer
    view.OnShortMonitorData(Resp(EPCTRespShortMonitor, Stock(0), events));
    const std::vector<int32_t> t = Times();
    ASSERT_EQ(t.size(), 350u);
    // Of 400 events the 50 oldest fall out, which leaves 51 to 400.
    EXPECT_EQ(t.front(), kOpen + 51);
    EXPECT_EQ(t.back(), kOpen + 400);
    for (size_t i = 1; i < t.size(); ++i)
        EXPECT_LT(t[i - 1], t[i]);
    // 350 signals and the header row.
    EXPECT_EQ(view.GetGrid().GetRowCount(), 351);
    EXPECT_EQ(std::wstring(view.GetGrid().GetItemText(1, 1)), std::wstring(Stock(0)->GetCode()));
}

TEST_F(ShortTerm, OrderedInsertCases)
{
    Start("short-insert");
    // With fill 5 the kept times are +10 to +14 at positions 0 to 4. An event at +11 with other
    // figures therefore lands at 2, behind the kept one, and one at +99 lands at 5.
    struct Case {
        const char* name;
        int fill;            // signals kept before (times kOpen + 10 .. )
        int32_t offset;      // the new event's time - kOpen
        int merch;           // 0: the first stock, 1: another
        bool kept;
        int position;        // where it lands (-1: not kept)
    } const cases[] = {
        {"older than all, list full", 350, 0, 0, false, -1},
        {"older than all, room left", 349, 0, 0, true, 0},
        {"same event, same stock", 5, 10, 0, false, -1},
        {"same event, another stock", 5, 10, 1, true, 1},
        {"equal time, another event: after the kept ones", 5, 11, 0, true, 2},
        {"newest", 5, 99, 0, true, 5},
    };
    for (const Case& c : cases) {
        // The reset empties the list, so no case depends on the one before it.
        view.OnShortMonitorData(Resp(EPCTRespShortMonitorReset, Stock(0), {}));
        for (int i = 0; i < c.fill; ++i)
            ASSERT_TRUE(view.AddEvent(Stock(0), Event(kOpen + 10 + i)));
        T_ShortMonitorEvent e = Event(kOpen + c.offset);
        // The case is recognised by the words in its name, so renaming it would turn it into a
        // plain duplicate. "same event, another stock" does not match and keeps its equal figures.
        if (std::string(c.name).find("another event") != std::string::npos)
            e.m_fVolume = 1;  // same time as a kept signal, different figures
        const bool kept = view.AddEvent(Stock(c.merch), e);
        EXPECT_EQ(kept, c.kept) << c.name;
        EXPECT_EQ(int(view.GetSignals().GetCount()), c.fill + (c.kept ? 1 : 0)) << c.name;
        if (c.kept) {
            int i = 0;
            // The loop breaks only if the right stock and event stand exactly at the expected
            // position. Otherwise i runs on to the list's count, which is larger than any valid
            // position, and the check below fails.
            for (POSITION pos = view.GetSignals().GetHeadPosition(); pos; ++i) {
                auto* p = view.GetSignals().GetNext(pos);
                if (p->m_pMerch == Stock(c.merch) && std::memcmp(&p->m_Event, &e, sizeof e) == 0 && i == c.position)
                    break;
            }
            EXPECT_EQ(i, c.position) << c.name;
        }
    }
}

TEST_F(ShortTerm, EqualTimesKeepTheirArrivalOrder)
{
    Start("short-equal");
    for (int i = 0; i < 4; ++i)
        view.AddEvent(Stock(i), Event(kOpen + 5));
    // The oldest event arrives last and still has to go to the head, before the four that share a
    // time.
    view.AddEvent(Stock(4), Event(kOpen + 1));
    std::vector<CMerch*> order;
    for (POSITION pos = view.GetSignals().GetHeadPosition(); pos;)
        order.push_back(view.GetSignals().GetNext(pos)->m_pMerch);
    EXPECT_EQ(order, (std::vector<CMerch*>{Stock(4), Stock(0), Stock(1), Stock(2), Stock(3)}));
    // A push of the same events changes nothing.
    view.OnShortMonitorData(Resp(EPCTRespShortMonitorPush, Stock(1), {Event(kOpen + 5)}));
    // Stock(1) already has this very event, so the count stays at the four equal ones and the
    // older one.
    EXPECT_EQ(view.GetSignals().GetCount(), 5);
}

TEST_F(ShortTerm, TextsAndColoursOfTheSignalKinds)
{
    Start("short-texts");
    const COLORREF rise = view.GetIoViewColor(ESCRise), fall = view.GetIoViewColor(ESCFall);
    // Direction 0 reads as a buy, while 1 and 2 both read as a sell. A fast move counts as a rise
    // only above zero, so 0.0 is a fall, and its percentage is rounded to a whole number: 2.6
    // gives 3%, -2.2 gives -2%. The unknown kind 7 gives empty texts.
    struct Case {
        T_ShortMonitorEvent e;
        const wchar_t *signal, *value, *label;
        COLORREF color;
    } const cases[] = {
        {Event(kOpen, ESMKHugeTrade, 0, 0), L"500万以上买入", L"210.000万", L"成交额", rise},
        {Event(kOpen, ESMKHugeTrade, 0, 1), L"500万以上卖出", L"210.000万", L"成交额", fall},
        {Event(kOpen, ESMKBigOrder, 0, 0), L"大单买入", L"200000股", L"股数", rise},
        {Event(kOpen, ESMKBigOrder, 0, 2), L"大单卖出", L"200000股", L"股数", fall},
        {Event(kOpen, ESMKFastMove, 2.6f), L"急速拉升", L"3%", L"涨幅", rise},
        {Event(kOpen, ESMKFastMove, 0.0f), L"急速跳水", L"0%", L"涨幅", fall},
        {Event(kOpen, ESMKFastMove, -2.2f), L"急速跳水", L"-2%", L"涨幅", fall},
        {Event(kOpen, 7, 1.0f), L"", L"", L"", CLR_DEFAULT},
    };
    for (const Case& c : cases) {
        CString s, v, l;
        // Starts as 0, which differs from CLR_DEFAULT, so the unknown kind passes only if the call
        // really sets the colour.
        COLORREF clr = 0;
        view.SignalTexts(c.e, s, v, l, clr);
        EXPECT_EQ(std::wstring(s), c.signal);
        EXPECT_EQ(std::wstring(v), c.value) << std::wstring(c.signal);
        EXPECT_EQ(std::wstring(l), c.label);
        EXPECT_EQ(clr, c.color) << std::wstring(c.signal);
    }
    // The row of a fast fall.
    view.OnShortMonitorData(Resp(EPCTRespShortMonitor, Stock(2), {Event(kOpen + 3600, ESMKFastMove, 0.0f)}));
    // One hour after the 09:30 of kOpen, in Beijing time.
    EXPECT_EQ(std::wstring(view.GetGrid().GetItemText(1, 0)), L"10:30");
    EXPECT_EQ(std::wstring(view.GetGrid().GetItemText(1, 3)), L"急速跳水");
    EXPECT_EQ(view.GetGrid().GetItemFgColour(1, 3), fall);
    // The cell carries the stock's pointer as its item data, next to the code it shows.
    EXPECT_EQ(view.GetGrid().GetItemData(1, 1), LPARAM(Stock(2)));
}

TEST_F(ShortTerm, TheReRequestStopsAtAHundredSignalsAndAResetStartsOver)
{
    Start("short-timer");
    EXPECT_TRUE(view.IsRequestTimerOn());
    std::vector<T_ShortMonitorEvent> events;
    // One short of the limit, so the first tick must leave the timer running.
    for (int i = 0; i < 99; ++i)
        events.push_back(Event(kOpen + i));
    view.OnShortMonitorData(Resp(EPCTRespShortMonitor, Stock(0), events));
    // The timer message is sent by hand, so the tick runs at once and the test does not wait for a
    // real one.
    view.SendMessage(WM_TIMER, CIoViewDuanXianJianKong::kTimerRequest, 0);
    EXPECT_TRUE(view.IsRequestTimerOn()) << "99 signals: asked again";
    view.OnShortMonitorData(Resp(EPCTRespShortMonitorPush, Stock(1), {Event(kOpen + 500)}));
    // The push brought the count to 100, and this tick finds it there and ends the timer.
    view.SendMessage(WM_TIMER, CIoViewDuanXianJianKong::kTimerRequest, 0);
    EXPECT_FALSE(view.IsRequestTimerOn()) << "100 signals: the re-request stops";

    view.OnShortMonitorData(Resp(EPCTRespShortMonitorReset, Stock(0), {}));
    EXPECT_EQ(view.GetSignals().GetCount(), 0);
    EXPECT_EQ(view.GetGrid().GetRowCount(), 1);
    EXPECT_EQ(std::wstring(view.GetGrid().GetItemText(0, 3)), L"异动信号");
    // The reset asked again and registered the watch list's push.
    EXPECT_EQ(view.GetPushedSet().size(), 5u);
}

TEST_F(ShortTerm, StalePushIsWithdrawnAndANewStockRegistersTheList)
{
    Start("short-push");
    view.RegisterPush();
    ASSERT_EQ(view.GetPushedSet().size(), 5u);
    const CMerchKey gone = Stock(4)->GetKey();
    view.block.m_aMerchs.RemoveAt(4);
    // After this call the set holds the withdrawn key, not the four stocks still watched. A caller
    // that wants the watched ones back has to register again, as the merchandise notice below
    // does.
    view.RemoveStalePush();
    // What is left are the stocks withdrawn.
    ASSERT_EQ(view.GetPushedSet().size(), 1u);
    EXPECT_EQ(view.GetPushedSet().begin()->first, gone);
    view.block.m_aMerchs.Add(Stock(7));
    // The whole list is registered anew: stocks 0 to 3 and 7, with the withdrawn key gone.
    view.OnUserBlockUpdate(CSubjectUserBlock::EUBUMerch);
    EXPECT_EQ(view.GetPushedSet().size(), 5u);
    EXPECT_EQ(view.GetPushedSet().count(Stock(7)->GetKey()), 1u);
    EXPECT_EQ(view.GetPushedSet().count(gone), 0u);
    // Other notices are ignored; without a watch list nothing is registered.
    view.noBlock = true;
    view.OnUserBlockUpdate(CSubjectUserBlock::EUBUBlock);
    EXPECT_EQ(view.GetPushedSet().size(), 5u);
}

TEST_F(ShortTerm, ElementAndClicks)
{
    Start("short-xml");
    TiXmlElement e("IoView");
    EXPECT_FALSE(view.FromXml(&e)) << "no type";
    e.SetAttribute("IoViewType", "IoViewDuanXianJianKong");
    EXPECT_TRUE(view.FromXml(&e));
    const CString out = view.ToXml();
    TiXmlDocument doc;
    doc.Parse(std::string(CW2A(out, CP_UTF8)).c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(doc.Error());
    EXPECT_STREQ(doc.RootElement()->Attribute("IoViewType"), "IoViewDuanXianJianKong");
    EXPECT_EQ(doc.RootElement()->Attribute("MerchCode"), nullptr);
    EXPECT_TRUE(view.GetDefaultXML().IsEmpty());

    view.OnShortMonitorData(Resp(EPCTRespShortMonitor, Stock(3), {Event(kOpen + 60)}));
    // The notification is put together by hand with the grid's window and ID as sender. Row 1 is
    // the first signal, as row 0 is the header.
    NM_GRIDVIEW nm{};
    nm.hdr.hwndFrom = view.GetGrid().m_hWnd;
    nm.hdr.idFrom = CIoViewDuanXianJianKong::kGridId;
    nm.hdr.code = UINT(NM_CLICK);
    nm.iRow = 1;
    nm.iColumn = 0;
    view.SendMessage(WM_NOTIFY, nm.hdr.idFrom, LPARAM(&nm));
    nm.iRow = 0;  // the header
    view.SendMessage(WM_NOTIFY, nm.hdr.idFrom, LPARAM(&nm));
    // Two clicks were sent but one stock was shown, so the header click is ignored.
    EXPECT_EQ(view.shown, (std::vector<CMerch*>{Stock(3)}));
    nm.hdr.code = UINT(NM_DBLCLK);
    nm.iRow = 1;
    // A double click counts in column 2 only, so this one leaves the list of shown stocks as it
    // was.
    nm.iColumn = 1;  // not the name
    view.SendMessage(WM_NOTIFY, nm.hdr.idFrom, LPARAM(&nm));
    EXPECT_EQ(view.shown.size(), 1u);
    nm.iColumn = 2;
    view.SendMessage(WM_NOTIFY, nm.hdr.idFrom, LPARAM(&nm));
    EXPECT_EQ(view.shown.size(), 2u);
}

TEST(ShortTermPicture, SignalsInBothSkins)
{
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        // The skin is changed before the manager and the windows of this round are created, so
        // they start out with it.
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        CAbsCenterManager* center = CreateCenterManager(ReportCenterConfig(skin ? "short-png-white" : "short-png-black", 5));
        ASSERT_NE(center, nullptr);
        CMarket* market = center->GetMerchManager()->FindMarket(1);
        ASSERT_NE(market, nullptr);
        CWnd parent;
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 620, 360, nullptr, nullptr));
        TestMonitor view;
        for (int i = 0; i < 30; ++i)
            view.block.m_aMerchs.Add(market->m_MerchsPtr[i]);
        view.SetCenterManager(center);
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 620, 360), &parent, 1));
        // The market runs through the morning so the signals of the day come in.
        for (int i = 0; i < 30 && view.GetSignals().GetCount() < 8; ++i) {
            // Each round moves the market 600 seconds, lets the worker finish, then moves the test
            // clock and pumps, so that finished work and due timers reach the view. At most 30
            // rounds run, five hours of market time, and eight signals end them early.
            center->AdvanceMarketTime(600);
            center->WaitWorkerIdle(60000);
            pt::AdvanceClock(5100);
            pt::Pump();
        }
        EXPECT_GT(view.GetSignals().GetCount(), 0);
        parent.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        pt::Pump();
        EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath(skin ? "short_term_white.png" : "short_term_black.png")));
        const pt::Capture shot = pt::CaptureWindow(parent.m_hWnd);
        // A COLORREF is laid out as 0x00BBGGRR, so this is red 0x35, green 0x36, blue 0x39. The
        // same value is expected in both skins.
        EXPECT_EQ(shot.at(300, view.GetCaptionRect().CenterPoint().y), COLORREF(0x393635)) << "the caption strip";
        view.DestroyWindow();
        parent.DestroyWindow();
        pt::Pump();
        view.SetCenterManager(nullptr);
        center->Release();
    }
    // The skin belongs to the whole process, so the earlier one is put back for the tests that
    // follow.
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}
