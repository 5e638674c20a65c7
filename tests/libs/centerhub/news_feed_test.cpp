// The market's news: title pages by column, content by id, pushes after a registration, and
// the same news for the same seed and clock.
#include "centerhub_test_util.h"

#include "news_feed.h"

#include <gtest/gtest.h>

using namespace centerhub_test;
using namespace centerhub::detail;

namespace {

// A view that keeps the news it is told.
class NewsView : public RecordingView {
public:
    // One entry per reply, not per title, so an empty page also makes the count grow. The helpers
    // below rely on that to see that an answer has come.
    std::vector<std::vector<T_NewsInfo>> titles;
    std::vector<T_NewsInfo> contents, pushes;
    void OnVDataNewsTitleUpdate(const CNewsInfoArray& a) override
    {
        // The rows are copied out of the array, so they stay usable after the callback returns.
        titles.emplace_back(a.GetData(), a.GetData() + a.GetSize());
    }
    void OnVDataNewsContentUpdate(const T_NewsInfo& n) override { contents.push_back(n); }
    void OnVDataNewsPushTitle(const T_NewsInfo& n) override { pushes.push_back(n); }
};

class NewsFeedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pHolder = std::make_unique<ManagerHolder>(CreateCenterManager(ManualConfig(10, 2, 7, "news")));
        ASSERT_TRUE(M());
        ASSERT_TRUE(Settle(M(), [&] { return M()->IsMarketReady(); }));
        // The view is registered by address, so it has to stay alive until it is removed again.
        M()->AddViewListner(&m_View);
    }
    // Members are destroyed in reverse order, so the view goes before the manager. Without this
    // call the manager would be left with a pointer to a dead view.
    void TearDown() override { M()->DelViewListner(&m_View); }
    CAbsCenterManager* M() const { return m_pHolder->p; }
    // Turns the asynchronous request into a plain call: send it, run until one more reply has
    // arrived, return the latest one. If none comes, the expectation fails and an older page or an
    // empty one is returned.
    std::vector<T_NewsInfo> Titles(int column, int start, int count)
    {
        CMmiNewsReqTitleList req;
        req.m_iIndexID = column;
        req.m_iStart = start;
        req.m_iCount = count;
        // Taken before the request is sent, so a reply delivered during the call itself still
        // counts as new.
        const size_t before = m_View.titles.size();
        M()->RequestData(req, -1);
        EXPECT_TRUE(Settle(M(), [&] { return m_View.titles.size() > before; }));
        return m_View.titles.empty() ? std::vector<T_NewsInfo>() : m_View.titles.back();
    }
    // Works like the title helper, but for one news id; a default T_NewsInfo comes back if there
    // has never been a reply.
    T_NewsInfo Content(int id)
    {
        CMmiNewsReqNewsContent req;
        req.m_iInfoIndex = id;
        const size_t before = m_View.contents.size();
        M()->RequestData(req, -1);
        EXPECT_TRUE(Settle(M(), [&] { return m_View.contents.size() > before; }));
        return m_View.contents.empty() ? T_NewsInfo() : m_View.contents.back();
    }

    std::unique_ptr<ManagerHolder> m_pHolder;
    NewsView m_View;
};

}  // namespace

TEST_F(NewsFeedTest, TitlesComeNewestFirstByColumnWithStartAndCount)
{
    ASSERT_EQ(M()->GetNewsRequestId(), kLiveNewsColumn);
    for (int column : {kLiveNewsColumn, kFeaturedNewsColumn}) {
        SCOPED_TRACE(column);
        const auto all = Titles(column, 0, 100);
        ASSERT_GE(all.size(), 30u);  // today's and the days before
        for (size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(all[i].m_iIndexID, column);
            EXPECT_GT(all[i].m_iInfoIndex, 0);
            // 19 characters is the length of "2026-12-30 10:00:00". With this fixed width,
            // comparing the strings compares the times, which the order checks below depend on.
            EXPECT_EQ(all[i].m_StrTimeUpdate.GetLength(), 19);
            EXPECT_FALSE(all[i].m_StrContent.IsEmpty());
            if (i > 0) {
                EXPECT_GT(all[i - 1].m_StrTimeUpdate, all[i].m_StrTimeUpdate);  // newest first
            }
        }
        // Nothing the clock has not passed: today 10:02.
        const std::string t = std::to_string(TradingDay());
        // Cuts the yyyymmdd number into the form the titles use: 20261230 becomes 2026-12-30.
        const CString today = CString((t.substr(0, 4) + "-" + t.substr(4, 2) + "-" + t.substr(6, 2)).c_str());
        EXPECT_LE(all[0].m_StrTimeUpdate, today + L" 10:02:00");
        // The start is a zero-based offset from the newest title, so start 3 with count 4 has to
        // give entries 3 to 6 of the full list.
        const auto page = Titles(column, 3, 4);
        ASSERT_EQ(page.size(), 4u);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(page[i].m_iInfoIndex, all[i + 3].m_iInfoIndex);
        // A start past the end is answered with an empty page; no reply at all would fail inside
        // the helper.
        EXPECT_TRUE(Titles(column, 100000, 10).empty());
    }
    EXPECT_TRUE(Titles(42, 0, 10).empty());
    // The live column at 10:02 ends with the 10:00 title.
    EXPECT_EQ(Titles(kLiveNewsColumn, 0, 1).at(0).m_StrTimeUpdate.Right(8), L"10:00:00");
}

TEST_F(NewsFeedTest, ContentIsTextOrAnHttpsLinkAndEmptyForAnUnknownId)
{
    const auto live = Titles(kLiveNewsColumn, 0, 5);
    ASSERT_FALSE(live.empty());
    const T_NewsInfo text = Content(live[0].m_iInfoIndex);
    EXPECT_EQ(text.m_iInfoIndex, live[0].m_iInfoIndex);
    EXPECT_EQ(text.m_StrTimeUpdate, live[0].m_StrTimeUpdate);
    EXPECT_NE(text.m_StrContent.Find(L"截至"), -1);

    // Counted so that both branches are known to have run: ten titles of one kind only would
    // otherwise pass unnoticed.
    int links = 0, texts = 0;
    for (const T_NewsInfo& n : Titles(kFeaturedNewsColumn, 0, 10)) {
        const T_NewsInfo c = Content(n.m_iInfoIndex);
        if (c.m_StrContent.Left(8) == L"https://") {
            ++links;
            EXPECT_EQ(c.m_StrURL, c.m_StrContent);
        } else {
            ++texts;
            EXPECT_FALSE(c.m_StrContent.IsEmpty());
        }
    }
    EXPECT_GT(links, 0);
    EXPECT_GT(texts, 0);

    for (int id : {-1, 0, 12345, live[0].m_iInfoIndex + 1}) {  // the next live slot lies ahead of the clock
        SCOPED_TRACE(id);
        const T_NewsInfo none = Content(id);
        // An unknown id is still answered, with the id echoed and no content, so a caller waiting
        // for it is not left hanging.
        EXPECT_EQ(none.m_iInfoIndex, id);
        EXPECT_TRUE(none.m_StrContent.IsEmpty());
    }
}

TEST_F(NewsFeedTest, RegisteredColumnsArePushedEachTitleOnceUntilWithdrawn)
{
    CMmmiNewsReqAddPush add;
    add.m_iIndexID = kLiveNewsColumn;
    M()->RequestData(add, -1);
    // Lets the registration take effect before the clock moves, so that the titles falling due
    // next find the column registered.
    Settle(M());
    M()->AdvanceMarketTime(10 * 60);  // 10:02 -> 10:12: the 10:05 and 10:10 titles
    // Waits for at least two, then the assertion asks for exactly two, which catches a title
    // pushed twice.
    Settle(M(), [&] { return m_View.pushes.size() >= 2; });
    ASSERT_EQ(m_View.pushes.size(), 2u);
    EXPECT_EQ(m_View.pushes[0].m_StrTimeUpdate.Right(8), L"10:05:00");
    EXPECT_EQ(m_View.pushes[1].m_StrTimeUpdate.Right(8), L"10:10:00");
    EXPECT_EQ(m_View.pushes[1].m_iIndexID, kLiveNewsColumn);
    // The pushed title is the one the list gives.
    EXPECT_EQ(Titles(kLiveNewsColumn, 0, 1).at(0).m_StrContent, m_View.pushes[1].m_StrContent);

    // 10:12 to 10:13 passes no title time, so another push here would be a repeat.
    M()->AdvanceMarketTime(60);
    Settle(M());
    EXPECT_EQ(m_View.pushes.size(), 2u);

    CMmmiNewsReqDelPush del;  // default: every column
    M()->RequestData(del, -1);
    Settle(M());
    // 10:13 to 10:43 passes further title times, so an unchanged count shows that the withdrawal
    // worked.
    M()->AdvanceMarketTime(30 * 60);
    Settle(M());
    EXPECT_EQ(m_View.pushes.size(), 2u);
}

TEST(NewsSourceTest, SameSeedAndClockGiveTheSameNews)
{
    const std::int64_t t = marketsim::BeijingTime(TradingDay(), 14, 20);
    // Each engine is built separately with its own seed and the same clock, so equal news cannot
    // come from shared state.
    auto make = [&](std::uint64_t seed) {
        auto e = std::make_unique<marketsim::Engine>(marketsim::EngineConfig{.seed = seed});
        e->SetTime(t);
        return e;
    };
    auto a = make(7), b = make(7), c = make(8);
    NewsSource na(*a), nb(*b), nc(*c);
    const auto ta = na.Titles(kLiveNewsColumn, 0, 30), tb = nb.Titles(kLiveNewsColumn, 0, 30), tc = nc.Titles(kLiveNewsColumn, 0, 30);
    ASSERT_EQ(ta.size(), 30u);
    ASSERT_EQ(tb.size(), 30u);
    // One differing title among the thirty is enough, since single titles may coincide between
    // seeds.
    bool differs = false;
    for (size_t i = 0; i < ta.size(); ++i) {
        EXPECT_EQ(ta[i].m_iInfoIndex, tb[i].m_iInfoIndex);
        EXPECT_EQ(ta[i].m_StrContent, tb[i].m_StrContent);
        differs |= ta[i].m_StrContent != tc[i].m_StrContent;
    }
    EXPECT_TRUE(differs);
    // A link base other than https is not taken.
    na.SetLinkBase("http://plain.example.org");
    nb.SetLinkBase("https://pages.example.org/");
    for (const T_NewsInfo& n : na.Titles(kFeaturedNewsColumn, 0, 10)) {
        T_NewsInfo x, y;
        ASSERT_TRUE(na.Content(n.m_iInfoIndex, x));
        // The ids come from the first source; the second knows them too because its seed and clock
        // are the same.
        ASSERT_TRUE(nb.Content(n.m_iInfoIndex, y));
        // Featured items that are plain text have no link and are skipped. For the rest, the first
        // source still shows its default base and the second the one it was given.
        if (!x.m_StrURL.IsEmpty()) {
            EXPECT_EQ(x.m_StrURL.Left(25), L"https://news.example.com/");
            EXPECT_EQ(y.m_StrURL.Left(26), L"https://pages.example.org/");
        }
    }
}
