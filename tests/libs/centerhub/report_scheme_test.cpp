// Named column schemes: the report types' schemes and the user's own as one map, taken back
// whole (only changed report types announced), the user's own kept across a restart.
#include "centerhub/ReportScheme.h"

#include "centerhub_test_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The caption is looked up from the type, so a test gives only type and width, and a column it
// puts into a scheme has the caption that belongs to its type.
T_HeadInfo Column(int type, int width)
{
    T_HeadInfo h;
    h.m_eReportHeader = type;
    h.m_StrHeadNameCn = CReportScheme::GetReportHeaderCnName(type);
    h.m_iHeadWidth = width;
    return h;
}

// Puts the CReportScheme that Instance() returns into the state of user "erin" for one scope. The
// private root is set before Construct, and the listener is added last, so whatever Construct
// might announce is not in changed. The destructor takes it all back.
struct SchemeUser {
    // Borrowed, not owned: the destructor unhooks from it but does not delete it, and a later
    // SchemeUser works on whatever Instance() returns again.
    CReportScheme* rs = CReportScheme::Instance();
    struct Notify : CReportSchemeNotify {
        std::vector<int> changed;
        // Types are kept in the order they are announced, repeats included, so comparing the whole
        // vector also catches a wrong order or a type announced twice. The second argument is
        // ignored.
        void OnReportSchemeChanged(int type, int) override { changed.push_back(type); }
    } notify;
    explicit SchemeUser(const char* folder)
    {
        // Only the private root of this configuration is used; no manager is created from it.
        T_CenterConfig c = centerhub_test::ManualConfig(10, 0, 7, folder);
        rs->SetPrivateRoot(c.m_StrPrivateRoot);
        rs->Construct(L"erin");
        rs->AddNotify(&notify);
    }
    // The listener goes first: notify is a member and dies with this object, so a pointer left
    // registered would dangle. After that the root and the user are reset, so the next test does
    // not begin as "erin".
    ~SchemeUser()
    {
        rs->DelNotify(&notify);
        rs->SetPrivateRoot(CString());
        rs->Construct(CString());
    }
};

}  // namespace

TEST(ReportSchemeMap, ReportTypesAreBuiltInSchemesInTheirOrder)
{
    SchemeUser u("scheme-map");
    HeadNodeMap map;
    u.rs->GetAllReportHeadData(map, 0);
    ASSERT_TRUE(map.count(CReportScheme::GetReportHeadName(ERTStockCn)));
    // operator[] would insert an empty node for an unknown name, so the ASSERT on count above has
    // to come first.
    const T_HeadNode& stocks = map[CReportScheme::GetReportHeadName(ERTStockCn)];
    EXPECT_EQ(stocks.m_iId, ERTStockCn);
    EXPECT_EQ(stocks.m_bSystem, 1);
    CArray<T_HeadInfo, const T_HeadInfo&> heads;
    int fixed = 0;
    // The same scheme read the other way, by report type instead of by name; column count and
    // fixed columns must agree with the map's node.
    u.rs->GetReportHeadInfoList(ERTStockCn, heads, fixed);
    ASSERT_EQ(stocks.m_aHeads.size(), size_t(heads.GetSize()));
    EXPECT_EQ(stocks.m_iFixCol, fixed);
    for (const auto& [name, node] : map)
        EXPECT_EQ(name.Find(L"保留"), -1);  // reserved report types offer no scheme
    CStringArray names;
    CReportScheme::GetAllHeadNames(map, names);
    ASSERT_EQ(size_t(names.GetSize()), map.size());
    // The map is keyed by name, so its own order says nothing about the ids; GetAllHeadNames has
    // to put them in rising order. The strict comparison also rules out two schemes with one id.
    for (int i = 1; i < names.GetSize(); ++i)
        EXPECT_LT(map[names[i - 1]].m_iId, map[names[i]].m_iId);
    EXPECT_EQ(names[0], CReportScheme::GetReportHeadName(0));
}

// Each case edits a fresh copy of the map and hands it back. An emptied or missing built-in scheme
// is neither announced nor applied: the report type keeps the columns it had.
TEST(ReportSchemeMap, TakingTheMapBackChangesOnlyWhatChanged)
{
    struct Case {
        const char* why;
        std::function<void(HeadNodeMap&)> edit;
        // Compared as a whole, so order counts too: the case with two types expects ERTStockCn
        // before ERTExp.
        std::vector<int> announced;
        int stockColumns;  // -1: as before
    } cases[] = {
        {"nothing changed", [](HeadNodeMap&) {}, {}, -1},
        {"a width", [](HeadNodeMap& m) { m[CReportScheme::GetReportHeadName(ERTStockCn)].m_aHeads[3].m_iHeadWidth = 99; },
         {ERTStockCn}, -1},
        {"columns of two types",
         [](HeadNodeMap& m) {
             m[CReportScheme::GetReportHeadName(ERTStockCn)].m_aHeads = {Column(1, 70), Column(2, 80)};
             // Only the number of fixed columns changes here, which is enough for the type to be
             // announced.
             m[CReportScheme::GetReportHeadName(ERTExp)].m_iFixCol = 1;
         },
         {ERTStockCn, ERTExp}, 2},
        {"a built-in emptied", [](HeadNodeMap& m) { m[CReportScheme::GetReportHeadName(ERTStockCn)].m_aHeads.clear(); },
         {}, -1},
        {"a built-in missing", [](HeadNodeMap& m) { m.erase(CReportScheme::GetReportHeadName(ERTStockCn)); }, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Made anew inside the loop, so changed starts empty for each case and the listener of the
        // case before is already removed.
        SchemeUser u("scheme-map-back");
        CArray<T_HeadInfo, const T_HeadInfo&> before;
        int fixed = 0;
        // Read again for each case, so a -1 is measured against the state just before this edit
        // and not against the built-in defaults.
        u.rs->GetReportHeadInfoList(ERTStockCn, before, fixed);
        HeadNodeMap map;
        u.rs->GetAllReportHeadData(map, 0);
        c.edit(map);
        u.rs->ReSetAllReportHeadData(map);
        EXPECT_EQ(u.notify.changed, c.announced);
        CArray<T_HeadInfo, const T_HeadInfo&> after;
        u.rs->GetReportHeadInfoList(ERTStockCn, after, fixed);
        EXPECT_EQ(after.GetSize(), c.stockColumns < 0 ? before.GetSize() : c.stockColumns);
    }
}

TEST(ReportSchemeMap, UserSchemesSurviveARestartAndCanBeDropped)
{
    SchemeUser u("scheme-map-user");
    HeadNodeMap map;
    u.rs->GetAllReportHeadData(map, 0);
    T_HeadNode mine;
    mine.m_StrName = L"我的表头";
    // The user's schemes sort by id along with the built-in ones. 23 and 24 put these two behind
    // the others, which the check on the last name further down relies on.
    mine.m_iId = 23;
    mine.m_iFlag = 1;
    mine.m_iFixCol = 2;
    mine.m_aHeads = {Column(1, 70), Column(15, 66)};
    map[mine.m_StrName] = mine;
    T_HeadNode empty;
    empty.m_StrName = L"空表头";
    empty.m_iId = 24;
    map[empty.m_StrName] = empty;
    u.rs->ReSetAllReportHeadData(map);
    // The built-in schemes went back as they came, and adding schemes of the user's own is not
    // announced as a change of any report type.
    EXPECT_TRUE(u.notify.changed.empty());

    // Switching to another user and back stands in for the restart. The other user's map lacks the
    // scheme, so what "erin" gets afterwards must have been stored for her and not merely left in
    // memory.
    u.rs->Construct(L"someone-else");
    HeadNodeMap other;
    u.rs->GetAllReportHeadData(other, 0);
    EXPECT_FALSE(other.count(L"我的表头"));
    u.rs->Construct(L"erin");
    HeadNodeMap again;
    u.rs->GetAllReportHeadData(again, 0);
    ASSERT_TRUE(again.count(L"我的表头"));
    const T_HeadNode& back = again[L"我的表头"];
    EXPECT_EQ(back.m_iId, 23);
    EXPECT_EQ(back.m_bSystem, 0);
    EXPECT_EQ(back.m_iFixCol, 2);
    ASSERT_EQ(back.m_aHeads.size(), 2u);
    EXPECT_EQ(back.m_aHeads[1].m_eReportHeader, 15);
    EXPECT_EQ(back.m_aHeads[1].m_iHeadWidth, 66);
    ASSERT_TRUE(again.count(L"空表头"));
    // A scheme of the user's own may be empty and is still kept, unlike a built-in one, where an
    // empty column list is ignored.
    EXPECT_TRUE(again[L"空表头"].m_aHeads.empty());
    CStringArray names;
    CReportScheme::GetAllHeadNames(again, names);
    EXPECT_EQ(names[names.GetSize() - 1], CString(L"空表头"));

    // Leaving out a scheme of the user's own deletes it, while leaving out a built-in one changes
    // nothing. The map handed back must therefore hold every user scheme that is to stay.
    again.erase(L"我的表头");
    u.rs->ReSetAllReportHeadData(again);
    u.rs->Construct(L"erin");
    HeadNodeMap last;
    u.rs->GetAllReportHeadData(last, 0);
    EXPECT_FALSE(last.count(L"我的表头"));
    EXPECT_TRUE(last.count(L"空表头"));
}

// Needs no SchemeUser, since both calls are static and work on names alone.
TEST(ReportSchemeMap, AvailableColumnsAreThoseNotChosen)
{
    CStringArray chosen, available, all;
    chosen.Add(L"代码");
    chosen.Add(L"涨幅%");
    CReportScheme::GetHead(chosen, available);
    CReportScheme::GetAllHeadNames(all);
    // Every named column but the chosen ones; the numbers without a column (their stand-in
    // captions "字段19", "字段34", ...) are not offered.
    int iNamed = 0;
    for (int i = 0; i < all.GetSize(); ++i)
        iNamed += all[i].Left(2) != L"字段";
    // Both chosen captions are named columns and were counted above, hence minus 2.
    EXPECT_EQ(available.GetSize(), iNamed - 2);
    for (int i = 0; i < available.GetSize(); ++i) {
        EXPECT_TRUE(available[i] != L"代码" && available[i] != L"涨幅%");
        EXPECT_NE(available[i].Left(2), CString(L"字段")) << i;
    }
    EXPECT_EQ(available[0], CString(L"序号"));
    EXPECT_EQ(available[1], CString(L"名称"));
    // Where the stand-ins stood the named neighbours follow each other.
    auto at = [&](const wchar_t* name) {
        for (int i = 0; i < available.GetSize(); ++i)
            if (available[i] == name)
                return i;
        return -1;
    };
    // Checked first because a missing name gives -1, and -1 + 1 = 0 would look like a valid
    // position in the next comparison.
    ASSERT_GE(at(L"比值"), 0);
    EXPECT_EQ(at(L"委比"), at(L"比值") + 1);
    EXPECT_EQ(at(L"成交价1"), at(L"时间") + 1);
}

TEST(ReportSchemeMap, DerivativeColumnsHaveNamesAndTheirOwnDefaultSets)
{
    const struct {
        int type;
        const wchar_t* cn;
    } names[] = {{41, L"正股代码"},   {42, L"正股名称"}, {45, L"行使价"},     {46, L"到期日"},
                 {49, L"溢价%"},      {53, L"类型"},     {57, L"引申波幅%"},  {58, L"对冲值"},
                 {60, L"杠杆比率"},   {61, L"实际杠杆"}, {62, L"换股比率"},   {64, L"街货比%"},
                 {111, L"换股价"},    {112, L"收回价"},  {117, L"街货量(百万)"}, {118, L"换股比例"}};
    // Type to caption and back again must give the same type, so no two columns may share a
    // caption. 62 and 118, for example, differ only in their last character.
    for (const auto& n : names) {
        EXPECT_EQ(CReportScheme::GetReportHeaderCnName(n.type), CString(n.cn)) << n.type;
        EXPECT_EQ(CReportScheme::GetReportHeaderEType(n.cn), n.type) << n.type;
        EXPECT_EQ(CReportScheme::GetReportHeaderEnName(n.type).Find(L"Field"), -1) << n.type;
    }

    SchemeUser u("scheme-derivatives");
    const struct {
        int reportType;
        std::vector<int> columns;
    } sets[] = {
        {ERTWarrantHk, {0, 1, 2, 6, 15, 14, 28, 29, 11, 12, 53, 41, 42, 45, 46, 62, 49, 60, 61, 57, 58, 64, 117, 118}},
        {ERTBullBear, {0, 1, 2, 6, 15, 14, 28, 29, 11, 12, 53, 41, 45, 112, 46, 62, 49, 60, 61, 64, 117, 111}},
    };
    // Order counts as well as content. Both sets begin with the same twelve columns, up to 41;
    // then the second leaves out 42, 57, 58 and 118 and has 112 right after the strike 45, and 111
    // at the end.
    for (const auto& s : sets) {
        CArray<T_HeadInfo, const T_HeadInfo&> heads;
        int fixed = 0;
        u.rs->GetReportHeadInfoList(s.reportType, heads, fixed);
        std::vector<int> got;
        for (int i = 0; i < heads.GetSize(); ++i)
            got.push_back(heads[i].m_eReportHeader);
        EXPECT_EQ(got, s.columns) << s.reportType;
    }

    // The contracts' columns are a scheme of their own, listed by name.
    HeadNodeMap map;
    u.rs->GetAllReportHeadData(map, 0);
    EXPECT_EQ(CReportScheme::GetReportHeadName(ERTBullBear), CString(L"牛熊证"));
    ASSERT_TRUE(map.count(L"牛熊证"));
    EXPECT_EQ(map[L"牛熊证"].m_iId, ERTBullBear);
}

TEST(ReportSchemeMap, ASavedDerivativeSchemeKeepsItsColumnsByType)
{
    SchemeUser u("scheme-derivatives-saved");
    CArray<T_HeadInfo, const T_HeadInfo&> heads;
    // The types 1, 118, 112 are in neither rising nor default order, so getting them back this way
    // shows that the saved order is kept.
    heads.Add(Column(1, 70));
    heads.Add(Column(118, 90));
    heads.Add(Column(112, 80));
    u.rs->SetReportHeadInfoList(ERTBullBear, heads, 2);
    u.rs->Construct(L"someone-else");
    u.rs->Construct(L"erin");
    CArray<T_HeadInfo, const T_HeadInfo&> back;
    int fixed = 0;
    u.rs->GetReportHeadInfoList(ERTBullBear, back, fixed);
    ASSERT_EQ(back.GetSize(), 3);
    EXPECT_EQ(back[1].m_eReportHeader, 118);
    EXPECT_EQ(back[1].m_StrHeadNameCn, CString(L"换股比例"));
    EXPECT_EQ(back[2].m_iHeadWidth, 80);
    // fixed was 0 before the call, so the 2 comes from what was saved.
    EXPECT_EQ(fixed, 2);
}

// The options T-quote reads report type 12: every column it can show has a caption of its own,
// and the default set carries both modes' columns with the quote group before the strike.
TEST(ReportSchemeMap, OptionColumnsHaveCaptionsAndTheirDefaultSet)
{
    const struct {
        int type;
        const wchar_t* cn;
    } names[] = {{55, L"内在价值"},     {178, L"昨收/今开"},     {179, L"成交量"},       {180, L"最新(现量)"},
                 {181, L"最高/最低"},   {182, L"Delta"},         {183, L"Gamma"},        {184, L"Vega"},
                 {185, L"Theta"},       {186, L"Rho"},           {187, L"时间价值"},     {188, L"历史波动率%"},
                 {189, L"隐含波动率%"}, {190, L"买价(波动率%)"}, {191, L"卖价(波动率%)"}, {192, L"持仓(增减)"},
                 {193, L"合约价值"}};
    for (const auto& n : names) {
        EXPECT_EQ(CReportScheme::GetReportHeaderCnName(n.type), CString(n.cn)) << n.type;
        EXPECT_EQ(CReportScheme::GetReportHeaderEType(n.cn), n.type) << n.type;
        EXPECT_EQ(CReportScheme::GetReportHeaderEnName(n.type).Find(L"Field"), -1) << n.type;
        EXPECT_GT(CReportScheme::GetReportColDefaultWidth(n.type), 0) << n.type;
    }

    SchemeUser u("scheme-options");
    CArray<T_HeadInfo, const T_HeadInfo&> heads;
    // Starts at -1 because 0 is the expected answer; a call that left it untouched would be
    // noticed.
    int fixed = -1;
    u.rs->GetReportHeadInfoList(ERTOptionCn, heads, fixed);
    std::vector<int> got;
    for (int i = 0; i < heads.GetSize(); ++i)
        got.push_back(heads[i].m_eReportHeader);
    // Not every captioned column is in the default set: 178, 180, 181 and 193 have names above but
    // are not among these twenty.
    EXPECT_EQ(got, (std::vector<int>{192, 179, 14, 6, 182, 183, 184, 185, 186, 189, 188, 55, 187, 190, 191, 28, 30, 29, 31, 45}));
    EXPECT_EQ(fixed, 0);
    // A strike column made anew, and the put side's copies of the call columns.
    struct {
        int type;
        const wchar_t* cn;
        int width;
    } made[] = {{45, L"行使价", 90}, {1192, L"持仓(增减)", 110}, {1031, L"卖量", 70}, {-1, L"", 70}};
    // A put column is the call column's type plus 1000 and takes its caption: 1192 reads like 192,
    // 1031 like 31. The type itself stays as given. Even -1 is accepted, with an empty caption and
    // a width of 70.
    for (const auto& c : made) {
        T_HeadInfo h;
        h.InitilizeHeadInfo(c.type);
        EXPECT_EQ(h.m_eReportHeader, c.type);
        EXPECT_EQ(h.m_StrHeadNameCn, CString(c.cn)) << c.type;
        EXPECT_EQ(h.m_iHeadWidth, c.width) << c.type;
    }
    // A copy, so heads[0] stays as it was for the comparison. Changing the type from 192 to 1192
    // must leave caption and width alone.
    T_HeadInfo put = heads[0];
    put.ChangeReportHeader(put.m_eReportHeader + 1000);
    EXPECT_EQ(put.m_eReportHeader, 1192);
    EXPECT_EQ(put.m_StrHeadNameCn, heads[0].m_StrHeadNameCn);
    EXPECT_EQ(put.m_iHeadWidth, heads[0].m_iHeadWidth);
    // The warrant layouts keep their own set.
    u.rs->GetReportHeadInfoList(ERTWarrantCn, heads, fixed);
    // heads still held the option columns, with 179 in second place, and fixed was 0. Finding 1
    // and 3 shows that the call replaces the array's content and does not append to it.
    ASSERT_GT(heads.GetSize(), 2);
    EXPECT_EQ(heads[1].m_eReportHeader, 1);
    EXPECT_EQ(fixed, 3);
}
