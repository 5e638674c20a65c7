#include "quotemodel.h"
#include "quotemodel/MmiStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string Frame(const CMmiCommBase& c)
{
    CMmiWriter w;
    MmiWriteComm(w, c);
    return w.Bytes();
}

std::string FilledFrame(E_CommType e)
{
    auto c = CreateMmiComm(e);
    CMmiFiller f;
    c->FillFields(f);
    return Frame(*c);
}

}  // namespace

// Every kind the stream knows comes back as the same kind with every field: a record filled
// with a distinct value in each field reads back to the same bytes, and differs from a default
// one (so no field is left out of writing while still read, or the other way round).
TEST(MmiStream, EveryKindRoundTripsWithEveryField)
{
    const auto types = MmiCommTypes();
    ASSERT_FALSE(types.empty());
    for (E_CommType e : types) {
        SCOPED_TRACE(int(e));
        auto empty = CreateMmiComm(e);
        ASSERT_TRUE(empty);
        EXPECT_EQ(empty->GetCommType(), e);
        const std::string filled = FilledFrame(e);
        EXPECT_NE(filled, Frame(*empty));

        CMmiReader r(filled);
        auto back = MmiReadComm(r);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetCommType(), e);
        EXPECT_EQ(r.Remaining(), 0u);
        EXPECT_EQ(Frame(*back), filled);

        const std::string def = Frame(*empty);
        CMmiReader r2(def);
        auto back2 = MmiReadComm(r2);
        ASSERT_TRUE(back2);
        EXPECT_EQ(Frame(*back2), def);
    }
}

// The values a view reads, checked field by field after the trip (texts outside the basic
// plane included, as UTF-16 surrogate pairs on the wire).
TEST(MmiStream, FieldsOfNestedRecordsArriveIntact)
{
    CMmiRespRealtimeLevel2 l2;
    l2.m_iCommunicationId = 77;
    l2.m_iMarketId = 2002;
    l2.m_StrMerchCode = L"00700";
    l2.m_RealtimeLevel2.m_iMarketId = 2002;
    CLevel2Detail d;
    d.m_iKind = CLevel2Detail::EKSpread;
    d.m_iValue = 3;
    d.m_dwFlag = 1;
    d.m_StrText = L"+3 \U0002000B经纪";
    l2.m_RealtimeLevel2.m_aSellDetails.Add(d);

    CMmiReqMerchKLine k;
    k.m_iMarketId = 1;
    k.m_StrMerchCode = L"600000";
    k.m_eKLineTypeBase = EKTBMinute;
    k.m_TimeSpecify = CGmtTime(2024, 9, 27, 7, 0, 0);
    k.m_iFrontCount = 300;
    k.m_byteKeepUpdate = 0;

    CMmiWriter w;
    MmiWriteComm(w, l2);
    MmiWriteComm(w, k);
    CMmiReader r(w.Bytes());
    auto a = MmiReadComm(r);
    auto b = MmiReadComm(r);
    const auto* l2b = MmiCast<CMmiRespRealtimeLevel2>(a.get());
    const auto* kb = MmiCast<CMmiReqMerchKLine>(b.get());
    ASSERT_TRUE(l2b && kb);
    EXPECT_EQ(l2b->m_iCommunicationId, 77);
    EXPECT_EQ(l2b->GetMerchKey(), CMerchKey(2002, L"00700"));
    ASSERT_EQ(l2b->m_RealtimeLevel2.m_aSellDetails.GetSize(), 1);
    EXPECT_EQ(l2b->m_RealtimeLevel2.m_aSellDetails[0], d);
    EXPECT_EQ(l2b->m_RealtimeLevel2.m_aBuyDetails.GetSize(), 0);
    EXPECT_EQ(kb->m_eKLineTypeBase, EKTBMinute);
    EXPECT_EQ(kb->m_TimeSpecify, k.m_TimeSpecify);
    EXPECT_EQ(kb->m_iFrontCount, 300);
    EXPECT_EQ(kb->m_byteKeepUpdate, 0);
    EXPECT_EQ(kb->m_iCommunicationId, -1);
}

// A frame cut anywhere reads as nothing, never as a half-filled object; a kind the reader does
// not know is skipped by its length, so the next frame still reads.
TEST(MmiStream, CutAndUnknownFramesReadAsNothing)
{
    const std::string whole = FilledFrame(ECTRespRealtimePrice);
    for (size_t n = 0; n < whole.size(); ++n) {
        CMmiReader r(whole.data(), n);
        EXPECT_FALSE(MmiReadComm(r)) << n;
    }

    CMmiWriter w;
    w(int32_t(999), uint16_t(1), uint32_t(3));
    w.PutBytes("abc", 3);
    CMmiReqMarketSnapshot snap;
    snap.m_iMarketId = 2002;
    MmiWriteComm(w, snap);
    CMmiReader r(w.Bytes());
    EXPECT_FALSE(MmiReadComm(r));
    EXPECT_TRUE(r.Ok());
    auto next = MmiReadComm(r);
    ASSERT_TRUE(MmiCast<CMmiReqMarketSnapshot>(next.get()));
    EXPECT_EQ(MmiCast<CMmiReqMarketSnapshot>(next.get())->m_iMarketId, 2002);
}

// Counts and lengths larger than what follows fail at once instead of allocating them.
TEST(MmiStream, ImpossibleCountsFailTheRead)
{
    struct Case {
        const char* name;
        uint32_t count;
    };
    for (const Case& c : {Case{"array", 0x7FFFFFFFu}, Case{"one more than there is", 2u}}) {
        SCOPED_TRACE(c.name);
        CMmiWriter payload;
        payload(int32_t(5), int32_t(1), CString(L"600000"));  // id, market, code
        payload.Put(c.count);                                 // m_aTicks count
        payload.PutBytes("\0\0\0\0", 4);                      // not even one tick
        CMmiWriter w;
        w(int32_t(ECTRespRealtimeTick), uint16_t(1), uint32_t(payload.Bytes().size()));
        w.PutBytes(payload.Bytes().data(), payload.Bytes().size());
        CMmiReader r(w.Bytes());
        EXPECT_FALSE(MmiReadComm(r));
    }
    CMmiWriter w;
    w.Put(uint32_t(0xFFFFFFF0u));
    CMmiReader r(w.Bytes());
    CString s;
    r(s);
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(s.IsEmpty());
}

namespace {

// A record in two versions: the second appends a field.
struct Rec2 {
    int32_t a = 0;
    CString b;
    int32_t added = -7;
    uint16_t version = 2;
    void WriteFields(CMmiWriter& s) const
    {
        s(a, b);
        if (version >= 2)
            s.Since(2, added);
    }
    void ReadFields(CMmiReader& s)
    {
        s(a, b);
        s.Since(2, added);
    }
};

}  // namespace

// A newer frame read by an older reader: the tail it does not know is skipped. An older frame
// read by a newer reader: the appended field keeps its default.
TEST(MmiStream, VersionsReadAcrossEachOther)
{
    Rec2 newer;
    newer.a = 4;
    newer.b = L"新";
    newer.added = 9;
    CMmiWriter w;
    MmiWriteFrame(w, 1, newer.version, newer);
    Rec2 older = newer;
    older.version = 1;
    older.added = 100;
    MmiWriteFrame(w, 1, older.version, older);

    CMmiReader r(w.Bytes());
    auto create = [](int32_t) { return std::make_unique<Rec2>(); };
    auto x = MmiReadFrame<Rec2>(r, create);
    auto y = MmiReadFrame<Rec2>(r, create);
    ASSERT_TRUE(x && y);
    EXPECT_EQ(x->added, 9);
    EXPECT_EQ(y->a, 4);
    EXPECT_EQ(y->b, L"新");
    EXPECT_EQ(y->added, -7);

    // An old reader (no Since field) of the newer frame stands after it.
    struct Rec1 {
        int32_t a = 0;
        CString b;
        void ReadFields(CMmiReader& s) { s(a, b); }
    };
    CMmiReader r1(w.Bytes());
    auto old = MmiReadFrame<Rec1>(r1, [](int32_t) { return std::make_unique<Rec1>(); });
    ASSERT_TRUE(old);
    EXPECT_EQ(old->b, L"新");
    auto old2 = MmiReadFrame<Rec1>(r1, [](int32_t) { return std::make_unique<Rec1>(); });
    ASSERT_TRUE(old2);
    EXPECT_EQ(old2->a, 4);
    EXPECT_EQ(r1.Remaining(), 0u);
}

// Fields set by name from texts (what a tool or a test gives on its command line); names that
// match nothing and texts that do not fit are told, and other fields keep their values.
TEST(MmiStream, FieldsAreSetByName)
{
    CMmiReqMerchKLine k;
    k.m_iCount = 9;
    CMmiFiller set({{"m_iMarketId", "1"},
                    {"m_StrMerchCode", "浦发600000"},
                    {"m_TimeSpecify", "2024-06-03 10:30"},
                    {"m_eKLineTypeBase", "2"},
                    {"m_iFrontCount", "x12"},
                    {"m_iNoSuchField", "3"}});
    k.FillFields(set);
    EXPECT_EQ(k.m_iMarketId, 1);
    EXPECT_EQ(k.m_StrMerchCode, L"浦发600000");
    EXPECT_EQ(k.m_TimeSpecify, GmtTimeFromMarketTime(2024, 6, 3, 10, 30));
    EXPECT_EQ(k.m_eKLineTypeBase, E_KLineTypeBase(2));
    EXPECT_EQ(k.m_iCount, 9);
    EXPECT_EQ(k.m_iFrontCount, 0);
    EXPECT_EQ(set.Bad(), std::vector<std::string>{"m_iFrontCount"});
    EXPECT_EQ(set.Unused(), std::vector<std::string>{"m_iNoSuchField"});

    // Lists, keys and fields of a record inside the object.
    CMmiReqRealtimePrice p;
    CMmiFiller set2(std::map<std::string, std::string>{{"m_aMerchMore", "1001:000001, 2002:00700"}});
    p.FillFields(set2);
    ASSERT_EQ(p.m_aMerchMore.GetSize(), 2);
    EXPECT_EQ(p.m_aMerchMore[1], CMerchKey(2002, L"00700"));
    CMmiRespRealtimeLevel2 l2;
    CMmiFiller set3(std::map<std::string, std::string>{{"m_RealtimeLevel2.m_iMarketId", "2002"}});
    l2.FillFields(set3);
    EXPECT_EQ(l2.m_RealtimeLevel2.m_iMarketId, 2002);
    EXPECT_EQ(l2.m_iMarketId, -1);
    EXPECT_TRUE(set3.Unused().empty());
}

// The printer names every field, nested records and array elements included.
TEST(MmiStream, PrinterNamesTheFields)
{
    CMmiRespRealtimeLevel2 l2;
    l2.m_iMarketId = 2002;
    l2.m_StrMerchCode = L"00700";
    CLevel2Detail d;
    d.m_iValue = 1877;
    d.m_StrText1 = L"经纪";
    l2.m_RealtimeLevel2.m_aBuyDetails.Add(d);
    CMmiPrinter pr;
    l2.PrintFields(pr);
    const std::string& t = pr.Text();
    for (const char* part : {"m_iCommunicationId = -1\n", "m_iMarketId = 2002\n", "m_StrMerchCode = 00700\n", "m_RealtimeLevel2:\n",
                             "  m_aBuyDetails:\n", "    1 items\n", "    [0]:\n", "      m_iValue = 1877\n", "      m_StrText1 = 经纪\n",
                             "    0 items\n"})
        EXPECT_NE(t.find(part), std::string::npos) << part << "\n" << t;

    CMmiReqMerchKLine k;
    k.m_TimeSpecify = GmtTimeFromMarketTime(2024, 6, 3, 10, 30);
    CMmiPrinter pk;
    k.PrintFields(pk);
    EXPECT_NE(pk.Text().find("m_TimeSpecify = 2024-06-03 10:30:00\n"), std::string::npos) << pk.Text();
    EXPECT_NE(pk.Text().find("m_byteKeepUpdate = 1\n"), std::string::npos) << pk.Text();
}
