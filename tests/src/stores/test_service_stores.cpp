// The stores the business replies fill: the smart stock-model catalogue and today's stock
// pool, with their damaged replies.
#include "stores/SmartStockModelStore.h"
#include "stores/TodayStockArray.h"

#include "commonlib/UrlParser.h"
#include "ioview/panels/IoViewTodayStockPool.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// The result is inserted as it is and must be JSON itself. Code 0 marks a good reply; other codes
// are for the cases where the reply is refused.
std::string Reply(const std::string& result, int code = 0)
{
    return "{\"code\":" + std::to_string(code) + ",\"message\":\"ok\",\"result\":" + result + "}";
}

// The exception text a reply raises; empty when it raises none.
template <class F>
std::string Raised(F f)
{
    // Only std::exception is caught; anything else would fail the test. Comparing the text tells
    // apart failures that an exception type alone would not.
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return std::string();
}

// The store is one object shared by the whole process. It is cleared before and after each test,
// so that no type or model reaches the next one.
class ModelStoreFixture : public ::testing::Test {
protected:
    void SetUp() override { store->Clear(); }
    void TearDown() override { store->Clear(); }
    CSmartStockModelStore* store = CSmartStockModelStore::Instance();
};

}  // namespace

TEST_F(ModelStoreFixture, TypesAreRenamedAndKeepTheirModels)
{
    // The second entry has no type code and is left out, so only type A is created.
    ASSERT_TRUE(store->AnalysisStockModeType(
        Reply("[{\"typeSort\":1,\"typeId\":3,\"typeName\":\"x\",\"typeCode\":\"A\"},{\"typeName\":\"no code\"}]")));
    CString last;
    ASSERT_TRUE(store->AnalysisModleInfo(Reply("[{\"modeId\":7,\"modeName\":\"m\",\"modeCode\":\"M\",\"typeCode\":\"A\"}]"), last));
    EXPECT_EQ(last, L"A");
    // A later type reply updates the name of A from "x" to "y" but must not replace the whole
    // entry, or the model filed in between would be lost.
    ASSERT_TRUE(store->AnalysisStockModeType(Reply("[{\"typeName\":\"y\",\"typeCode\":\"A\"}]")));
    ASSERT_EQ(store->GetTypes().size(), 1u);
    const T_SmartStockModelType& a = store->GetTypes().at(L"A");
    EXPECT_EQ(a.m_StrName, L"y");
    ASSERT_EQ(a.m_aModels.size(), 1u);
    EXPECT_EQ(a.m_aModels[0].m_StrName, L"m");
}

TEST_F(ModelStoreFixture, ModelsAreFiledByTypeReplacedByIdAndCode)
{
    CString last;
    // Type and model code are carried by each entry, but a missing type falls back to the one
    // before it: "again" goes to A and Q goes to B. A model is replaced only if both id and code
    // match, so 7/N stands beside 7/M.
    ASSERT_TRUE(store->AnalysisModleInfo(Reply("["
                                               "{\"modeId\":7,\"modeCode\":\"M\",\"modeName\":\"first\",\"typeCode\":\"A\"},"
                                               "{\"modeId\":7,\"modeCode\":\"M\",\"modeName\":\"again\"},"  // type of the one before
                                               "{\"modeId\":7,\"modeCode\":\"N\",\"typeCode\":\"A\"},"
                                               "{\"modeId\":8,\"modeCode\":\"\",\"typeCode\":\"A\"},"       // no code: ignored
                                               "{\"modeId\":\"9\",\"modeCode\":\"P\",\"modeName\":5,\"typeCode\":\"B\"},"
                                               "{\"modeCode\":\"Q\"}"
                                               "]"),
                                         last));
    // The type of the last model, here taken over from the entry before because Q names none.
    EXPECT_EQ(last, L"B");
    ASSERT_EQ(store->GetTypes().size(), 2u);
    const T_SmartStockModelType& a = store->GetTypes().at(L"A");
    EXPECT_TRUE(a.m_StrName.IsEmpty());  // known only through its models
    ASSERT_EQ(a.m_aModels.size(), 2u);
    // The replacement stays at the place of the first one, so the order within a type does not
    // change.
    EXPECT_EQ(a.m_aModels[0].m_StrName, L"again");
    EXPECT_EQ(a.m_aModels[1].m_StrCode, L"N");
    const T_SmartStockModelType& b = store->GetTypes().at(L"B");
    ASSERT_EQ(b.m_aModels.size(), 2u);
    EXPECT_EQ(b.m_aModels[0].m_iId, 0);  // "9" is a text, not a number
    // A name given as the number 5 is treated like a missing one. The model itself is kept.
    EXPECT_TRUE(b.m_aModels[0].m_StrName.IsEmpty());
    EXPECT_EQ(b.m_aModels[1].m_StrCode, L"Q");
}

TEST_F(ModelStoreFixture, LookupsAndThePageAddress)
{
    EXPECT_FALSE(store->HasType(L"A"));
    T_SmartStockModel model;
    // A recognisable value, to show that a failed lookup leaves the caller's model untouched.
    model.m_iId = -5;
    EXPECT_FALSE(store->GetFirstModel(L"A", model));
    EXPECT_EQ(model.m_iId, -5);
    // An unknown code gives an empty text here and -1 for the id below.
    EXPECT_TRUE(store->FindTypeCode(L"M").IsEmpty());
    EXPECT_EQ(store->FindModelId(L"M"), -1);

    CString last;
    // Model code M is filed under both A and C with different ids, which makes the search order of
    // the lookups visible.
    ASSERT_TRUE(store->AnalysisModleInfo(Reply("[{\"modeId\":1,\"modeCode\":\"M\",\"typeCode\":\"A\"},"
                                               "{\"modeId\":2,\"modeCode\":\"M\",\"typeCode\":\"C\"},"
                                               "{\"modeId\":3,\"modeCode\":\"K\",\"typeCode\":\"C\"}]"),
                                         last));
    EXPECT_TRUE(store->HasType(L"C"));
    ASSERT_TRUE(store->GetFirstModel(L"C", model));
    EXPECT_EQ(model.m_iId, 2);
    EXPECT_EQ(store->FindModelId(L"M"), 2);       // the type that sorts last
    EXPECT_EQ(store->FindTypeCode(L"M"), L"A");   // the type that sorts first
    EXPECT_EQ(store->FindTypeCode(L"C"), L"C");   // a type's own code

    CUrlConfig::Instance()->SetUrl(L"smartStockModle", L"https://models.example.test/page.html");
    // An empty type code or an empty model code gives no address at all.
    EXPECT_TRUE(store->GetModelPageUrl(L"", L"M").IsEmpty());
    EXPECT_TRUE(store->GetModelPageUrl(L"A", L"").IsEmpty());
    // K is filed under C, yet the address carries the type A that was passed in. The id 3 is
    // looked up by model code alone. The address is parsed so that the order of its parameters
    // does not matter.
    UrlParser url(store->GetModelPageUrl(L"A", L"K").GetString());
    EXPECT_EQ(url.GetHost(), L"models.example.test");
    EXPECT_EQ(url.GetQueryValue(L"modelCode"), L"K");
    EXPECT_EQ(url.GetQueryValue(L"modelTypeCode"), L"A");
    EXPECT_EQ(url.GetQueryValue(L"modeId"), L"3");
}

TEST_F(ModelStoreFixture, DamagedRepliesChangeNothing)
{
    CString last = L"before";
    // One type without models is the state every damaged reply has to leave behind.
    ASSERT_TRUE(store->AnalysisStockModeType(Reply("[{\"typeName\":\"x\",\"typeCode\":\"A\"}]")));
    struct Case {
        std::string json;
        const char* typeText;   // what the type parser raises
        const char* modelText;  // what the model parser raises
    };
    // Entries with code Z would show up as a new type if a refused reply were stored after all. A
    // result that is an object raises only in the type parser; the model parser accepts it
    // silently and files nothing. An array at the top counts as having no code key.
    const Case cases[] = {
        {"{\"message\":\"\",\"result\":[]}", "AnalysisStockModeType failed, json string no have code key",
         "AnalysisModleInfo failed, stockmodleType json string no have code key"},
        {"{\"code\":0,\"message\":\"\"}", "AnalysisStockModeType failed, json string no have result key",
         "AnalysisModleInfo failed, stockmodleType json string no have result key"},
        {"{\"code\":0,\"result\":[{\"typeCode\":\"Z\",\"modeCode\":\"Z\"}]}",
         "AnalysisStockModeType failed, json string no have message key",
         "AnalysisModleInfo failed, stockmodleType json string no have message key"},
        {Reply("[{\"typeCode\":\"Z\",\"modeCode\":\"Z\"}]", 1), "AnalysisStockModeType failed, json code value no equal 0",
         "AnalysisModleInfo failed, stockmodleType json code value no equal 0"},
        {Reply("{\"typeCode\":\"Z\"}"), "AnalysisStockModeType failed, jresult is not array", ""},
        {"[1,2]", "AnalysisStockModeType failed, json string no have code key",
         "AnalysisModleInfo failed, stockmodleType json string no have code key"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Raised([&] { store->AnalysisStockModeType(c.json); }), c.typeText) << c.json;
        EXPECT_EQ(Raised([&] { store->AnalysisModleInfo(c.json, last); }), c.modelText) << c.json;
        EXPECT_EQ(store->GetTypes().size(), 1u) << c.json;
        EXPECT_TRUE(store->GetTypes().at(L"A").m_aModels.empty());
    }
    // A code that is not a number raises jsoncpp's own exception.
    EXPECT_FALSE(Raised([&] { store->AnalysisStockModeType("{\"code\":\"x\",\"message\":\"\",\"result\":[]}"); }).empty());
    // Text that is not JSON: false, nothing changes.
    last = L"before";
    // Broken JSON is reported by the return value and not by an exception, unlike a well-formed
    // reply with missing keys.
    EXPECT_FALSE(store->AnalysisStockModeType("{\"code\":0,"));
    EXPECT_FALSE(store->AnalysisModleInfo("", last));
    EXPECT_EQ(last, L"before");
    EXPECT_EQ(store->GetTypes().size(), 1u);
}

namespace {

// A view that notes each notification in a log shared with other views, so a test sees who was
// told, how often and in which order.
class CountingPoolView : public CIoViewTodayStockPool {
public:
    // The log belongs to the test and must outlive the view. Constructing a view is enough to
    // register it: the test below never adds its second view by hand, and it is still told.
    explicit CountingPoolView(std::vector<int>* log, int id) : m_log(log), m_id(id) {}
    void OnPoolDataChanged(CTodayStockPool* pPool) override
    {
        // The base class handles the change first, so the log entry is made only after the view's
        // own update has run.
        CIoViewTodayStockPool::OnPoolDataChanged(pPool);
        m_log->push_back(m_id);
        // Handles a null pool as an empty one.
        m_iShown = pPool ? pPool->GetSize() : 0;
    }
    INT_PTR GetShownCount() const { return m_iShown; }

private:
    INT_PTR m_iShown = 0;
    std::vector<int>* m_log;
    int m_id;
};

}  // namespace

TEST(TodayStockPool, RecordsInReplyOrderAndEveryViewTold)
{
    // The pool is shared by the tests and keeps its records between them, so each test fills it
    // before checking its content.
    CTodayStockPool* pool = GetTodayStockArray();
    std::vector<int> told;
    CountingPoolView first(&told, 1);
    CountingPoolView second(&told, 2);
    pool->AddView(&first);  // registered once only
    // Three records: a complete one, one with values of the wrong JSON type, and an empty object.
    // The last two are kept with default values instead of being dropped.
    pool->ParseJson(Reply("["
                          "{\"seqNum\":1,\"stocktCode\":\"600000\",\"stocktName\":\"浦发银行\",\"price\":\"10.50\","
                          "\"newPrice\":\"10.80\",\"time\":\"09:35\",\"industry\":\"银行\",\"five_rise\":\"1.2%\","
                          "\"twenty_rise\":\"-3%\",\"circulatingStock\":\"280亿\",\"circulatingValue\":\"3000亿\","
                          "\"peRatio\":\"5.1\",\"actualRise\":\"2.86%\",\"marketId\":0},"
                          "{\"seqNum\":\"5\",\"stocktCode\":\"000001\",\"price\":10.5,\"marketId\":1000},"
                          "{}"
                          "]"),
                    "hint");
    ASSERT_EQ(pool->GetSize(), 3);
    const zvq_TodayStockPool::T_TodayStock& a = pool->GetAt(0);
    EXPECT_EQ(a.m_iSeqNum, 1);
    EXPECT_EQ(a.m_StrStockName, L"浦发银行");
    EXPECT_EQ(a.m_StrPrice, L"10.50");
    EXPECT_EQ(a.m_StrNewPrice, L"10.80");
    EXPECT_EQ(a.m_StrTime, L"09:35");
    EXPECT_EQ(a.m_StrIndustry, L"银行");
    EXPECT_EQ(a.m_StrFiveRise, L"1.2%");
    EXPECT_EQ(a.m_StrTwentyRise, L"-3%");
    EXPECT_EQ(a.m_StrCirculatingStock, L"280亿");
    EXPECT_EQ(a.m_StrCirculatingValue, L"3000亿");
    EXPECT_EQ(a.m_StrPeRatio, L"5.1");
    EXPECT_EQ(a.m_StrActualRise, L"2.86%");
    const zvq_TodayStockPool::T_TodayStock& b = pool->GetAt(1);
    EXPECT_EQ(b.m_iSeqNum, 0);          // "5" is a text
    EXPECT_TRUE(b.m_StrPrice.IsEmpty());  // 10.5 is a number
    EXPECT_EQ(b.m_iMarketId, 1000);
    EXPECT_EQ(pool->GetAt(2).m_StrStockCode, L"");
    // The second argument of ParseJson is stored next to the records and comes back unchanged.
    EXPECT_EQ(pool->GetSecondText(), L"hint");
    ASSERT_EQ(told.size(), 2u);  // each view once, in pointer order
    EXPECT_EQ(first.GetShownCount(), 3);
    EXPECT_EQ(second.GetShownCount(), 3);

    // A second reply replaces the first.
    pool->ParseJson(Reply("[{\"stocktCode\":\"600036\"}]"), "");
    ASSERT_EQ(pool->GetSize(), 1);
    EXPECT_EQ(pool->GetAt(0).m_StrStockCode, L"600036");
    // Two replies with two views each make four notifications.
    EXPECT_EQ(told.size(), 4u);
}

// A bad reply changes nothing: the records (and so the rows of the views and the record
// indexes they keep), the second text and the views, which are not told.
TEST(TodayStockPool, DamagedRepliesKeepThePool)
{
    CTodayStockPool* pool = GetTodayStockArray();
    // Declared before the views, so the log is still there when they are destroyed.
    std::vector<int> told;
    struct Case {
        std::string json;
        const char* raised;
    };
    // A code given as the text "0" is refused as a wrong value, not as a missing key. In the last
    // case the first element is good, but the 7 after it refuses the whole list, so no part of a
    // reply may be stored before all elements have been checked.
    const Case cases[] = {
        {Reply("[{}]", 2), "ParseJson failed, json code value no equal 0"},
        {Reply("[{}]", 1), "ParseJson failed, json code value no equal 0"},
        {"{\"code\":\"0\",\"message\":\"\",\"result\":[]}", "ParseJson failed, json code value no equal 0"},
        {"{\"result\":[],\"message\":\"\"}", "ParseJson failed, json string no have code key"},
        {"{\"code\":0,\"message\":\"\"}", "ParseJson failed, json string no have result key"},
        {"{\"code\":0,\"result\":[]}", "ParseJson failed, json string no have message key"},
        {"", "ParseJson failed, json string is not json"},
        {"not json", "ParseJson failed, json string is not json"},
        {"[1,2]", "ParseJson failed, json string no have code key"},
        {Reply("{\"seqNum\":1}"), "ParseJson failed, json result value is not an array"},
        {Reply("[{\"seqNum\":1},7,{\"seqNum\":2}]"), "ParseJson failed, json result element is not an object"},
    };
    for (const Case& c : cases) {
        // Each case starts again from two known records and the second text "before", so a change
        // made by one case cannot hide in the next.
        pool->ParseJson(Reply("[{\"stocktCode\":\"600000\"},{\"stocktCode\":\"600036\"}]"), "before");
        CountingPoolView view(&told, 1);
        // Cleared after the view is created and directly before the call under test, so the log
        // holds only what that call causes.
        told.clear();
        EXPECT_EQ(Raised([&] { pool->ParseJson(c.json, "after"); }), c.raised) << c.json;
        EXPECT_TRUE(told.empty()) << c.json;
        ASSERT_EQ(pool->GetSize(), 2) << c.json;
        // The second record is looked at as well, which shows that the old list is complete and in
        // its order.
        EXPECT_EQ(pool->GetAt(1).m_StrStockCode, L"600036") << c.json;
        EXPECT_EQ(pool->GetSecondText(), L"before") << c.json;
    }
    // An empty list is a good reply: the pool empties and the views hear of it.
    {
        CountingPoolView view(&told, 1);
        told.clear();
        pool->ParseJson(Reply("[]"), "");
        EXPECT_EQ(pool->GetSize(), 0);
        EXPECT_EQ(told.size(), 1u);
    }
    // A view that went away is not called.
    {
        // The view is destroyed at the end of this block, before the next reply is read. It has to
        // leave the pool's list then, or the pool would call a dead object.
        CountingPoolView gone(&told, 9);
    }
    told.clear();
    pool->ParseJson(Reply("[]"), "");
    // This covers the views of the earlier cases too: none of them is registered any more.
    EXPECT_TRUE(told.empty());
}
