// Information mines through the center manager: the list up to a day, one mine's content by its
// id, what the merchandise keeps (a later list keeps the contents already read) and who hears of it.
#include "centerhub_test_util.h"

#include "centerhub/ViewNewsListner.h"
#include "quotemodel/MmiComm.h"

#include <gtest/gtest.h>

#include <cwchar>

using namespace centerhub_test;

namespace {

class MineView : public RecordingView {
public:
    std::vector<CMerch*> mineMerchs;
    void OnVDataLandMineUpdate(CMerch* m) override { mineMerchs.push_back(m); }
};

class MineNews : public CViewNewsListner {
public:
    std::vector<std::pair<int, CMerch*>> heard;  // reply kind, merchandise
    void OnNewsResponse(int, const CMmiCommBase* p, CMerch* m) override { heard.push_back({p ? int(p->GetCommType()) : 0, m}); }
};

CMmiNewsReqLandMine MineList(int market, const wchar_t* code, const wchar_t* before)
{
    CMmiNewsReqLandMine r;
    r.m_iMarketId = market;
    r.m_StrMerchCode = code;
    r.m_StrUpdateTime = before;
    return r;
}

CMmiNewsReqLandMine MineContent(int market, const wchar_t* code, int id)
{
    CMmiNewsReqLandMine r;
    r.m_iMarketId = market;
    r.m_StrMerchCode = code;
    r.m_iIndexInfo = id;
    r.m_iCount = 10000;
    r.m_iInfoType = 0;
    return r;
}

size_t CountMines(const LandMineMap& m)
{
    size_t n = 0;
    for (const auto& kv : m)
        n += kv.second.size();
    return n;
}

}  // namespace

TEST(LandMineRequests, ListThenContentThenListAgain)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(14, 40)));
    ReplyData data;
    MineView view;
    MineNews news;
    m->AddDataListner(&data);
    m->AddViewListner(&view);
    m->AddViewNewsListner(&news);
    CMerch* merch = nullptr;
    ASSERT_TRUE(m->GetMerchManager()->FindMerch(L"600000", 1, merch));

    CString before;
    const marketsim::Date next = marketsim::AddDays(TradingDay(), 1);
    before.Format(L"%04d-%02d-%02d 00:00:00", next / 10000, next / 100 % 100, next % 100);
    const auto* list = MmiCast<CMmiNewsRespLandMine>(Ask(m.p, data, MineList(1, L"600000", before)));
    ASSERT_TRUE(list);
    const size_t listed = CountMines(list->m_mapLandMine);
    ASSERT_GT(listed, 20u);
    EXPECT_LE(listed, 200u);
    const int64_t now = m->GetServerTime().GetTime();
    for (const auto& [time, mines] : list->m_mapLandMine)
        for (const T_LandMineTitle& t : mines) {
            EXPECT_LE(time, now);
            // The time text is the key's moment in GMT.
            EXPECT_EQ(t.m_StrUpdateTime, CGmtTime(time).Format(L"%Y-%m-%d %H:%M:%S"));
            EXPECT_FALSE(t.m_StrTitle.IsEmpty());
            EXPECT_GT(t.m_iConLen, 0);
            EXPECT_FALSE(t.m_bContent) << "a list carries no content";
        }
    EXPECT_EQ(CountMines(merch->m_mapLandMine), listed);
    ASSERT_EQ(view.mineMerchs.size(), 1u);
    EXPECT_EQ(view.mineMerchs[0], merch);
    ASSERT_EQ(news.heard.size(), 1u);
    EXPECT_EQ(news.heard[0], std::make_pair(int(ECTRespNewsLandMine), merch));

    // One mine's content, by its id: only that mine changes.
    const auto newest = std::prev(merch->m_mapLandMine.end());
    const T_LandMineTitle asked = newest->second.front();
    const auto* content = MmiCast<CMmiNewsRespLandMine>(Ask(m.p, data, MineContent(1, L"600000", asked.m_iInfoIndex)));
    ASSERT_TRUE(content);
    ASSERT_EQ(CountMines(content->m_mapLandMine), 1u);
    const T_LandMineTitle& got = content->m_mapLandMine.begin()->second.front();
    EXPECT_EQ(got.m_iInfoIndex, asked.m_iInfoIndex);
    EXPECT_TRUE(got.m_bContent);
    EXPECT_GT(got.m_StrContent.GetLength(), 10);
    EXPECT_EQ(CountMines(merch->m_mapLandMine), listed);
    const T_LandMineTitle& kept = merch->m_mapLandMine[newest->first].front();
    EXPECT_TRUE(kept.m_bContent);
    EXPECT_EQ(kept.m_StrContent, got.m_StrContent);
    EXPECT_EQ(news.heard.size(), 2u);

    // The list again: nothing doubled, the content read stays.
    ASSERT_TRUE(MmiCast<CMmiNewsRespLandMine>(Ask(m.p, data, MineList(1, L"600000", before))));
    EXPECT_EQ(CountMines(merch->m_mapLandMine), listed);
    EXPECT_TRUE(merch->m_mapLandMine[newest->first].front().m_bContent);
    EXPECT_EQ(merch->m_mapLandMine[newest->first].front().m_StrContent, got.m_StrContent);

    // An id nobody published and a merchandise without mines answer empty and change nothing.
    const auto* unknown = MmiCast<CMmiNewsRespLandMine>(Ask(m.p, data, MineContent(1, L"600000", 7)));
    ASSERT_TRUE(unknown);
    EXPECT_TRUE(unknown->m_mapLandMine.empty());
    EXPECT_EQ(CountMines(merch->m_mapLandMine), listed);
    const auto* index = MmiCast<CMmiNewsRespLandMine>(Ask(m.p, data, MineList(0, L"000001", before)));
    ASSERT_TRUE(index);
    EXPECT_TRUE(index->m_mapLandMine.empty());

    // A removed news listener is not told again.
    m->DelViewNewsListner(&news);
    const size_t heard = news.heard.size();
    ASSERT_TRUE(Ask(m.p, data, MineList(1, L"600000", before)));
    EXPECT_EQ(news.heard.size(), heard);
    m->DelViewListner(&view);
    m->DelDataListner(&data);
}

// A reply merges into what the merchandise keeps: known mines are replaced in place, contents are
// only ever added, mines of the same moment stay side by side.
TEST(LandMineRequests, MergeKeepsContentsAndNeighbours)
{
    auto Mine = [](int id, const wchar_t* title, bool content) {
        T_LandMineTitle t;
        t.m_iInfoIndex = id;
        t.m_StrTitle = title;
        t.m_iConLen = 10;
        if (content) {
            t.m_bContent = TRUE;
            t.m_StrContent = CString(title) + L"的内容";
        }
        return t;
    };
    LandMineMap kept;
    kept[100] = {Mine(1, L"甲", true), Mine(2, L"乙", false)};
    kept[200] = {Mine(3, L"丙", false)};
    LandMineMap reply;
    reply[100] = {Mine(1, L"甲改", false), Mine(4, L"丁", false)};
    reply[200] = {Mine(3, L"丙", true)};
    reply[300] = {Mine(5, L"戊", false)};
    MergeLandMines(kept, reply);
    const struct Want {
        int64_t time;
        size_t at;
        int id;
        const wchar_t* title;
        const wchar_t* content;
    } wants[] = {
        {100, 0, 1, L"甲改", L"甲的内容"}, {100, 1, 2, L"乙", L""}, {100, 2, 4, L"丁", L""},
        {200, 0, 3, L"丙", L"丙的内容"},   {300, 0, 5, L"戊", L""},
    };
    EXPECT_EQ(CountMines(kept), std::size(wants));
    for (const Want& w : wants) {
        ASSERT_GT(kept[w.time].size(), w.at) << w.id;
        const T_LandMineTitle& t = kept[w.time][w.at];
        EXPECT_EQ(t.m_iInfoIndex, w.id);
        EXPECT_EQ(t.m_StrTitle, CString(w.title)) << w.id;
        EXPECT_EQ(t.m_StrContent, CString(w.content)) << w.id;
        EXPECT_EQ(t.m_bContent != FALSE, std::wcslen(w.content) > 0) << w.id;
    }
}
