// The text news view: the 30-second rule of title answers, pushed titles, loading more, the
// time column, what a content opens, and the push registration of the last view.
#include "ioview/panels/IoViewTextNews.h"

#include "ioview/panels/signals_test_support.h"

#include <memory>

using namespace signaltest;
namespace pt = platform::test;

namespace {

// Keeps the news requests the views send.
class NewsSpy : public SpyCenter {
public:
    using SpyCenter::SpyCenter;
    int GetNewsRequestId() override { return 1; }
    int RequestData(const CMmiCommBase& Req, int iId, int iFlag) override
    {
        // Req belongs to the caller and may be gone when the test looks, so a copy is kept. It is
        // stored before the call is passed on, which keeps the order of sending.
        requests.push_back(Req.CloneUnique());
        return SpyCenter::RequestData(Req, iId, iFlag);
    }
    // Picks the requests of one type, in the order they were sent. The pointers belong to
    // requests: they survive later additions but dangle once it is cleared.
    template <class T>
    std::vector<const T*> Of() const
    {
        std::vector<const T*> a;
        for (const auto& r : requests)
            if (auto* p = MmiCast<T>(r.get()))
                a.push_back(p);
        return a;
    }
    std::vector<std::unique_ptr<CMmiCommBase>> requests;
};

// The view with the dialog and the news window recorded instead of shown.
class RecordingNewsView : public CIoViewTextNews {
public:
    // One recorded opening. For a link, body holds the address and time stays empty.
    struct Shown {
        CString title, body, time;
        bool link = false;
    };
    void ShowNewsDialog(const CString& t, const CString& b, const CString& tm) override { shown.push_back({t, b, tm, false}); }
    void ShowNewsLink(const CString& t, const CString& url) override { shown.push_back({t, url, CString(), true}); }
    std::vector<Shown> shown;
};

// Builds one entry for a column. The default time lies on 12/17/2026, which is the date the
// content test expects in the dialog.
T_NewsInfo News(int column, int id, const wchar_t* title, const wchar_t* time = L"2026-12-17 10:05:00")
{
    T_NewsInfo n;
    n.m_iIndexID = column;
    n.m_iInfoIndex = id;
    n.m_StrContent = title;
    n.m_StrTimeUpdate = time;
    return n;
}

// Builds an answer with consecutive ids and titles that carry the id: Page(3, 100, 5) gives ids
// 100 to 104, titled 标题100 to 标题104. A title in a row therefore tells which answer it came from.
CNewsInfoArray Page(int column, int firstId, int count)
{
    CNewsInfoArray a;
    for (int i = 0; i < count; ++i) {
        CString t;
        t.Format(L"标题%d", firstId + i);
        a.Add(News(column, firstId + i, t));
    }
    return a;
}

// Puts a visible, active view in a parent window, with a NewsSpy between it and the market. The
// tests play the server by calling the OnVData methods themselves and read what the view sent from
// news.
class TextNews : public SignalsTest {
protected:
    void SetUp() override
    {
        SignalsTest::SetUp();
        news = std::make_unique<NewsSpy>(s_pMarket);
        app.m_pDocument->m_pAbsCenterManager = news.get();
        // With the clock frozen, time moves by AdvanceClock, so the 30-second limit can be tested
        // to the exact step.
        pt::FreezeClock(true);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
        view = std::make_unique<RecordingNewsView>();
        view->SetCenterManager(news.get());
        ASSERT_TRUE(view->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent, 1));
        // The view shows news contents only while it is active.
        view->SetActiveFlag(TRUE);
        pt::Pump();
        // Drops whatever was sent while the view was being created, so each test counts only its
        // own requests.
        news->requests.clear();
    }
    void TearDown() override
    {
        // A test may have destroyed the window already, as the one about the last view does.
        if (view && view->m_hWnd)
            view->DestroyWindow();
        // The view holds a bare pointer to news and sends through it when its window is destroyed,
        // so it has to go before news is freed.
        view.reset();
        parent.DestroyWindow();
        pt::FreezeClock(false);
        // The document must stop pointing at news before news is released.
        app.m_pDocument->m_pAbsCenterManager = spy.get();
        news.reset();
        SignalsTest::TearDown();
    }
    std::unique_ptr<NewsSpy> news;
    CWnd parent;
    std::unique_ptr<RecordingNewsView> view;
};

}  // namespace

TEST_F(TextNews, RequestsBothListsThenRegistersTheirPushes)
{
    EXPECT_EQ(view->GetLiveColumn(), 1);
    view->RequestViewData();
    const auto titles = news->Of<CMmiNewsReqTitleList>();
    ASSERT_EQ(titles.size(), 2u);
    // Column 3 is the featured list and column 1 the live one; the featured titles are asked for
    // first.
    EXPECT_EQ(titles[0]->m_iIndexID, 3);
    EXPECT_EQ(titles[1]->m_iIndexID, 1);
    EXPECT_EQ(titles[1]->m_iCount, 100);
    const auto pushes = news->Of<CMmmiNewsReqAddPush>();
    ASSERT_EQ(pushes.size(), 2u);
    EXPECT_EQ(pushes[1]->m_iIndexID, 1);
}

TEST_F(TextNews, TitleAnswersWithinThirtySecondsAreIgnoredWhileTheListHasEntries)
{
    pt::AdvanceClock(60000);
    view->OnVDataNewsTitleUpdate(Page(3, 100, 5));
    EXPECT_EQ(view->GetFeaturedList().GetItemCount(), 5);
    // 29 seconds after the first answer the refill is dropped. One more second makes exactly 30,
    // which is already enough.
    pt::AdvanceClock(29000);
    view->OnVDataNewsTitleUpdate(Page(3, 200, 7));
    EXPECT_EQ(view->GetFeaturedStore().size(), 5u);  // ignored
    EXPECT_EQ(view->GetFeaturedList().GetItemText(0, 1), L"标题100");
    pt::AdvanceClock(1000);
    view->OnVDataNewsTitleUpdate(Page(3, 200, 7));  // 30 s after: replaces
    EXPECT_EQ(view->GetFeaturedStore().size(), 7u);
    EXPECT_EQ(view->GetFeaturedList().GetItemText(0, 1), L"标题200");
    // The live list keeps its own time; an empty answer changes nothing.
    view->OnVDataNewsTitleUpdate(Page(1, 300, 2));
    EXPECT_EQ(view->GetLiveStore().size(), 2u);
    view->OnVDataNewsTitleUpdate(CNewsInfoArray());
    EXPECT_EQ(view->GetLiveStore().size(), 2u);

    // Loading more: the answer is appended however soon it comes.
    view->LoadMore(0, true);
    const auto more = news->Of<CMmiNewsReqTitleList>();
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(more[0]->m_iStart, 2);  // the last refill's rows
    EXPECT_EQ(view->GetLoadedCount(), 0);
    view->OnVDataNewsTitleUpdate(Page(3, 400, 3));
    // The seven rows 200 to 206 stay and 400 to 402 follow, so row 9 is the last new one. No time
    // has passed since the refill, yet the answer is taken because it was asked for by LoadMore.
    EXPECT_EQ(view->GetFeaturedStore().size(), 10u);
    EXPECT_EQ(view->GetFeaturedList().GetItemText(9, 1), L"标题402");
}

TEST_F(TextNews, PushedTitlesShowAtTheTopAndTheStoreKeepsThemAtTheEnd)
{
    pt::AdvanceClock(60000);
    view->OnVDataNewsTitleUpdate(Page(3, 100, 3));
    view->OnVDataNewsPushTitle(News(3, 500, L"推送"));
    EXPECT_EQ(view->GetFeaturedList().GetItemText(0, 1), L"推送");
    EXPECT_EQ(view->GetFeaturedStore().back().m_iInfoIndex, 500);
    // Each of these is refused for one reason: a zero id, a negative id, no time, and a column
    // that neither list shows.
    for (const T_NewsInfo& n : {News(3, 0, L"无号"), News(3, -4, L"负号"), News(3, 9, L"无时间", L""), News(7, 9, L"别栏")})
        view->OnVDataNewsPushTitle(n);
    // Three rows from the answer and the one valid push.
    EXPECT_EQ(view->GetFeaturedList().GetItemCount(), 4);
    EXPECT_EQ(view->GetFeaturedStore().size(), 4u);
    view->OnVDataNewsPushTitle(News(1, 600, L"解盘"));
    EXPECT_EQ(view->GetLiveList().GetItemText(0, 1), L"解盘");
    // A click on the pushed row asks for its own entry's content.
    view->SendMessage(CListEx::UM_RowClicked, 0, CIoViewTextNews::kFeaturedListId);
    const auto asked = news->Of<CMmiNewsReqNewsContent>();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]->m_iInfoIndex, 500);
}

TEST_F(TextNews, TheLastRowInSightLoadsMoreOnceUntilTheNextRefill)
{
    pt::AdvanceClock(60000);
    view->OnVDataNewsTitleUpdate(Page(3, 100, 3));  // all rows in sight
    // Two timed rounds pass with the last row in sight, but only the first may send a request; the
    // second finds it still unanswered.
    pt::AdvanceClock(1000);
    pt::Pump();
    pt::AdvanceClock(1000);
    pt::Pump();
    auto more = news->Of<CMmiNewsReqTitleList>();
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(more[0]->m_iStart, 3);
    // Scrolling near the end does not ask again before the answer came.
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
    EXPECT_EQ(news->Of<CMmiNewsReqTitleList>().size(), 1u);
    // Comes two seconds after the first answer and is still taken, as it answers a request for
    // more. Three rows plus two make the next start 5.
    view->OnVDataNewsTitleUpdate(Page(3, 200, 2));  // appended; five rows now
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
    more = news->Of<CMmiNewsReqTitleList>();
    ASSERT_EQ(more.size(), 2u);
    EXPECT_EQ(more[1]->m_iStart, 5);
}

// Today is passed as a number in the form yyyymmdd. A full time with seconds becomes hour and
// minute on that day and month and day otherwise; texts of another length, including the empty
// one, come back unchanged.
TEST(TextNewsTime, TheWholeDateDecidesToday)
{
    const struct {
        const wchar_t* time;
        int today;
        const wchar_t* text;
    } cases[] = {
        {L"2026-12-01 09:30:00", 20261201, L"09:30"},
        {L"2026-12-01 09:30:00", 20261101, L"12-01"},  // the same day of another month
        {L"2026-12-01 09:30:00", 20251201, L"12-01"},
        {L"2026-12-01 09:30:00", 20261202, L"12-01"},
        {L"09:30", 20261201, L"09:30"},
        {L"2026-12-01 09:30", 20261201, L"2026-12-01 09:30"},
        {L"", 20261201, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CIoViewTextNews::TimeText(c.time, c.today), c.text) << CStringA(c.time).GetString() << " " << c.today;
}

TEST(TextNewsLinks, OnlyWebAddressesOpenAndWwwBecomesHttps)
{
    const struct {
        const wchar_t* content;
        const wchar_t* url;
    } cases[] = {
        {L"HTTP://a.example.com/x", L"HTTP://a.example.com/x"},
        {L"https://a.example.com/x", L"https://a.example.com/x"},
        {L"www.example.com/n", L"https://www.example.com/n"},
        {L"WWW.example.com", L"https://WWW.example.com"},
        {L"ftp://a.example.com", L""},
        {L"javascript:alert(1)", L""},
        {L"httpx://a", L""},
        {L"file:///etc/passwd", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CIoViewTextNews::LinkOf(c.content), c.url) << CStringA(c.content).GetString();
}

TEST_F(TextNews, ContentOpensAfterTheAnswerAsTextLinkOrTheExpiredNotice)
{
    pt::AdvanceClock(60000);
    view->OnVDataNewsTitleUpdate(Page(3, 100, 3));
    view->OnVDataNewsTitleUpdate(Page(1, 300, 3));
    // Stands in for the list's own click message: the row travels in wParam and the list's id in
    // lParam.
    const auto Click = [&](int list, int row) { view->SendMessage(CListEx::UM_RowClicked, WPARAM(row), list); };

    // Text: the dialog opens after the answer's call has returned.
    Click(CIoViewTextNews::kFeaturedListId, 1);
    // The click remembers the entry, and the answer is matched against its id. Title and time of
    // the dialog come from this entry, as the answer has another text as its content.
    EXPECT_EQ(view->GetCurrentNews().m_iInfoIndex, 101);
    view->OnVDataNewsContentUpdate(News(3, 101, L"正文"));
    // Nothing may open inside the answer's call; the opening waits for the message loop, so the
    // pump below is what brings it.
    EXPECT_TRUE(view->shown.empty());
    pt::Pump();
    ASSERT_EQ(view->shown.size(), 1u);
    EXPECT_EQ(view->shown[0].title, L"标题101");
    EXPECT_EQ(view->shown[0].body, L"正文");
    EXPECT_EQ(view->shown[0].time, L"12/17/2026 10:05");
    // Once the news is shown the remembered entry is reset to -1, so it no longer matches the
    // answer just used.
    EXPECT_EQ(view->GetCurrentNews().m_iInfoIndex, -1);

    // A featured link keeps its own title; www. becomes https.
    Click(CIoViewTextNews::kFeaturedListId, 2);
    view->OnVDataNewsContentUpdate(News(3, 102, L"www.example.com/102"));
    pt::Pump();
    ASSERT_EQ(view->shown.size(), 2u);
    EXPECT_TRUE(view->shown[1].link);
    EXPECT_EQ(view->shown[1].title, L"标题102");
    EXPECT_EQ(view->shown[1].body, L"https://www.example.com/102");
    // A live link takes the live row's title.
    Click(CIoViewTextNews::kLiveListId, 0);
    view->OnVDataNewsContentUpdate(News(1, 300, L"HTTPS://live.example.com/300"));
    pt::Pump();
    ASSERT_EQ(view->shown.size(), 3u);
    EXPECT_EQ(view->shown[2].title, L"标题300");

    // Other addresses never open; another id is ignored; an empty content tells it expired.
    for (const wchar_t* bad : {L"http:javascript", L"httpfoo"}) {
        Click(CIoViewTextNews::kLiveListId, 1);
        view->OnVDataNewsContentUpdate(News(1, 301, bad));
        pt::Pump();
    }
    EXPECT_EQ(view->shown.size(), 3u);
    Click(CIoViewTextNews::kLiveListId, 2);
    // The answer for 999 does not match the clicked 302 and leaves it waiting, so the right answer
    // below still opens.
    view->OnVDataNewsContentUpdate(News(1, 999, L"别的"));
    pt::Pump();
    EXPECT_EQ(view->shown.size(), 3u);
    view->OnVDataNewsContentUpdate(News(1, 302, L""));
    pt::Pump();
    ASSERT_EQ(view->shown.size(), 4u);
    EXPECT_EQ(view->shown[3].body, CIoViewTextNews::kExpiredText);
    // Not active: nothing shows.
    view->SetActiveFlag(FALSE);
    view->OnVDataNewsContentUpdate(News(1, 302, L""));
    pt::Pump();
    EXPECT_EQ(view->shown.size(), 4u);
}

// The pushes are shared by all views, so a view that closes while another lives must leave them
// registered. The count of live views decides this.
TEST_F(TextNews, OnlyTheLastViewWithdrawsThePushes)
{
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), L"Q", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
    auto second = std::make_unique<RecordingNewsView>();
    second->SetCenterManager(news.get());
    ASSERT_TRUE(second->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &other, 2));
    // Taken while both views exist, so the check does not depend on the number itself.
    const int before = CIoViewTextNews::GetLiveCount();
    second->DestroyWindow();
    EXPECT_EQ(CIoViewTextNews::GetLiveCount(), before - 1);
    EXPECT_TRUE(news->Of<CMmmiNewsReqDelPush>().empty());
    second.reset();
    other.DestroyWindow();
    // Makes sure the fixture's view is the last one; otherwise the withdrawal expected below would
    // not be sent.
    ASSERT_EQ(CIoViewTextNews::GetLiveCount(), 1);
    view->DestroyWindow();
    const auto del = news->Of<CMmmiNewsReqDelPush>();
    ASSERT_EQ(del.size(), 1u);
    // One request with -1 as its column covers the withdrawal, although registering took one
    // request per column.
    EXPECT_EQ(del[0]->m_iIndexID, -1);
}
