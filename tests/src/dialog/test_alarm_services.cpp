/*
 * Checks the arbitrage definitions and their store, the drawn-line alarms, and the condition alarm
 * centre against a small merchandise directory built by the fixture. Both stores are process-wide
 * singletons, so the fixture clears them before and after each test, along with the pending
 * damaged-file notices. File tests call LoadFrom or FromXml before making changes, because that
 * call also sets the path for later saves. Listeners turn notifications into strings, so one
 * comparison covers their order, number and content. The centre keys arbitrage alarms by the
 * address of the stored definition, which ties its tests to the arbitrage store.
 */
#include "dialog/alarm/AlarmCenter.h"
#include "dialog/alarm/ArbitrageManage.h"
#include "dialog/alarm/DrawAlarmManager.h"

#include "commonlib/XmlHelper.h"
#include "damagedfile.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Filled by position in the tests, so the order of the fields is part of every SetQuote call.
struct Quote {
    float fNew, fOpen, fPrevClose, fPrevSettle, fSettle, fBid, fAsk;
};

// legs is addressed by index throughout: 0 is RB01, 1 is RB05, 2 is RB10 and 3 is HC01. HC01 has
// no Chinese name and gets no quotes unless a test sets them.
class AlarmServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CBreed* breed = merchs.AddBreed(5, L"期货");
        CMarketInfo info;
        info.m_iMarketId = 3000;
        CMarket* market = merchs.AddMarket(*breed, info);
        const wchar_t* aNames[][2] = {{L"RB01", L"螺纹01"}, {L"RB05", L"螺纹05"}, {L"RB10", L"螺纹10"}, {L"HC01", L""}};
        for (auto& n : aNames) {
            CMerchInfo mi;
            mi.m_iMarketId = 3000;
            mi.m_StrMerchCode = n[0];
            mi.m_StrMerchCnName = n[1];
            legs.push_back(merchs.AddMerch(*market, mi));
        }
        // Process id and test name together keep runs going on at the same time out of each
        // other's files.
        dir = fs::temp_directory_path() / ("alarmsvc-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Drops notices left from earlier, because the damage tests expect exactly one.
        platform::sys::TakeDamagedFileNotices();
        CArbitrageManage::Instance()->Clear();
        CDrawAlarmManager::Instance()->Clear();
    }
    void TearDown() override
    {
        // Stored definitions point at merchandise owned by this fixture's directory, so the stores
        // are emptied before merchs is destroyed.
        CArbitrageManage::Instance()->Clear();
        CDrawAlarmManager::Instance()->Clear();
        platform::sys::TakeDamagedFileNotices();
        fs::remove_all(dir);
    }

    // The price record is created on the first call. A leg this was not called for has no quotes
    // at all, which is a different case from quotes of zero.
    void SetQuote(int i, const Quote& q)
    {
        CRealtimePrice* p = legs[size_t(i)]->GetOrCreateRealtimePrice();
        p->m_fPriceNew = q.fNew;
        p->m_fPriceOpen = q.fOpen;
        p->m_fPricePrevClose = q.fPrevClose;
        // The previous settlement is kept in the field called PrevAvg; filling another one would
        // leave the previous-settlement spread without its input.
        p->m_fPricePrevAvg = q.fPrevSettle;
        p->m_fPriceSettle = q.fSettle;
        p->m_astBuyPrices[0].m_fPrice = q.fBid;
        p->m_astSellPrices[0].m_fPrice = q.fAsk;
    }

    // A third leg turns the definition into a butterfly, and -1 leaves it with two legs. Make(0,
    // 1, 2) is RB01, RB05, RB10 with RB05 in the middle.
    CArbitrage Make(int a, int b, int c = -1, E_ArbPriceDifference kind = EAPDDifference, int dec = 2)
    {
        CArbitrage arb;
        arb.m_MerchA.m_pMerch = legs[size_t(a)];
        arb.m_MerchB.m_pMerch = legs[size_t(b)];
        if (c >= 0) {
            arb.m_MerchC.m_pMerch = legs[size_t(c)];
            arb.m_eArbitrage = EABButterfly;
        }
        arb.m_eArbPrice = kind;
        arb.m_iSaveDec = dec;
        return arb;
    }

    CString PathOf(const char* name) const { return CString((dir / name).wstring().c_str()); }

    void WriteFile(const CString& path, const std::string& text) const
    {
        std::ofstream(fs::path(path.GetString()), std::ios::binary) << text;
    }

    CMerchManager merchs;
    std::vector<CMerch*> legs;
    fs::path dir;
};

// ---- arbitrage ---------------------------------------------------------------------------------

TEST_F(AlarmServicesTest, ArbitragePriceByHead)
{
    //            new   open  prevC prevS settle bid   ask
    SetQuote(0, {4000, 3990, 3980, 3985, 4010, 3999, 4001});
    // With these two rows the latest spread is 4000 - 3900 = 100 and the previous close spread is
    // 3980 - 3880 = 100, so the change between them is 0.
    SetQuote(1, {3900, 3895, 3880, 3890, 3905, 3898, 3902});
    SetQuote(2, {3850, 3840, 3830, 3835, 3860, 3849, 3851});
    // Compared with plain equality below, so it has to be an ordinary number; a NaN would not
    // equal itself.
    const float kNo = CArbitrage::NoValue();

    struct Case {
        const char* name;
        CArbitrage arb;
        int head;
        float expect;
    };
    // The butterfly counts its middle leg twice. Latest is 4000 - 7800 + 3850 = 50, opposite is
    // 4001 - 7796 + 3851 = 56, and the ratio is 7850 / 7800. If one leg has no quotes, the whole
    // spread has no value.
    const Case cases[] = {
        {"difference, latest", Make(0, 1), EAHLatestSpread, 100},
        {"difference, opposite: buy A at ask, sell B at bid", Make(0, 1), EAHOppositeSpread, 4001 - 3898},
        {"difference, queued: A bid, B ask", Make(0, 1), EAHQueuedSpread, 3999 - 3902},
        {"difference, open", Make(0, 1), EAHOpenSpread, 95},
        {"difference, previous close", Make(0, 1), EAHPrevCloseSpread, 100},
        {"difference, change from the previous close", Make(0, 1), EAHSpreadChange, 0},
        {"difference, previous settlement", Make(0, 1), EAHPrevSettleSpread, 95},
        {"difference, settlement", Make(0, 1), EAHSettleSpread, 105},
        {"leg A latest", Make(0, 1), EAHPriceA, 4000},
        {"leg B latest", Make(0, 1), EAHPriceB, 3900},
        {"leg C of a two-leg model", Make(0, 1), EAHPriceC, kNo},
        {"the name column has no value", Make(0, 1), EAHName, kNo},
        {"an unknown head", Make(0, 1), 99, kNo},
        {"ratio, latest", Make(0, 1, -1, EAPDRatio), EAHLatestSpread, 4000.f / 3900.f},
        {"butterfly difference, latest: A - 2B + C", Make(0, 1, 2), EAHLatestSpread, 4000 - 2 * 3900 + 3850},
        {"butterfly difference, opposite: A and C at ask, B at bid", Make(0, 1, 2), EAHOppositeSpread,
         4001 - 2 * 3898 + 3851},
        {"butterfly ratio, latest: (A + C) / 2B", Make(0, 1, 2, EAPDRatio), EAHLatestSpread,
         (4000.f + 3850.f) / (2 * 3900.f)},
        {"butterfly leg C latest", Make(0, 1, 2), EAHPriceC, 3850},
        {"a leg without quotes", Make(0, 3), EAHLatestSpread, kNo},
        {"a butterfly leg without quotes", Make(0, 1, 3), EAHLatestSpread, kNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(c.arb.GetPrice(c.head), c.expect);
    }

    // A price of zero (no deal yet) gives no value; a formula leg gives its converted price,
    // and no value (never the raw price) when its formula names what the leg does not hold.
    SetQuote(3, {0, 0, 3700, 0, 0, 0, 0});
    // HC01 now has a price record, but its latest price is 0 and counts as missing. Its previous
    // close of 3700 is usable, which gives 3980 - 3700 = 280 in the next check.
    EXPECT_EQ(Make(0, 3).GetPrice(EAHLatestSpread), kNo);
    EXPECT_FLOAT_EQ(Make(0, 3).GetPrice(EAHPrevCloseSpread), 280);
    CArbitrage withFormula = Make(0, 1);
    // Nothing here deletes the formula. Copies of a definition get a formula object of their own,
    // as the equality test below checks.
    withFormula.m_MerchA.m_pFormula = new CArbitrageFormula;
    withFormula.m_MerchA.m_pFormula->SetFormula(L"RB01*2");
    // The bare code in "RB01*2" does not name the leg's merchandise, so leg A has no value and
    // neither has the spread. Falling back to 4000 would show a wrong price as a right one.
    EXPECT_EQ(withFormula.GetPrice(EAHLatestSpread), kNo);
    EXPECT_EQ(withFormula.GetPrice(EAHPriceA), kNo);
    // Leg B has no formula and keeps its price although leg A has none.
    EXPECT_FLOAT_EQ(withFormula.GetPrice(EAHPriceB), 3900);
    // Market and code together, in lower case, name the merchandise. Leg A becomes 4000 * 2 = 8000
    // and the spread 8000 - 3900 = 4100.
    withFormula.m_MerchA.m_pFormula->SetFormula(L"m3000_rb01*2");
    EXPECT_FLOAT_EQ(withFormula.GetPrice(EAHPriceA), 8000);
    EXPECT_FLOAT_EQ(withFormula.GetPrice(EAHLatestSpread), 8000 - 3900);
}

TEST_F(AlarmServicesTest, ArbitrageOrderingAndEquality)
{
    // The formula sits on leg B, while the extra merchandise of withOther sits on leg A, so the
    // comparison is tried on both legs.
    auto withFormula = [this](const wchar_t* text) {
        CArbitrage a = Make(0, 1);
        a.m_MerchB.m_pFormula = new CArbitrageFormula;
        a.m_MerchB.m_pFormula->SetFormula(text);
        return a;
    };
    auto withOther = [this]() {
        CArbitrage a = Make(0, 1);
        a.m_MerchA.m_aOtherMerch.Add(legs[2]);
        return a;
    };
    struct Case {
        const char* name;
        CArbitrage a, b;
        bool equal;
    };
    // Each unequal row differs in a single respect, so a field forgotten by the comparison shows
    // up under its own name.
    const Case cases[] = {
        {"the same definition", Make(0, 1), Make(0, 1), true},
        {"legs swapped", Make(0, 1), Make(1, 0), false},
        {"another leg B", Make(0, 1), Make(0, 2), false},
        {"price-difference kind", Make(0, 1), Make(0, 1, -1, EAPDRatio), false},
        {"decimals", Make(0, 1), Make(0, 1, -1, EAPDDifference, 3), false},
        {"model", Make(0, 1), Make(0, 1, 2), false},
        {"a formula against none", Make(0, 1), withFormula(L"RB05"), false},
        {"the same formula", withFormula(L"RB05*2"), withFormula(L"RB05*2"), true},
        {"another formula", withFormula(L"RB05*2"), withFormula(L"RB05*3"), false},
        {"an empty formula is still a formula", Make(0, 1), withFormula(L""), false},
        {"a formula merchandise", Make(0, 1), withOther(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
        // A strict order agreeing with equality: exactly one of <, >, == holds.
        EXPECT_EQ(int(c.a < c.b) + int(c.b < c.a) + int(c.a == c.b), 1);
        // Copies duplicate the formulas and stay equal.
        const CArbitrage copy = c.a;
        EXPECT_TRUE(copy == c.a);
        if (c.a.m_MerchB.m_pFormula) {
            // Two definitions sharing one formula object would change together when either formula
            // is edited.
            EXPECT_NE(copy.m_MerchB.m_pFormula, c.a.m_MerchB.m_pFormula);
        }
    }
    // Transitive over a set: every distinct definition is kept once.
    std::set<CArbitrage> all;
    for (const Case& c : cases) {
        all.insert(c.a);
        all.insert(c.b);
    }
    // The 22 inserted values hold 11 distinct ones: the plain pair, its swap, another leg B, the
    // ratio, 3 decimals, the butterfly, four formulas and the extra merchandise.
    EXPECT_EQ(all.size(), 11u);
}

// Records definitions by their shown name. In the expected log the difference is joined with "-"
// and the ratio with "/".
struct ArbLog : CArbitrageNotify {
    std::vector<std::string> log;
    void OnArbitrageAdd(const CArbitrage& a) override { log.push_back("add " + Name(a)); }
    void OnArbitrageDel(const CArbitrage& a) override { log.push_back("del " + Name(a)); }
    void OnArbitrageModify(const CArbitrage& o, const CArbitrage& n) override
    {
        log.push_back("mod " + Name(o) + ">" + Name(n));
    }
    static std::string Name(const CArbitrage& a) { return std::string(CW2A(a.GetShowName(), CP_UTF8)); }
};

TEST_F(AlarmServicesTest, ArbitrageStoreChangesNotifiesAndKeepsItsFile)
{
    CArbitrageManage* store = CArbitrageManage::Instance();
    const CString path = PathOf("arbitrage.xml");
    // Returns 0 for the missing file but still sets the path, so the changes below are saved there
    // without an explicit save.
    EXPECT_EQ(store->LoadFrom(path, merchs), 0);  // no file yet
    ArbLog log;
    store->AddNotify(&log);

    EXPECT_TRUE(store->AddArbitrage(Make(0, 1)));
    EXPECT_FALSE(store->AddArbitrage(Make(0, 1)));  // stored once
    EXPECT_TRUE(store->AddArbitrage(Make(1, 2, 0, EAPDRatio)));
    EXPECT_FALSE(store->ModifyArbitrage(Make(2, 3), Make(0, 3)));           // not stored
    // The target is already stored as the second definition; accepting it would put the same
    // definition in the store twice.
    EXPECT_FALSE(store->ModifyArbitrage(Make(0, 1), Make(1, 2, 0, EAPDRatio)));  // would be twice
    // Taken to compare addresses after the change. The alarm centre refers to stored definitions
    // by address, so a change must not move them.
    const CArbitrage* first = &store->GetArbitrageDataRef().front();
    EXPECT_TRUE(store->ModifyArbitrage(Make(0, 1), Make(0, 2)));
    EXPECT_EQ(first, &store->GetArbitrageDataRef().front());  // changed in place
    EXPECT_TRUE(*first == Make(0, 2));
    // Three entries for six calls: the refused ones told the listener nothing.
    EXPECT_EQ(log.log, (std::vector<std::string>{"add 螺纹01-螺纹05", "add 螺纹05/螺纹10/螺纹01",
                                                 "mod 螺纹01-螺纹05>螺纹01-螺纹10"}));

    CArray<CMerch*, CMerch*> merchsUsed;
    store->GetArbitrageMerchs(merchsUsed);
    // Each merchandise appears once, in order of first use. The first definition brings RB01 and
    // RB10, and the second adds only RB05, as its other two legs are there already.
    ASSERT_EQ(merchsUsed.GetSize(), 3);
    EXPECT_EQ(merchsUsed[0], legs[0]);
    EXPECT_EQ(merchsUsed[1], legs[2]);
    EXPECT_EQ(merchsUsed[2], legs[1]);
    std::set<CArbitrage> byMerch;
    store->GetArbitrageDatasByMerch(legs[1], byMerch);
    ASSERT_EQ(byMerch.size(), 1u);
    EXPECT_TRUE(*byMerch.begin() == Make(1, 2, 0, EAPDRatio));
    // HC01 is in no definition. The set still held one entry from the previous call, so an empty
    // result shows that it is cleared first.
    store->GetArbitrageDatasByMerch(legs[3], byMerch);
    EXPECT_TRUE(byMerch.empty());

    // The file follows every change and reads back; a definition whose merchandise the
    // directory does not know now is kept in the file, not offered.
    CMerchManager fewer;
    CBreed* breed = fewer.AddBreed(5, L"期货");
    CMarketInfo info;
    info.m_iMarketId = 3000;
    CMarket* market = fewer.AddMarket(*breed, info);
    for (const wchar_t* code : {L"RB01", L"RB10"}) {
        CMerchInfo mi;
        mi.m_iMarketId = 3000;
        mi.m_StrMerchCode = code;
        fewer.AddMerch(*market, mi);
    }
    // log is a local object, so it is taken off the store's list before it goes out of scope.
    store->DelNotify(&log);
    ASSERT_EQ(store->LoadFrom(path, fewer), 1);
    ASSERT_EQ(store->GetArbitrageDataRef().size(), 1u);
    EXPECT_EQ(store->GetArbitrageDataRef().front().GetShowName(), CString(L"RB01-RB10"));
    // Deleting saves the file while the butterfly is unresolved. The next load, with the full
    // directory, shows that this save did not drop it.
    EXPECT_TRUE(store->DelArbitrage(store->GetArbitrageDataRef().front()));
    ASSERT_EQ(store->LoadFrom(path, merchs), 1);
    ASSERT_EQ(store->GetArbitrageDataRef().size(), 1u);
    EXPECT_TRUE(store->GetArbitrageDataRef().front() == Make(1, 2, 0, EAPDRatio));

    // A damaged file is set aside, never written over.
    WriteFile(path, "<XMLDATA><Arbitrage model=\"0\"");
    EXPECT_EQ(store->LoadFrom(path, merchs), 0);
    EXPECT_TRUE(store->GetArbitrageDataRef().empty());
    const auto notices = platform::sys::TakeDamagedFileNotices();
    ASSERT_EQ(notices.size(), 1u);
    // The original path is free again and the notice names the copy, so the user's data can still
    // be found.
    EXPECT_FALSE(notices[0].copy.empty());
    EXPECT_FALSE(fs::exists(fs::path(path.GetString())));
}

// The element is written into and read from a surrounding parent. FromXml is given the parent,
// returns 1 when it took a definition, and returns 0 when it refused.
TEST_F(AlarmServicesTest, ArbitrageElementOfAViewsSettings)
{
    CArbitrage arb = Make(0, 1, 2, EAPDRatio, 4);
    arb.m_MerchB.m_pFormula = new CArbitrageFormula;
    // The ampersand, quotes and less-than sign have to be escaped in the XML; otherwise the text
    // would not parse or would come back changed.
    arb.m_MerchB.m_pFormula->SetFormula(L"(RB05)*2 & \"x\" < 1");
    arb.m_MerchB.m_aOtherMerch.Add(legs[3]);
    TiXmlDocument doc;
    const std::string text = "<IoView>" + std::string(arb.ToXml().GetString()) + "</IoView>";
    ASSERT_TRUE(LoadTiXmlDocFromText(doc, text));
    CArbitrage back;
    ASSERT_EQ(back.FromXml(doc.RootElement(), &merchs), 1);
    EXPECT_TRUE(back == arb);

    struct Case {
        const char* name;
        const char* xml;
    };
    // One of these rows has 5 decimals and is refused, while the round trip above used 4 and
    // passed. A leg must also be found in the directory, by market and code together.
    const Case refused[] = {
        {"no element", "<IoView/>"},
        {"decimals out of range", "<IoView><Arbitrage model=\"0\" kind=\"1\" dec=\"5\"><Leg name=\"A\" market=\"3000\" "
                                  "code=\"RB01\"/><Leg name=\"B\" market=\"3000\" code=\"RB05\"/></Arbitrage></IoView>"},
        {"no leg B", "<IoView><Arbitrage model=\"0\" kind=\"1\" dec=\"2\"><Leg name=\"A\" market=\"3000\" "
                     "code=\"RB01\"/></Arbitrage></IoView>"},
        {"an unknown leg", "<IoView><Arbitrage model=\"0\" kind=\"1\" dec=\"2\"><Leg name=\"A\" market=\"3000\" "
                           "code=\"RB01\"/><Leg name=\"B\" market=\"9\" code=\"X\"/></Arbitrage></IoView>"},
        {"a butterfly without leg C", "<IoView><Arbitrage model=\"1\" kind=\"1\" dec=\"2\"><Leg name=\"A\" "
                                      "market=\"3000\" code=\"RB01\"/><Leg name=\"B\" market=\"3000\" "
                                      "code=\"RB05\"/></Arbitrage></IoView>"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        TiXmlDocument d;
        ASSERT_TRUE(LoadTiXmlDocFromText(d, c.xml));
        // Holds a definition that occurs in none of the rows, so a partly applied element would be
        // noticed.
        CArbitrage kept = Make(2, 3);
        EXPECT_EQ(kept.FromXml(d.RootElement(), &merchs), 0);
        EXPECT_TRUE(kept == Make(2, 3));  // a refused element leaves the definition as it was
    }
}

// ---- drawn-line alarms ---------------------------------------------------------------------------

struct DrawLog : CDrawAlarmNotify {
    // In the expected logs 14 goes with an added line, 15 with a changed one, 16 with a removed
    // one, and 13 with a condition that is gone.
    std::vector<std::string> log;
    void OnDrawAlarmConditionNotify(int iEvent, const T_DrawAlarmCondition& c) override
    {
        log.push_back(std::to_string(iEvent) + " " + std::string(CW2A(c.m_StrCode, CP_UTF8)) + " #" +
                      std::to_string(c.m_iNumber));
    }
    void OnDrawAlarmCurveNotify(int iEvent, const _DrawAlarmCurve* p) override
    {
        log.push_back(std::to_string(iEvent) + " id" + std::to_string(p->m_iId));
    }
};

// Type and number belong to the condition together with market and code, while id tells apart the
// lines under one condition. The second point is 86400 seconds, one day, after the first.
_DrawAlarmCurve Line(int id, const wchar_t* code, int type = 0, int number = 1, float price = 10.5f)
{
    _DrawAlarmCurve c;
    c.m_iId = id;
    c.m_aTime[0] = 1700000000;
    c.m_aTime[1] = 1700086400;
    c.m_aPrice[0] = price;
    c.m_aPrice[1] = 1234.567f;
    c.m_Condition.m_iMarketId = 3000;
    c.m_Condition.m_StrCode = code;
    c.m_Condition.m_iType = type;
    c.m_Condition.m_iPeriod = 1;
    c.m_Condition.m_iNumber = number;
    return c;
}

TEST_F(AlarmServicesTest, DrawnLineAlarmsAddChangeRemoveAndNotify)
{
    CDrawAlarmManager* store = CDrawAlarmManager::Instance();
    DrawLog log;
    store->AddNotify(&log);
    // Both lines carry the same condition, type 1 and number 7, and differ in their id alone,
    // which is enough for the store to keep both.
    EXPECT_TRUE(store->AddAlarmCurve(Line(1, L"RB01", 1, 7)));
    EXPECT_TRUE(store->AddAlarmCurve(Line(2, L"RB01", 1, 7)));  // the channel's second line
    EXPECT_FALSE(store->AddAlarmCurve(Line(2, L"RB01", 1, 7)));  // the same line again
    EXPECT_FALSE(store->AddAlarmCurve(Line(3, L"")));            // no merchandise
    EXPECT_TRUE(store->AddAlarmCurve(Line(4, L"RB05")));
    // Only the price differs, so the line is found by condition and id, and its values are
    // replaced.
    EXPECT_TRUE(store->ModifyAlarmCurve(Line(4, L"RB05", 0, 1, 11.f)));
    EXPECT_FALSE(store->ModifyAlarmCurve(Line(4, L"RB05", 1, 1)));  // another condition holds no line 4
    std::vector<_DrawAlarmCurve> all;
    store->GetDrawAlarmCurve(all);
    // The vector is replaced by the call, not appended to; the emptied store gives an empty vector
    // further down.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2].m_aPrice[0], 11.f);

    // The condition is told only when its last line goes.
    EXPECT_TRUE(store->DelAlarmCurve(Line(1, L"RB01", 1, 7)));
    // This was the last line of its condition, so event 13 follows event 16. Removing the first
    // line gave 16 alone.
    EXPECT_TRUE(store->DelAlarmCurve(Line(2, L"RB01", 1, 7)));
    EXPECT_FALSE(store->DelAlarmCurve(Line(2, L"RB01", 1, 7)));
    EXPECT_TRUE(store->DelAlarmCondition(Line(4, L"RB05").m_Condition));
    EXPECT_FALSE(store->DelAlarmCondition(Line(4, L"RB05").m_Condition));
    EXPECT_EQ(log.log, (std::vector<std::string>{"14 id1", "14 id2", "14 id4", "15 id4", "16 id1", "16 id2",
                                                 "13 RB01 #7", "13 RB05 #1"}));
    store->GetDrawAlarmCurve(all);
    EXPECT_TRUE(all.empty());

    // A listener that leaves hears nothing more.
    store->DelNotify(&log);
    // Also keeps the local log from being called after it is gone; the entries so far are dropped
    // to make the next check plain.
    log.log.clear();
    EXPECT_TRUE(store->AddAlarmCurve(Line(5, L"RB01")));
    EXPECT_TRUE(log.log.empty());
}

TEST_F(AlarmServicesTest, DrawnLineAlarmsStopAtTheLimits)
{
    CDrawAlarmManager* store = CDrawAlarmManager::Instance();
    CString tip;
    EXPECT_FALSE(store->BeMaxAlarmCurve(legs[0], tip));
    EXPECT_TRUE(tip.IsEmpty());
    // Every line gets a condition of its own here, so the limit is shown to count lines per
    // merchandise and not per condition.
    for (int i = 0; i < CDrawAlarmManager::kMaxCurvesPerMerch; ++i)
        ASSERT_TRUE(store->AddAlarmCurve(Line(i, L"RB01", i % 2, i)));
    EXPECT_TRUE(store->BeMaxAlarmCurve(legs[0], tip));
    EXPECT_NE(tip.Find(L"每个商品"), -1);
    // AddAlarmCurve enforces the limit itself, so it holds even for a caller that did not ask
    // BeMaxAlarmCurve first.
    EXPECT_FALSE(store->AddAlarmCurve(Line(100, L"RB01", 0, 100)));
    EXPECT_FALSE(store->BeMaxAlarmCurve(legs[1], tip));  // other merchandise still may
    // Without merchandise the answer is that no line may be added, and the tip is the general one.
    EXPECT_TRUE(store->BeMaxAlarmCurve(nullptr, tip));
    EXPECT_EQ(tip, store->GetCurveUseRangeTip());
    // Removing one makes room again.
    EXPECT_TRUE(store->DelAlarmCurve(Line(0, L"RB01", 0, 0)));
    EXPECT_FALSE(store->BeMaxAlarmCurve(legs[0], tip));

    // The total limit over all merchandise.
    store->Clear();
    // The ids run on over all merchandise and the loop ends with id equal to kMaxCurves, which
    // makes it an unused id for the refused line below.
    int id = 0;
    // Fills M0, M1 and so on up to the limit per merchandise; the last one may stay partly filled
    // when the total is reached.
    for (int m = 0; id < CDrawAlarmManager::kMaxCurves; ++m)
        for (int i = 0; i < CDrawAlarmManager::kMaxCurvesPerMerch && id < CDrawAlarmManager::kMaxCurves; ++i)
            ASSERT_TRUE(store->AddAlarmCurve(Line(id++, CString(L"M") + CString(std::to_wstring(m).c_str()))));
    // RB01 holds no line after Clear, so this refusal can come only from the total.
    EXPECT_TRUE(store->BeMaxAlarmCurve(legs[0], tip));
    EXPECT_FALSE(store->AddAlarmCurve(Line(id, L"RB01")));
}

TEST_F(AlarmServicesTest, DrawnLineAlarmFileRoundTripAndDamage)
{
    CDrawAlarmManager* store = CDrawAlarmManager::Instance();
    const CString path = PathOf("drawalarm.xml");
    // No file yet, but the path is set by this call; the two lines and the switch below are saved
    // to it as they change.
    EXPECT_EQ(store->LoadFrom(path), 0);
    EXPECT_TRUE(store->BeShowExpireTip());
    // The code contains XML special characters, and the reserved field below a negative number, to
    // show that both survive the file.
    _DrawAlarmCurve channel = Line(3, L"螺纹&<1>", 1, 9, 3.14159f);
    channel.m_aReserved[2] = -5;
    ASSERT_TRUE(store->AddAlarmCurve(channel));
    ASSERT_TRUE(store->AddAlarmCurve(Line(1, L"RB01")));
    store->SetShowExpireTip(false);

    ASSERT_EQ(store->LoadFrom(path), 1);
    EXPECT_FALSE(store->BeShowExpireTip());
    std::vector<_DrawAlarmCurve> back;
    store->GetDrawAlarmCurve(back);
    ASSERT_EQ(back.size(), 2u);
    // Picks the line by id, so the test does not depend on the order in which the file gives the
    // lines back.
    const _DrawAlarmCurve& c = back[1].m_iId == 3 ? back[1] : back[0];
    EXPECT_EQ(c.m_Condition, channel.m_Condition);
    // An exact comparison: the price has to be written with enough digits to give back the same
    // float.
    EXPECT_EQ(c.m_aPrice[0], 3.14159f);
    EXPECT_EQ(c.m_aPrice[1], 1234.567f);
    EXPECT_EQ(c.m_aTime[1], 1700086400);
    EXPECT_EQ(c.m_aReserved[2], -5);

    // The centre saves the drawn-line alarms to their own store.
    CAlarmCenterNew centre;
    EXPECT_TRUE(store->DelAlarmCurve(Line(1, L"RB01")));
    // Removed after the last change, so the file can exist again only if the centre's save wrote
    // it.
    fs::remove(fs::path(path.GetString()));
    EXPECT_TRUE(centre.SaveDrawAlarmToFile());
    EXPECT_TRUE(fs::exists(fs::path(path.GetString())));

    // The damaged text says 0 for the tip switch, yet the switch is on afterwards: nothing
    // readable before the damage is taken over.
    WriteFile(path, "<XMLDATA showexpiretip=\"0\"><Curve id=\"1\"");
    EXPECT_EQ(store->LoadFrom(path), 0);
    store->GetDrawAlarmCurve(back);
    EXPECT_TRUE(back.empty());
    EXPECT_TRUE(store->BeShowExpireTip());
    EXPECT_EQ(platform::sys::TakeDamagedFileNotices().size(), 1u);
}

// ---- the condition alarm centre ----------------------------------------------------------------

struct AlarmLog : CAlarmNotify {
    std::vector<std::string> log;
    void OnAlarmChanged(void* p, int iCode, int iKind) override
    {
        // The pointer may stand for merchandise or for an arbitrage, so just its presence is
        // logged; a change of the settings passes null.
        log.push_back("changed " + std::to_string(iCode) + (p ? " obj" : " null") + " kind" + std::to_string(iKind));
    }
    void OnMerchAlarm(CMerch*, const CString&, int, int) override { log.push_back("merch"); }
    void OnArbitrageAlarm(CArbitrage*, const CString&) override { log.push_back("arbitrage"); }
    void OnAlarmsReloaded() override { log.push_back("reloaded"); }
};

// The five slots are filled by position, and 0 means that a limit is not set. Five zeros make the
// conditions empty, and one value in the last slot is enough to make them not empty.
CAlarmConditions Cdts(float up, float down, float on = 0, float rise = 0, float fall = 0)
{
    CAlarmConditions c;
    c.m_aValues[0] = up;
    c.m_aValues[1] = down;
    c.m_aValues[2] = on;
    c.m_aValues[3] = rise;
    c.m_aValues[4] = fall;
    return c;
}

TEST_F(AlarmServicesTest, ConditionCentreAlarmsSwitchesAndListeners)
{
    CAlarmCenterNew centre;
    AlarmLog a, b;
    centre.AddNotify(&a);
    centre.AddNotify(&b);
    // Registering a second time must not double the calls; a's expected log below lists each event
    // once.
    centre.AddNotify(&a);  // once

    centre.AddMerchAlarms(legs[0], Cdts(4100, 3900));
    // Neither this call nor the change for RB05, which has no alarm, leaves a trace in the logs.
    centre.AddMerchAlarms(nullptr, Cdts(1, 1));
    centre.ModifyMerchAlarms(legs[1], Cdts(1, 1));  // no alarm to change
    centre.ModifyMerchAlarms(legs[0], Cdts(4200, 3900, 0, 5));
    CAlarmConditions got;
    ASSERT_EQ(centre.GetMerchFixAlarms(legs[0], got), 1);
    EXPECT_TRUE(got == Cdts(4200, 3900, 0, 5));
    EXPECT_EQ(centre.GetMerchFixAlarms(legs[1], got), 0);
    EXPECT_TRUE(Cdts(0, 0).IsEmpty());
    EXPECT_FALSE(Cdts(0, 0, 0, 0, 3).IsEmpty());

    centre.SetAlarmFlag(1);
    EXPECT_EQ(centre.GetAlarmFlag(), 1);
    centre.SetPromptFlag(1);
    // The type is a set of bits, so 2 and 8 together read back as 10.
    centre.SetAlarmType(2 | 8);
    EXPECT_EQ(centre.GetAlarmtType(), 10u);
    // b leaves before the alarm is deleted, so its log stops one entry short of a's.
    centre.DelNotify(&b);
    centre.DelMerchAlarms(legs[0]);
    centre.DelMerchAlarms(legs[0]);  // gone already: nobody told
    CAlarmCenterNew::MerchAlarmMap map;
    centre.GetAlarmMap(map);
    EXPECT_TRUE(map.empty());
    // Three setters were called, but "changed 17 null" appears once, so listeners cannot count on
    // one call per setter.
    EXPECT_EQ(a.log, (std::vector<std::string>{"changed 0 obj kind0", "changed 1 obj kind0", "changed 17 null kind0",
                                               "changed 6 obj kind0"}));
    EXPECT_EQ(b.log, (std::vector<std::string>{"changed 0 obj kind0", "changed 1 obj kind0", "changed 17 null kind0"}));

    // Arbitrage alarms: only on definitions of the store, and gone with them.
    CArbitrageManage* store = CArbitrageManage::Instance();
    ASSERT_TRUE(store->AddArbitrage(Make(0, 1)));
    ASSERT_TRUE(store->AddArbitrage(Make(1, 2)));
    // The alarm has to be attached to the store's own object and not to an equal copy. FindStored
    // gives a const pointer, while the centre takes a plain one.
    CArbitrage* first = const_cast<CArbitrage*>(store->FindStored(Make(0, 1)));
    CArbitrage* second = const_cast<CArbitrage*>(store->FindStored(Make(1, 2)));
    CArbitrage outside = Make(0, 2);
    a.log.clear();
    // This definition is not in the store, so it gets no alarm and leaves no entry in the log.
    centre.AddArbitrageAlarms(&outside, Cdts(1, 0, 1));
    centre.AddArbitrageAlarms(first, Cdts(120, 80, 1));
    centre.AddArbitrageAlarms(second, Cdts(60, 40, 1));
    // The definition changes in place, so its address and with it the alarm stay the same. The
    // change itself is not reported to the alarm listeners.
    EXPECT_TRUE(store->ModifyArbitrage(Make(0, 1), Make(0, 3)));  // the alarm follows the change
    EXPECT_EQ(centre.GetArbitrageFixAlarms(first, got), 1);
    // Removing the definition from the store makes the centre drop its alarm too; otherwise the
    // map would keep the address of a deleted object.
    EXPECT_TRUE(store->DelArbitrage(Make(1, 2)));
    CAlarmCenterNew::ArbitrageAlarmMap arbMap;
    centre.GetArbitrageMap(arbMap);
    ASSERT_EQ(arbMap.size(), 1u);
    EXPECT_EQ(arbMap.begin()->first, first);
    // Two added alarms and the one lost with its definition; the refused one is missing.
    EXPECT_EQ(a.log, (std::vector<std::string>{"changed 0 obj kind0", "changed 0 obj kind0", "changed 6 obj kind0"}));
    centre.DelAllArbitrageAlarms();
    centre.GetArbitrageMap(arbMap);
    EXPECT_TRUE(arbMap.empty());
}

TEST_F(AlarmServicesTest, ConditionCentreFileRoundTripAndDamage)
{
    CArbitrageManage* store = CArbitrageManage::Instance();
    ASSERT_TRUE(store->AddArbitrage(Make(0, 1, 2)));
    const CString path = PathOf("alarm.xml");
    {
        // Each centre lives in a block of its own, so the next one can know the alarms from the
        // file alone.
        CAlarmCenterNew centre;
        // Also sets the path that ToXml uses, as ToXml takes none.
        EXPECT_EQ(centre.FromXml(path, &merchs), 0);  // no file: nothing, defaults kept
        centre.AddMerchAlarms(legs[0], Cdts(4100.25f, 3900, 0, 2.5f, 1.75f));
        centre.AddMerchAlarms(legs[3], Cdts(12, 0));
        centre.AddArbitrageAlarms(const_cast<CArbitrage*>(store->FindStored(Make(0, 1, 2))), Cdts(101, 99, 1));
        centre.SetAlarmFlag(1);
        centre.SetPromptFlag(1);
        centre.SetAlarmType(4 | 16);
        ASSERT_TRUE(centre.ToXml());
    }

    // Read back with a directory that lacks RB10 and HC01: their alarms stay in the file.
    CMerchManager fewer;
    CBreed* breed = fewer.AddBreed(5, L"期货");
    CMarketInfo info;
    info.m_iMarketId = 3000;
    CMarket* market = fewer.AddMarket(*breed, info);
    CMerch* rb01 = nullptr;
    for (const wchar_t* code : {L"RB01", L"RB05"}) {
        CMerchInfo mi;
        mi.m_iMarketId = 3000;
        mi.m_StrMerchCode = code;
        CMerch* m = fewer.AddMerch(*market, mi);
        // Keeps the first merchandise added, RB01, and ignores RB05.
        rb01 = rb01 ? rb01 : m;
    }
    {
        CAlarmCenterNew centre;
        AlarmLog log;
        centre.AddNotify(&log);
        ASSERT_EQ(centre.FromXml(path, &fewer), 1);
        EXPECT_EQ(centre.GetAlarmFlag(), 1);
        EXPECT_EQ(centre.GetPromptFlag(), 1);
        EXPECT_EQ(centre.GetAlarmtType(), 20u);
        CAlarmCenterNew::MerchAlarmMap map;
        centre.GetAlarmMap(map);
        // RB01 is the one alarm this directory can resolve. HC01 is missing from it, and the
        // arbitrage alarm needs RB10.
        ASSERT_EQ(map.size(), 1u);
        EXPECT_EQ(map.begin()->first, rb01);
        EXPECT_TRUE(map.begin()->second == Cdts(4100.25f, 3900, 0, 2.5f, 1.75f));
        CAlarmCenterNew::ArbitrageAlarmMap arbMap;
        centre.GetArbitrageMap(arbMap);
        EXPECT_TRUE(arbMap.empty());
        // The settings are reported first and the reload after them; the loaded alarms are not
        // announced one by one.
        EXPECT_EQ(log.log, (std::vector<std::string>{"changed 17 null kind0", "reloaded"}));
        // Saves while two alarms are unresolved. The next block finds them again, so this save
        // must have written them back.
        ASSERT_TRUE(centre.ToXml());
    }
    {
        CAlarmCenterNew centre;
        ASSERT_EQ(centre.FromXml(path, &merchs), 1);
        CAlarmCenterNew::MerchAlarmMap map;
        centre.GetAlarmMap(map);
        EXPECT_EQ(map.size(), 2u);
        CAlarmCenterNew::ArbitrageAlarmMap arbMap;
        centre.GetArbitrageMap(arbMap);
        ASSERT_EQ(arbMap.size(), 1u);
        // The key is a pointer to a stored definition, so the definitions are compared and not the
        // addresses.
        EXPECT_TRUE(*arbMap.begin()->first == Make(0, 1, 2));
        EXPECT_TRUE(arbMap.begin()->second == Cdts(101, 99, 1));
    }

    // A damaged file is set aside; the centre starts empty and reports the reload.
    WriteFile(path, "<XMLDATA alarmflag=\"1\"><MerchAlarm market=\"3000\" code=\"RB01\" v0=\"1\"/><Merch");
    CAlarmCenterNew centre;
    AlarmLog log;
    centre.AddNotify(&log);
    EXPECT_EQ(centre.FromXml(path, &merchs), 0);
    CAlarmCenterNew::MerchAlarmMap map;
    centre.GetAlarmMap(map);
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(centre.GetAlarmFlag(), 0);
    // No "changed 17" here, unlike the good load: the settings kept their starting values, and the
    // reload alone is reported.
    EXPECT_EQ(log.log, (std::vector<std::string>{"reloaded"}));
    const auto notices = platform::sys::TakeDamagedFileNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(fs::exists(fs::path(notices[0].copy)));
    // Saving now writes a fresh file; the damaged copy stays as it was.
    EXPECT_TRUE(centre.ToXml());
    // Read after the save, to show that the new file went to the original path and left the copy's
    // bytes untouched.
    std::ifstream copy(fs::path(notices[0].copy), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}),
              "<XMLDATA alarmflag=\"1\"><MerchAlarm market=\"3000\" code=\"RB01\" v0=\"1\"/><Merch");
}

}  // namespace
