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
    EXPECT_EQ(PluginCast<CMmiReqMerchSort>(copy.get()), nullptr);
    const auto* c = PluginCast<CMmiReqMerchIndex>(copy.get());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->m_iCommunicationId, 9);
    EXPECT_EQ(c->m_StrMerchCode, L"600000");
    ASSERT_EQ(c->m_aMerchMore.GetSize(), 1);
    EXPECT_EQ(c->m_aMerchMore[0].m_StrMerchCode, L"000001");
    EXPECT_TRUE(IsPluginRequestType(copy->GetCommType()));

    CMmiRespMerchSort resp;
    EXPECT_EQ(resp.GetCommType(), 8);
    EXPECT_FALSE(IsPluginRequestType(resp.GetCommType()));
    EXPECT_EQ(CMmiRespMerchIndex().GetCommType(), 4);
    EXPECT_EQ(PluginCast<CMmiRespMerchSort>(static_cast<CMmiQuotePluginBase*>(nullptr)), nullptr);
}
