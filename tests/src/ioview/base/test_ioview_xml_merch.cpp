// The merchandise a view's layout element names: its market and code as written, and the
// center manager's merchandise of them.
#include "ioview/base/IoViewXmlMerch.h"

#include "app/stub_center.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace {

// Center manager with a single listing, code 600000 in market 0. The test compares the returned
// pointer with merch, so a found row must yield this very object and not a look-alike.
class MerchsCenter : public apptest::StubCenter {
public:
    MerchsCenter()
    {
        CBreed* breed = merchs.AddBreed(0, L"上海");
        CMarketInfo info;
        info.m_iMarketId = 0;
        CMarket* market = merchs.AddMarket(*breed, info);
        CMerchInfo mi;
        mi.m_iMarketId = 0;
        mi.m_StrMerchCode = L"600000";
        merch = merchs.AddMerch(*market, mi);
    }
    CMerchManager* GetMerchManager() override { return &merchs; }

    CMerchManager merchs;
    CMerch* merch = nullptr;
};

}  // namespace

TEST(ViewXmlMerch, MarketCodeAndMerchandiseOfTheElement)
{
    MerchsCenter center;
    const struct {
        const char* what;
        const char* market;  // null: no attribute
        const char* code;
        bool withCenter;
        int marketOut;
        const wchar_t* codeOut;
        bool found;
    } cases[] = {
        {"known merchandise", "0", "600000", true, 0, L"600000", true},
        {"unknown code", "0", "600999", true, 0, L"600999", false},
        {"other market", "1000", "600000", true, 1000, L"600000", false},
        {"no attributes", nullptr, nullptr, true, -1, L"", false},
        {"no center manager", "0", "600000", false, 0, L"600000", false},
    };
    for (const auto& c : cases) {
        TiXmlElement element("IoView");
        // A null market or code leaves the attribute off the element altogether. That is how the
        // "no attributes" row reaches the defaults, market -1 and an empty code.
        if (c.market)
            element.SetAttribute("MakretId", c.market);
        if (c.code)
            element.SetAttribute("MerchCode", c.code);
        // Neither 7 nor "x" is expected in any row, so a call that leaves an output unwritten
        // fails the row.
        int iMarketId = 7;
        CString StrCode = L"x";
        CMerch* pMerch = MerchOfViewXml(c.withCenter ? &center : nullptr, &element, iMarketId, StrCode);
        EXPECT_EQ(iMarketId, c.marketOut) << c.what;
        EXPECT_EQ(StrCode, c.codeOut) << c.what;
        // The lookup can fail while both outputs are still filled: code 600999 comes back as
        // written with a null merchandise, and so does 600000 when there is no center.
        EXPECT_EQ(pMerch, c.found ? center.merch : nullptr) << c.what;
    }
}
