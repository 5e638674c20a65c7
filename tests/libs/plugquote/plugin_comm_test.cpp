/*
 * Checks plug-in messages as code holding a base class pointer sees them: built, cloned, cast,
 * written to a stream and read back. The kind number ties these steps together: GetCommType
 * reports it, PluginCast tests it, CreatePluginComm builds from it, and PluginReadComm must return
 * an object that carries it again. Two further tests cover the sort figures taken from a T_TickEx
 * and the way a request is filled with several keys. The tests work on local objects and need no
 * order among themselves.
 */
#include "plugquote/PluginComm.h"

#include <gtest/gtest.h>

// A clone keeps the kind and every field; the cast answers only for the object's own kind.
TEST(PluginComm, CloneKeepsKindAndFieldsAndCastChecksTheKind)
{
    CMmiReqMerchIndex req;
    req.m_iMarketId = 1;
    req.m_StrMerchCode = L"600000";
    req.m_iIndexSetId = 3;
    req.m_aMerchMore.Add(CPluginMerchKey(1001, L"000001"));
    req.m_iCommunicationId = 9;
    std::unique_ptr<CMmiQuotePluginBase> copy = req.CloneUnique();
    ASSERT_EQ(copy->GetCommType(), EPCTReqMerchIndex);
    // A mismatched kind gives a null pointer, so callers must test the result before using it.
    EXPECT_EQ(PluginCast<CMmiReqMerchSort>(copy.get()), nullptr);
    const auto* c = PluginCast<CMmiReqMerchIndex>(copy.get());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->m_iCommunicationId, 9);
    EXPECT_EQ(c->m_StrMerchCode, L"600000");
    ASSERT_EQ(c->m_aMerchMore.GetSize(), 1);
    EXPECT_EQ(c->m_aMerchMore[0].m_StrMerchCode, L"000001");
    EXPECT_TRUE(IsPluginRequestType(copy->GetCommType()));

    CMmiRespMerchSort resp;
    // Plain numbers are compared here instead of enumerators, so renumbering a kind fails the test
    // even while the names still match.
    EXPECT_EQ(resp.GetCommType(), 8);
    EXPECT_FALSE(IsPluginRequestType(resp.GetCommType()));
    EXPECT_EQ(CMmiRespMerchIndex().GetCommType(), 4);
    // A null object is a permitted input to the cast and comes back as null, which lets callers
    // cast first and test once.
    EXPECT_EQ(PluginCast<CMmiRespMerchSort>(static_cast<CMmiQuotePluginBase*>(nullptr)), nullptr);
}

// A reply of several kinds takes only its own, keeps it through a clone, and casts by any of them.
TEST(PluginComm, SeveralKindRepliesChooseOnlyTheirOwnKinds)
{
    CMmiRespMainMonitor push;
    EXPECT_EQ(push.GetCommType(), 12);
    push.SetKind(EPCTRespMainMonitorPush);
    push.SetKind(EPCTRespShortMonitor);  // not a kind of this class: ignored
    // 22 comes from the first SetKind; the refused second call must leave it in place and not fall
    // back to the default 12.
    EXPECT_EQ(push.GetCommType(), 22);
    std::unique_ptr<CMmiQuotePluginBase> copy = push.CloneUnique();
    EXPECT_EQ(copy->GetCommType(), 22);
    EXPECT_TRUE(PluginCast<CMmiRespMainMonitor>(copy.get()));
    EXPECT_FALSE(PluginCast<CMmiRespShortMonitor>(copy.get()));

    const struct {
        int period, kind;
    } periods[] = {{1, 32}, {3, 38}, {5, 39}, {10, 40}};
    for (const auto& p : periods) {
        // A fresh object for each period keeps the kind of the previous round from hiding a
        // SetKind that did nothing.
        CMmiRespMerchPeriodTickEx r;
        r.SetKind(MerchPeriodTickExKind(p.period));
        EXPECT_EQ(r.GetCommType(), p.kind);
        EXPECT_TRUE(IsStatisticPeriod(p.period));
    }
    EXPECT_FALSE(IsStatisticPeriod(2));
    CMmiRespChooseStock picks;
    EXPECT_EQ(picks.GetCommType(), 10025);
    picks.SetKind(EPCTRespChooseStockPush);
    EXPECT_EQ(picks.GetCommType(), 10026);
    picks.SetKind(EPCTRespChooseStockStatus);  // another class's kind: ignored
    EXPECT_EQ(picks.GetCommType(), 10026);
    EXPECT_EQ(CMmiReqChooseStock().m_uChooseFlag, 8u);
    EXPECT_EQ(CMmiReqAddPushChooseStock().m_uChooseFlag, 8u);
    EXPECT_EQ(CMmiRespShortMonitor::IsCommType(10007), true);
    EXPECT_EQ(CMmiRespLogicBlock::IsCommType(10023), true);
    EXPECT_EQ(CMmiRespLogicBlock::IsCommType(10), false);
}

// The period sort fields read the statistics' values, and the figures made of two.
TEST(PluginComm, PeriodSortFieldsReadTheStatistics)
{
    T_TickEx t;
    // Value k is set to k squared, so a result tells which values were read: 361 can only be value
    // 19, and 121 - 144 is value 11 minus value 12. Plain fields are 100 + k, so field 110 reads
    // value 10 and gives 100. The cases reach value 25, so kTickExValueCount must not drop below
    // that.
    for (int k = 1; k <= kTickExValueCount; ++k)
        t.SetValue(k, float(k * k));
    const struct {
        int field;
        float value;
    } cases[] = {
        {101, 1}, {110, 100}, {118, 324},
        {EPSFNetAmountSuper, 121 - 144}, {EPSFNetAmountSmall, 289 - 324},
        {EPSFBoughtAmount, 361}, {EPSFSoldAmount, 400},
        {EPSFTurnoverSuper, 576}, {EPSFTurnoverLarge, 625},
        {EPSFAmountPerDeal, 441}, {EPSFVolumePerDeal, 484},
        {EPSFNetVolumeSuper, 1 - 4},
    };
    for (const auto& c : cases) {
        float v = 0;
        EXPECT_TRUE(PeriodSortValue(t, c.field, v)) << c.field;
        EXPECT_EQ(v, c.value) << c.field;
    }
    float v = 0;
    // Numbers outside the known fields must be refused; 100 lies just below the first plain field,
    // 101.
    for (int field : {100, 127, 132, 135, -1})
        EXPECT_FALSE(PeriodSortValue(t, field, v)) << field;
    // The number of deals is an integer value; the bought share a fraction.
    T_TickEx deals;
    // The deal count is stored through the integer setter but reported as a float; 4409 is small
    // enough for a float to hold exactly, so EXPECT_EQ is fine.
    deals.SetIntValue(27, 4409);
    deals.SetValue(28, 0.45f);
    EXPECT_TRUE(PeriodSortValue(deals, EPSFDealCount, v));
    EXPECT_EQ(v, 4409.f);
    EXPECT_TRUE(PeriodSortValue(deals, EPSFBoughtShare, v));
    EXPECT_EQ(v, 0.45f);
}

// Every plug-in kind the stream knows comes back as the same kind with every field.
TEST(PluginComm, EveryKindRoundTripsThroughTheStream)
{
    const auto types = PluginCommTypes();
    ASSERT_FALSE(types.empty());
    // Takes the base class, so one byte comparison serves all kinds without a field-by-field check
    // for each class.
    auto frame = [](const CMmiQuotePluginBase& c) {
        CMmiWriter w;
        PluginWriteComm(w, c);
        return w.Bytes();
    };
    for (int e : types) {
        SCOPED_TRACE(e);
        auto obj = CreatePluginComm(e);
        ASSERT_TRUE(obj);
        EXPECT_EQ(obj->GetCommType(), e);
        const std::string empty = frame(*obj);
        CMmiFiller f;
        // The filler changes the fields from their defaults. If the bytes did not differ
        // afterwards, the round trip below would prove nothing about the fields.
        obj->FillFields(f);
        const std::string filled = frame(*obj);
        EXPECT_NE(filled, empty);
        CMmiReader r(filled);
        auto back = PluginReadComm(r);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetCommType(), e);
        // Writing the object read back must give the same bytes; a field that is written but not
        // restored would show up here as its default.
        EXPECT_EQ(frame(*back), filled);
        // One byte short must yield a null pointer, not a partly filled object.
        CMmiReader cut(filled.data(), filled.size() - 1);
        EXPECT_FALSE(PluginReadComm(cut));
    }

    // The loop above compares bytes only; this reply checks named values after the trip, including
    // a float and an integer value in the same T_TickEx.
    CMmiRespPeriodTickEx resp;
    resp.m_iErrorCode = EPENoData;
    resp.m_aDates.Add(20240927);
    T_TickEx t;
    t.m_iMarketId = 1;
    t.SetValue(28, 0.5f);
    t.SetIntValue(27, 1234);
    resp.m_aTickEx.Add(t);
    const std::string bytes = frame(resp);
    CMmiReader r(bytes);
    auto back = PluginReadComm(r);
    const auto* p = PluginCast<CMmiRespPeriodTickEx>(back.get());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->m_iErrorCode, EPENoData);
    ASSERT_EQ(p->m_aTickEx.GetSize(), 1);
    EXPECT_FLOAT_EQ(p->m_aTickEx[0].Value(28), 0.5f);
    EXPECT_EQ(p->m_aTickEx[0].IntValue(27), 1234);
    EXPECT_EQ(p->m_aDates[0], 20240927);
}

// A request for several merchandise: the first is the request's own key, the others follow in
// order; a push subscription's further keys carry the kind given, its own key keeps its kind.
TEST(PluginComm, RequestsForSeveralMerchandiseTakeTheFirstAsTheirOwnKey)
{
    const struct {
        int market;
        const wchar_t* code;
    } merchs[] = {{0, L"600000"}, {1000, L"000001"}, {0, L"600036"}};
    // The first key has market 0, so a zero market number cannot be taken as a sign that the
    // request is still empty: the second key must still go to m_aMerchMore.
    CMmiReqMerchIndex index;
    CMmiReqPushPlugInMerchData push(EPPTMainMasukura);
    push.m_uKeyType = 1;
    for (const auto& m : merchs) {
        AddPluginRequestMerch(index, m.market, m.code);
        AddPushRequestMerch(push, m.market, m.code, 3);
    }
    EXPECT_EQ(index.m_iMarketId, 0);
    EXPECT_EQ(index.m_StrMerchCode, L"600000");
    EXPECT_EQ(push.m_iMarketId, 0);
    EXPECT_EQ(push.m_StrMerchCode, L"600000");
    EXPECT_EQ(push.m_uKeyType, 1);
    EXPECT_EQ(push.m_iType, int(EPPTMainMasukura));
    ASSERT_EQ(index.m_aMerchMore.GetSize(), 2);
    ASSERT_EQ(push.m_aMerchMore.GetSize(), 2);
    // The extra keys start at merchs[1], hence the shift by one: m_aMerchMore[0] is market 1000
    // with code 000001.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(index.m_aMerchMore[i].m_iMarketId, merchs[i + 1].market);
        EXPECT_EQ(index.m_aMerchMore[i].m_StrMerchCode, merchs[i + 1].code);
        EXPECT_EQ(push.m_aMerchMore[i].m_iMarketId, merchs[i + 1].market);
        EXPECT_EQ(push.m_aMerchMore[i].m_StrMerchCode, merchs[i + 1].code);
        EXPECT_EQ(push.m_aMerchMore[i].m_uType, 3);
    }
}
