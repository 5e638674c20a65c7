// The self-drawing service: which addresses it keeps, and its one instance.
#include "plotcore/SelfDrawDataCenter.h"

#include <gtest/gtest.h>

TEST(SelfDrawService, KeepsOnlyWebAddresses)
{
    // The scheme is matched without regard to case but the address is kept as written, capitals
    // included. A scheme with no host after it is refused.
    const struct {
        const wchar_t* address;
        bool kept;
    } cases[] = {
        {L"https://svc.example.test/index.php?g=Home&m=Public&a=algorithm", true},
        {L"HTTP://svc.example.test/index.php?g=Home&m=Public&a=algorithm", true},
        {L"file:///etc/passwd", false},
        {L"javascript:alert(1)", false},
        {L"https://", false},
        {L"", false},
    };
    for (const auto& c : cases) {
        CSelfDrawDataCenter* p = CSelfDrawDataCenter::Instance();
        // A good address goes in first, so a refusal has to clear it: if the old one stayed,
        // HasService would still answer true.
        p->InitSelfDrawService(L"https://before.example.test/x");
        EXPECT_EQ(p->InitSelfDrawService(c.address), c.kept) << c.address;
        EXPECT_EQ(p->HasService(), c.kept) << c.address;
        EXPECT_EQ(p->GetServiceAddress(), c.kept ? CString(c.address) : CString()) << c.address;
    }
    CSelfDrawDataCenter::DelInstance();
}

TEST(SelfDrawService, OneInstanceUntilDeleted)
{
    // Holds only if no earlier test left an instance behind, which is why each test here ends with
    // DelInstance. PureInstance just looks; Instance creates when there is none.
    EXPECT_EQ(CSelfDrawDataCenter::PureInstance(), nullptr);
    CSelfDrawDataCenter* p = CSelfDrawDataCenter::Instance();
    EXPECT_EQ(CSelfDrawDataCenter::Instance(), p);
    EXPECT_EQ(CSelfDrawDataCenter::PureInstance(), p);
    p->InitSelfDrawService(L"https://svc.example.test/a");
    CSelfDrawDataCenter::DelInstance();
    EXPECT_EQ(CSelfDrawDataCenter::PureInstance(), nullptr);
    EXPECT_FALSE(CSelfDrawDataCenter::Instance()->HasService()) << "a new instance starts without an address";
    CSelfDrawDataCenter::DelInstance();
}
