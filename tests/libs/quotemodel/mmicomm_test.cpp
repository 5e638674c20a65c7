/*
 * Checks the request objects sent for quotes, the mapping from a chart cycle to the stored series
 * it is built from, and the centre that passes update messages to receivers. Requests are handled
 * through their common base and recovered by their type code, so cloning and casting must both
 * keep that type. The cycle test runs from a table, while the notification test uses a small
 * recording receiver. The notification centre is shared through one instance, so receivers have to
 * be unregistered before they go out of scope.
 */
#include "quotemodel.h"

#include <gtest/gtest.h>

#include <memory>

TEST(MmiComm, RequestsKeepTheirTypeThroughCloneAndCast)
{
    CMmiReqMerchKLine req;
    req.m_iMarketId = 1;
    req.m_StrMerchCode = L"600000";
    req.m_eKLineTypeBase = EKTBMinute;
    req.m_eReqTimeType = ERTYFrontCount;
    req.m_TimeSpecify = CGmtTime(2024, 9, 27, 7, 0, 0);
    req.m_iFrontCount = 300;
    // The default is 1, so 0 here would expose a clone that lost the field and fell back to its
    // default.
    req.m_byteKeepUpdate = 0;

    CMmiCommBase& base = req;
    EXPECT_EQ(base.GetCommType(), ECTReqMerchKLine);
    EXPECT_EQ(MmiCast<CMmiReqMerchKLine>(&base), &req);
    // A cast to a type that does not match the object gives null, as does a cast of a null
    // pointer, so callers can test the result alone.
    EXPECT_EQ(MmiCast<CMmiReqRealtimePrice>(&base), nullptr);
    EXPECT_EQ(MmiCast<CMmiReqMerchKLine>(static_cast<CMmiCommBase*>(nullptr)), nullptr);
    EXPECT_NE(dynamic_cast<CMmiMerchCommBase*>(&base), nullptr);

    std::unique_ptr<CMmiCommBase> copy = base.CloneUnique();
    const auto* k = MmiCast<CMmiReqMerchKLine>(copy.get());
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->GetMerchKey(), CMerchKey(1, L"600000"));
    EXPECT_EQ(k->m_eKLineTypeBase, EKTBMinute);
    EXPECT_EQ(k->m_TimeSpecify, req.m_TimeSpecify);
    EXPECT_EQ(k->m_iFrontCount, 300);
    EXPECT_EQ(k->m_byteKeepUpdate, 0);
    EXPECT_FALSE(k->GetSummary().IsEmpty());

    EXPECT_EQ(ResponseCommTypeOf(ECTReqMerchKLine), ECTRespMerchKLine);
    // Only a request maps to a response type; asking for the response to a response gives
    // ECTUnknown.
    EXPECT_EQ(ResponseCommTypeOf(ECTRespMerchKLine), ECTUnknown);
    EXPECT_TRUE(IsRequestCommType(CMmiReqReport::kCommType));
    EXPECT_TRUE(IsResponseCommType(CMmiRespReport::kCommType));
}

TEST(MmiComm, DefaultsTheViewsRelyOn)
{
    CMmiReqReport report;
    // Unset is -1 and not 0, because 0 is a usable market id.
    EXPECT_EQ(report.m_iMarketId, -1);
    EXPECT_EQ(report.m_eMerchReportField, 0);
    EXPECT_EQ(report.m_bDescSort, TRUE);
    EXPECT_EQ(report.m_iStart, 0);
    EXPECT_EQ(report.m_iCount, 3);
    CMmiReqBlockReport block;
    EXPECT_EQ(block.m_iFieldVersion, 36);
    EXPECT_EQ(block.m_iBlockId, -1);
    EXPECT_EQ(block.m_iCount, 0);
    CMmiNewsReqLandMine mine;
    EXPECT_EQ(mine.m_iIndexInfo, 4);
    EXPECT_EQ(mine.m_iCount, 200);
    EXPECT_EQ(mine.m_iInfoType, 2);
    CMmiReqPublicFile file;
    EXPECT_EQ(file.m_ePublicFileType, EPFTWeight);
    EXPECT_EQ(file.m_uiCRC32, 0u);
}

TEST(MmiComm, RealtimeRequestListsEveryKeyOnce)
{
    CMmiReqRealtimePrice req;
    CArray<CMerchKey, const CMerchKey&> keys;
    req.GetAllMerchKeys(keys);
    EXPECT_EQ(keys.GetSize(), 0);  // an empty attention list still makes a valid request
    req.m_iMarketId = 1;
    req.m_StrMerchCode = L"600000";
    req.m_aMerchMore.Add(CMerchKey(1000, L"000001"));
    // A key with an empty code is skipped, so the result holds the request's own key first and
    // then one from the list, two in all.
    req.m_aMerchMore.Add(CMerchKey(1000, L""));
    req.GetAllMerchKeys(keys);
    ASSERT_EQ(keys.GetSize(), 2);
    EXPECT_EQ(keys[1], CMerchKey(1000, L"000001"));
}

TEST(TimeInterval, BaseSeriesOfEveryCycle)
{
    // A row gives a cycle, the base series to load and how many base bars make one bar. The
    // coarsest base that divides the cycle is expected: 7 minutes needs seven 1-minute bars, 10
    // minutes two 5-minute bars, 120 minutes two hourly bars. Week, month, quarter and year are
    // counted in trading days, with 66 being three months of 22. User cycles of 721 minutes or 365
    // days are refused.
    struct Case {
        E_NodeTimeInterval cycle;
        int userMinutes, userDays;
        bool ok;
        E_NodeTimeInterval base;
        E_KLineTypeBase type;
        int scale;
    } cases[] = {
        {ENTIMinute, 0, 0, true, ENTIMinute, EKTBMinute, 1},
        {ENTIDay, 0, 0, true, ENTIDay, EKTBDay, 1},
        {ENTIMinute5, 0, 0, true, ENTIMinute5, EKTB5Min, 1},
        {ENTIMinute15, 0, 0, true, ENTIMinute5, EKTB5Min, 3},
        {ENTIMinute30, 0, 0, true, ENTIMinute5, EKTB5Min, 6},
        {ENTIMinute60, 0, 0, true, ENTIMinute60, EKTBHour, 1},
        {ENTIMinuteUser, 7, 0, true, ENTIMinute, EKTBMinute, 7},
        {ENTIMinuteUser, 10, 0, true, ENTIMinute5, EKTB5Min, 2},
        {ENTIMinuteUser, 120, 0, true, ENTIMinute60, EKTBHour, 2},
        {ENTIMinuteUser, 721, 0, false, ENTIMinute, EKTBMinute, 0},
        {ENTIDayUser, 0, 3, true, ENTIDay, EKTBDay, 3},
        {ENTIDayUser, 0, 365, false, ENTIMinute, EKTBMinute, 0},
        {ENTIWeek, 0, 0, true, ENTIDay, EKTBDay, 5},
        {ENTIMonth, 0, 0, true, ENTIDay, EKTBDay, 22},
        {ENTIQuarter, 0, 0, true, ENTIDay, EKTBDay, 66},
        {ENTIYear, 0, 0, true, ENTIDay, EKTBDay, 250},
        {ENTIMinute180, 0, 0, true, ENTIMinute60, EKTBHour, 3},
        {ENTIMinute240, 0, 0, true, ENTIMinute60, EKTBHour, 4},
        {ENTICount, 0, 0, false, ENTIMinute, EKTBMinute, 0},
    };
    for (const Case& c : cases) {
        E_NodeTimeInterval base = ENTIMinute;
        E_KLineTypeBase type = EKTBMinute;
        // No accepted row expects 0, so a call that returns true without writing the scale fails.
        int scale = 0;
        EXPECT_EQ(GetTimeIntervalInfo(c.userMinutes, c.userDays, c.cycle, base, type, scale), c.ok) << int(c.cycle);
        // After a refusal the outputs are not compared, so the last three columns of such rows
        // have no effect.
        if (!c.ok)
            continue;
        EXPECT_EQ(base, c.base) << int(c.cycle);
        EXPECT_EQ(type, c.type) << int(c.cycle);
        EXPECT_EQ(scale, c.scale) << int(c.cycle);
    }
}

namespace {

struct Receiver : IUiNotifyMsg {
    int ui = 0;
    // Stays at -1 until a skin message arrives, which tells a receiver that was never reached from
    // one that was.
    int skin = -1;
    Receiver* unregisterOnUi = nullptr;
    bool UiNotifyUpdate() override
    {
        // Counted before the other receiver is removed, so the delivery is recorded whatever the
        // removal does.
        ++ui;
        if (unregisterOnUi)
            CUiNotifyCenter::GetInistance()->UnRegister(unregisterOnUi);
        return true;
    }
    void SkinNotifyUpdate(const E_SkinFaceUpdate& e) override { skin = e; }
};

}  // namespace

// Both receivers live on the stack while the centre keeps their addresses, so both must be gone
// from it before the test returns: b is removed by a, and a explicitly near the end.
TEST(UiNotify, DeliversToRegisteredReceiversAndToleratesUnregisteringDuringDelivery)
{
    CUiNotifyCenter* c = CUiNotifyCenter::GetInistance();
    Receiver a, b;
    c->Register(&a);
    // Had the second registration counted, a.ui would be 2 after one message.
    c->Register(&a);  // once only
    c->Register(&b);
    a.unregisterOnUi = &b;  // b goes away while a is being told
    c->SendUiUpdateMsg();
    EXPECT_EQ(a.ui, 1);
    // b was registered after a and removed before its turn, so the running delivery must skip it.
    EXPECT_EQ(b.ui, 0);
    c->SendSkinUpdateMsg(ESFUSkin);
    EXPECT_EQ(a.skin, ESFUSkin);
    EXPECT_EQ(b.skin, -1);
    c->UnRegister(&a);
    c->SendUiUpdateMsg();
    EXPECT_EQ(a.ui, 1);
    EXPECT_FALSE(c->IsRegistered(&a));
}
