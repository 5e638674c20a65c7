// The merchandise field reader: the value of each report field from the realtime, finance
// and plug-in records, its kind, the reference price by market class, and the rule that a
// value of another kind, an unknown field or a null merchandise leaves the caller's output
// as it was.
#include "ioview/price/MerchFieldReader.h"

#include "centerhub/BlockConfig.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Checks the values that T_MerchFieldReader and the two GetMerchField functions give for numbered
// fields. The fixture builds three merchandises with the same records but different market
// classes, and a fourth without records, so that differences in the results come from the class or
// from missing data. GetField stores its result in the reader's single value, which the caller
// then reads as integer, float or text. Outputs start with a marker that isn't the expected
// result, so a value that was written can be told from one that was left alone.
std::string U8(const CString& s)
{
    return std::string(CT2A(s, CP_UTF8));
}

class FieldReader : public ::testing::Test {
public:
    void SetUp() override
    {
        CBreed* breed = manager.AddBreed(0, L"上海");
        // The classes decide the reference price: stocks use the previous close, futures the
        // settlement, while the spot contract uses the settlement for field 4 and the close for
        // the change in field 14.
        stock = Make(*breed, 1, ERTStockCn, L"600000", L"浦发银行");
        future = Make(*breed, 4100, ERTFuturesCn, L"IF2406", L"沪深2406");
        spot = Make(*breed, 4200, ERTMony, L"AU9999", L"黄金");
        // Of the same class as stock but left without Fill, so its zeros come from missing records
        // and not from its market.
        bare = Make(*breed, 2, ERTStockCn, L"000001", L"平安银行");
        Fill(stock);
        Fill(future);
        Fill(spot);
    }

    // Adds a new market on each call, which is why the callers give four different market ids.
    CMerch* Make(CBreed& breed, int marketId, E_ReportType type, const wchar_t* code, const wchar_t* name)
    {
        CMarketInfo info;
        info.m_iMarketId = marketId;
        info.m_eMarketReportType = type;
        CMarket* market = manager.AddMarket(breed, info);
        CMerchInfo mi;
        mi.m_iMarketId = marketId;
        mi.m_StrMerchCode = code;
        mi.m_StrMerchCnName = name;
        return manager.AddMerch(*market, mi);
    }

    // The figures are chosen so that a wrong source shows. Close and settlement are 10 and 8, so
    // the latest price of 10.5 gives a change of 0.5 against one and 2.5 against the other, and a
    // range of 11 to 9 gives an amplitude of 20 or 25 percent.
    static void Fill(CMerch* m)
    {
        CRealtimePrice* p = m->GetOrCreateRealtimePrice();
        p->m_fPricePrevClose = 10.f;
        p->m_fPricePrevAvg = 8.f;  // previous settlement
        p->m_fPriceNew = 10.5f;
        p->m_fPriceOpen = 9.8f;
        p->m_fPriceHigh = 11.f;
        p->m_fPriceLow = 9.f;
        p->m_fPriceAvg = 10.2f;
        p->m_fVolumeCur = 30.f;
        p->m_fVolumeTotal = 1000.f;
        p->m_fAmountTotal = 5e6f;
        p->m_fHoldPrev = 400.f;
        p->m_fHoldCur = 6.f;
        p->m_fHoldTotal = 500.f;
        p->m_fBuyVolume = 600.f;
        p->m_fSellVolume = 400.f;
        p->m_fPriceLimitUp = 11.f;
        p->m_fPriceLimitDown = 9.f;
        for (int i = 0; i < 5; ++i) {
            // The volumes have fractions to show that each level is rounded before summing: the
            // bids give 10 + 11 + 12 + 13 + 14 = 60, where the plain sum would be 62, and the asks
            // give 40 instead of 38. The order imbalance is then 20 / 100 = 0.2 and not 0.24.
            p->m_astBuyPrices[i] = {10.4f - 0.1f * i, 10.4f + i};   // volumes 10.4 .. 14.4
            p->m_astSellPrices[i] = {10.6f + 0.1f * i, 5.6f + i};   // volumes 5.6 .. 9.6
        }
        p->m_TimeCurrent = CMsTime(CGmtTime(1717380000));  // 2024-06-03 10:00:00 in Shanghai
        CFinanceDataNew* f = m->GetOrCreateFinanceData();
        f->SetWord(10, 1000.f);  // share capital
        f->SetWord(11, 400.f);   // circulating shares
        f->SetWord(18, 4.2f);    // net assets per share
        CPluginExtent* e = m->GetOrCreatePluginExtent();
        // Integers and floats are stored by separate calls. Fields 73 and 156 check that the
        // integers at 0 and 34 still come out of the reader as floats.
        e->SetInt(0, 2);
        e->SetFloat(2, 1.25f);
        e->SetFloat(5, 20.f);
        e->SetFloat(11, 60.f);
        e->SetInt(34, 7);
        e->SetFloat(33, 3.5f);
        e->SetFloat(27, -2.f);
        e->SetFloat(28, 2.f);
        m->m_fPrice = 10.f;
        m->m_TimeStamp = CGmtTime(1717383661);  // 11:01:01 in Shanghai
    }

    CMerchManager manager;
    CMerch* stock = nullptr;
    CMerch* future = nullptr;
    CMerch* spot = nullptr;
    CMerch* bare = nullptr;  // no realtime, finance or plug-in record
};

} // namespace

TEST_F(FieldReader, EachFieldGivesItsValueAndKind)
{
    const float kBid = 10 + 11 + 12 + 13 + 14;  // each level's 10.4 + i rounded
    const float kAsk = 6 + 7 + 8 + 9 + 10;      // 5.6 + i rounded
    // Merchandises are named by pointers to members because they don't exist until SetUp has run.
    // Some expected numbers are derived: with a holding change of 500 - 400 = 100 and a volume of
    // 1000, fields 65 and 66 are (1000 + 100) / 2 = 550 and (1000 - 100) / 2 = 450. Fields 67 and
    // 68 do the same with the current 30 and 6: 18 and 12.
    const struct {
        int id;
        CMerch* FieldReader::*merch;
        int kind;
        float number;      // kinds 1 and 2
        const char* text;  // kind 3
    } cases[] = {
        {0, &FieldReader::stock, 1, 0, nullptr},
        {1, &FieldReader::stock, 3, 0, "600000"},
        {2, &FieldReader::stock, 3, 0, "浦发银行"},
        {3, &FieldReader::future, 2, 10.f, nullptr},
        {4, &FieldReader::stock, 2, 10.f, nullptr},       // previous close
        {4, &FieldReader::future, 2, 8.f, nullptr},       // previous settlement
        {4, &FieldReader::spot, 2, 8.f, nullptr},         // spot with the default BuySellType 1
        {5, &FieldReader::stock, 2, 9.8f, nullptr},
        {6, &FieldReader::stock, 2, 10.5f, nullptr},
        {7, &FieldReader::stock, 2, 10.2f, nullptr},
        {8, &FieldReader::stock, 2, 11.f, nullptr},
        {9, &FieldReader::stock, 2, 9.f, nullptr},
        {10, &FieldReader::stock, 2, 30.f, nullptr},
        {11, &FieldReader::stock, 2, 1000.f, nullptr},
        {12, &FieldReader::stock, 2, 5e6f, nullptr},
        {13, &FieldReader::future, 2, 500.f, nullptr},
        {14, &FieldReader::stock, 2, 0.5f, nullptr},
        {14, &FieldReader::future, 2, 2.5f, nullptr},     // futures: against the settlement
        {14, &FieldReader::spot, 2, 0.5f, nullptr},       // other futures classes: the close
        {15, &FieldReader::stock, 2, 5.f, nullptr},
        {15, &FieldReader::future, 2, 31.25f, nullptr},
        {16, &FieldReader::stock, 2, 20.f, nullptr},
        {16, &FieldReader::future, 2, 25.f, nullptr},
        {28, &FieldReader::stock, 2, 10.4f, nullptr},
        {29, &FieldReader::stock, 2, 10.6f, nullptr},
        {30, &FieldReader::stock, 2, 10.4f, nullptr},
        {31, &FieldReader::stock, 2, 5.6f, nullptr},
        {32, &FieldReader::future, 2, 100.f, nullptr},
        {33, &FieldReader::stock, 3, 0, "06/03 10:00:00"},
        {65, &FieldReader::future, 2, 550.f, nullptr},
        {66, &FieldReader::future, 2, 450.f, nullptr},
        {67, &FieldReader::future, 2, 18.f, nullptr},
        {68, &FieldReader::future, 2, 12.f, nullptr},
        {69, &FieldReader::future, 2, 6.f, nullptr},
        {70, &FieldReader::stock, 2, 600.f, nullptr},
        {71, &FieldReader::stock, 2, 400.f, nullptr},
        {73, &FieldReader::stock, 2, 2.f, nullptr},       // an integer plug-in value, as a float
        {76, &FieldReader::stock, 2, 1000.f, nullptr},
        {77, &FieldReader::stock, 2, 400.f, nullptr},
        {84, &FieldReader::stock, 2, 4.2f, nullptr},
        {87, &FieldReader::stock, 2, 4200.f, nullptr},    // circulating shares x latest
        {88, &FieldReader::stock, 2, 10500.f, nullptr},   // share capital x latest
        {89, &FieldReader::stock, 2, 1.5f, nullptr},
        {90, &FieldReader::stock, 2, 11.f, nullptr},      // ask 5
        {94, &FieldReader::stock, 2, 10.6f, nullptr},     // ask 1
        {95, &FieldReader::stock, 2, 9.6f, nullptr},
        {100, &FieldReader::stock, 2, 10.f, nullptr},     // bid 5
        {104, &FieldReader::stock, 2, 10.4f, nullptr},
        {109, &FieldReader::stock, 2, 10.4f, nullptr},
        {127, &FieldReader::stock, 2, 1.25f, nullptr},    // plug-in value 2
        {152, &FieldReader::stock, 3, 0, "11:01:01"},
        {153, &FieldReader::stock, 2, 10.f, nullptr},
        {154, &FieldReader::stock, 2, 5.f, nullptr},
        {155, &FieldReader::stock, 2, 3.5f, nullptr},     // plug-in value 33, a float
        {156, &FieldReader::stock, 2, 7.f, nullptr},      // plug-in value 34, an integer
        {175, &FieldReader::stock, 2, 20.f, nullptr},     // (20 + 60) / 400 x 100
        {176, &FieldReader::stock, 2, 2.f, nullptr},
        {177, &FieldReader::stock, 2, -2.f, nullptr},
        {195, &FieldReader::stock, 2, 11.f, nullptr},
        {196, &FieldReader::stock, 2, 9.f, nullptr},
        {197, &FieldReader::stock, 2, kBid, nullptr},
        {198, &FieldReader::stock, 2, kAsk, nullptr},
        {199, &FieldReader::stock, 2, kBid - kAsk, nullptr},
        {24, &FieldReader::future, 2, (kBid - kAsk) / (kBid + kAsk), nullptr},
    };
    for (const auto& c : cases) {
        T_MerchFieldReader reader(this->*c.merch);
        const T_MerchFieldValue* v = reader.GetField(c.id);
        // The pointer leads to the reader's own value, so the next GetField on the same reader
        // overwrites what an earlier pointer shows. Callers that need two fields at once must copy
        // the first.
        ASSERT_EQ(v, &reader.m_Value);
        // The kind is asserted before reading, since a read of another kind would leave the marker
        // in place and report a confusing number.
        ASSERT_EQ(v->GetKind(), c.kind) << "field " << c.id;
        if (c.kind == 3) {
            CString text;
            v->GetText(text);
            EXPECT_EQ(U8(text), c.text) << "field " << c.id;
        } else if (c.kind == 2) {
            float f = -999.f;
            v->GetFloat(&f);
            // The tolerance grows with the number: 0.0001 for values up to 1, but 500 for the
            // amount of 5000000, as float arithmetic can't keep a fixed distance over that range.
            EXPECT_NEAR(f, c.number, 1e-4f * std::max(1.f, std::abs(c.number))) << "field " << c.id;
        } else {
            int32_t i = -999;
            v->GetInt(i);
            EXPECT_EQ(i, int32_t(c.number)) << "field " << c.id;
        }
    }
}

TEST_F(FieldReader, OrderImbalanceOfAStockAtItsLimits)
{
    CRealtimePrice* p = stock->GetOrCreateRealtimePrice();
    // For a stock at a limit the book is set aside: 1 at the upper limit and -1 at the lower. The
    // lower one has the last word when both are equal to the latest price. A limit of zero counts
    // as none, so 12 with zero limits gives the book's 0.2 again.
    const struct {
        float latest, up, down;
        float expected;
    } cases[] = {
        {10.5f, 11.f, 9.f, 0.2f},     // the book: (60 - 40) / (60 + 40) of the rounded levels
        {11.f, 11.f, 9.f, 1.f},       // at the upper limit
        {9.f, 11.f, 9.f, -1.f},       // at the lower limit
        {9.f, 9.f, 9.f, -1.f},        // both hold: the lower limit wins
        {12.f, 0.f, 0.f, 0.2f},       // no limits: the book alone
        {0.f, 11.f, 9.f, 0.f},        // no latest price: nothing
    };
    const float book = 0.2f;
    for (const auto& c : cases) {
        p->m_fPriceNew = c.latest;
        p->m_fPriceLimitUp = c.up;
        p->m_fPriceLimitDown = c.down;
        // The marker lies outside -1 to 1, so the zero expected without a latest price has to be
        // written by the reader.
        float f = -9;
        GetMerchFieldFloat(stock, 24, &f);
        EXPECT_NEAR(f, c.expected, 1e-5f) << c.latest;
    }
    // A futures contract at its limit keeps the book's value.
    CRealtimePrice* q = future->GetOrCreateRealtimePrice();
    // The contract's upper limit is also 11, so a stock would give 1 here. The same book as the
    // stock's gives 0.2.
    q->m_fPriceNew = 11.f;
    float f = 0;
    GetMerchFieldFloat(future, 24, &f);
    EXPECT_NEAR(f, book, 1e-5f);
}

TEST_F(FieldReader, ChangesNeedALatestPriceAndAReference)
{
    // Change and percent need a latest price and a reference; the amplitude needs the high and the
    // reference but no trade: (11 - 9) / 10 x 100 = 20 with a latest price of 0. Without a
    // reference all three are 0, so nothing is divided by zero.
    const struct {
        float latest, prevClose, high, low;
        float change, percent, amplitude;
    } cases[] = {
        {0.f, 10.f, 11.f, 9.f, 0.f, 0.f, 20.f},         // no trade yet: no change
        {0.000005f, 10.f, 11.f, 9.f, 0.f, 0.f, 20.f},   // within 0.00001 of zero counts as none
        {10.5f, 0.f, 11.f, 9.f, 0.f, 0.f, 0.f},         // no reference
        {10.5f, 10.f, 0.f, 9.f, 0.5f, 5.f, 0.f},        // no high: no amplitude
    };
    CRealtimePrice* p = stock->GetOrCreateRealtimePrice();
    for (const auto& c : cases) {
        p->m_fPriceNew = c.latest;
        p->m_fPricePrevClose = c.prevClose;
        p->m_fPriceHigh = c.high;
        p->m_fPriceLow = c.low;
        // Starting at -1 separates a zero that was written from an output left alone: a change
        // that can't be worked out is reported as 0 and isn't skipped.
        float change = -1, percent = -1, amplitude = -1;
        GetMerchFieldFloat(stock, 14, &change);
        GetMerchFieldFloat(stock, 15, &percent);
        GetMerchFieldFloat(stock, 16, &amplitude);
        EXPECT_NEAR(change, c.change, 1e-5f) << c.latest << " " << c.prevClose;
        EXPECT_NEAR(percent, c.percent, 1e-4f) << c.latest << " " << c.prevClose;
        EXPECT_NEAR(amplitude, c.amplitude, 1e-4f) << c.latest << " " << c.prevClose;
    }
    // Market values fall back to the reference price before the first trade.
    p->m_fPriceNew = 0;
    p->m_fPricePrevClose = 10.f;
    float value = 0;
    GetMerchFieldFloat(stock, 88, &value);
    EXPECT_FLOAT_EQ(value, 10000.f);
}

TEST_F(FieldReader, MissingRecordsReadAsZeroAndTextsStay)
{
    T_MerchFieldReader reader(bare);
    CString code;
    reader.GetField(1)->GetText(code);
    EXPECT_EQ(U8(code), "000001");
    // The ids draw on the realtime, finance and plug-in records, none of which this merchandise
    // has. A known field still stores a float zero, unlike a field without a rule, which stores
    // nothing.
    for (int id : {3, 6, 14, 15, 24, 76, 87, 127, 155, 197, 199}) {
        float f = -1;
        reader.GetField(id)->GetFloat(&f);
        EXPECT_EQ(f, 0.f) << "field " << id;
    }
    CString time = L"x";
    // Missing texts don't all look alike: the time becomes "-", while the industry below becomes
    // empty. Both replace what the caller had.
    reader.GetField(33)->GetText(time);
    EXPECT_EQ(U8(time), "-");
    CString industry = L"x";
    reader.GetField(125)->GetText(industry);
    EXPECT_TRUE(industry.IsEmpty());
}

TEST_F(FieldReader, AMismatchOrAnUnknownFieldLeavesTheOutputAlone)
{
    T_MerchFieldReader reader(stock);
    // Text, then a float on the same reader: the text is gone with the second store.
    CString name;
    reader.GetField(2)->GetText(name);
    EXPECT_EQ(U8(name), "浦发银行");
    T_MerchFieldValue* v = reader.GetField(6);
    CString unchanged = L"keep";
    // The value now holds the float of field 6, so asking for text changes nothing, not even to an
    // empty string.
    v->GetText(unchanged);
    EXPECT_EQ(U8(unchanged), "keep");
    // Fields without a rule keep the previous value, whatever it was.
    for (int id : {19, 34, 72, 126, 170, 194, 200, -1}) {
        float f = 0;
        reader.GetField(id)->GetFloat(&f);
        EXPECT_FLOAT_EQ(f, 10.5f) << "field " << id;
    }
    // Integers are not read as floats.
    float f = 3.f;
    // Field 0 holds an integer, and GetFloat doesn't convert it. The opposite case follows: field
    // 6 is a float and GetInt leaves the 5.
    reader.GetField(0)->GetFloat(&f);
    EXPECT_EQ(f, 3.f);
    int32_t i = 5;
    reader.GetField(6)->GetInt(i);
    EXPECT_EQ(i, 5);
    // A fresh reader asked for an unknown field has nothing.
    T_MerchFieldReader fresh(stock);
    EXPECT_EQ(fresh.GetField(19)->GetKind(), T_MerchFieldValue::EKNone);
    // A null merchandise evaluates nothing.
    T_MerchFieldReader none(nullptr);
    EXPECT_EQ(none.GetField(6)->GetKind(), T_MerchFieldValue::EKNone);
    float out = 7.f;
    GetMerchFieldFloat(nullptr, 6, &out);
    EXPECT_EQ(out, 7.f);
    CString text = L"seven";
    GetMerchFieldText(nullptr, 1, text);
    EXPECT_EQ(U8(text), "seven");
    // A known field of the wrong kind also keeps "seven"; the next call with a text field shows
    // that the same output can still be written.
    GetMerchFieldText(stock, 6, text);  // a float field
    EXPECT_EQ(U8(text), "seven");
    GetMerchFieldText(stock, 1, text);
    EXPECT_EQ(U8(text), "600000");
}

TEST_F(FieldReader, StoresReplaceAndReleaseTheirText)
{
    // Runs through the ways a stored text can end: replaced by another text, by an integer, by a
    // float, and at last by the end of the value itself.
    T_MerchFieldValue v;
    v.SetText(L"一");
    v.SetText(L"二");
    CString s;
    v.GetText(s);
    EXPECT_EQ(U8(s), "二");
    v.SetInt(4);
    EXPECT_TRUE(v.IsInt());
    EXPECT_FALSE(v.IsText());
    v.SetText(L"三");
    v.SetFloat(1.5f);
    EXPECT_TRUE(v.IsFloat());
    v.SetText(L"四");  // released by the destructor (the sanitizer build checks)
}

TEST_F(FieldReader, IndustryIsTheFirstBlockOfAnIndustryCollection)
{
    std::vector<std::unique_ptr<CBlockLikeMarket>> blocks;
    std::vector<std::unique_ptr<CBlockCollection>> collections;
    // The collection keeps a plain pointer to its block. Moving the unique_ptr into the vector
    // doesn't move the block, so the pointer stays valid.
    const auto Add = [&](int collectionId, const wchar_t* collectionName, int blockId, const wchar_t* blockName) {
        auto c = std::make_unique<CBlockCollection>();
        c->m_iCollectionId = collectionId;
        c->m_StrName = collectionName;
        auto b = std::make_unique<CBlockLikeMarket>();
        b->m_blockInfo.m_iBlockId = blockId;
        b->m_blockInfo.m_iCollectionId = collectionId;
        b->m_blockInfo.m_StrBlockName = blockName;
        b->m_blockInfo.m_aSubMerchs.Add(stock);
        c->m_aBlocks.push_back(b.get());
        blocks.push_back(std::move(b));
        collections.push_back(std::move(c));
    };
    // The stock is in all three blocks. The first collection added is passed over, as its name
    // lacks 行业, and the answer comes from the first of the two that have it: 银行 and not 金融.
    Add(5, L"概念板块", 501, L"数字货币");
    Add(3, L"证监会行业", 301, L"银行");
    Add(8, L"地方行业", 801, L"金融");
    // The moves hand over the blocks and collections, so the local vectors must not be used
    // afterwards.
    CBlockConfig::Instance()->Reset(std::move(blocks), std::move(collections), -1);
    CString text;
    GetMerchFieldText(stock, 125, text);
    EXPECT_EQ(U8(text), "银行");
    text = L"x";
    // For a merchandise in no block the output is emptied and not left at "x": the field has a
    // rule, and its result is an empty text.
    GetMerchFieldText(future, 125, text);  // in no block
    EXPECT_TRUE(text.IsEmpty());
    // The blocks point to the fixture's stock, which goes away with the fixture, so the shared
    // configuration is dropped while the pointers still hold.
    CBlockConfig::DeleteInstance();
}
