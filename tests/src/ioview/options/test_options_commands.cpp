// The options view's inputs: a keyboard-spirit choice names its contract's product and month,
// the month spin walks the product's listed months (wrapping at both ends), and the first
// load completes the persisted code. The market's clock stands at 17 December 2026.
#include "ioview/options/IoViewOptionsReport.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/OptionProduct.h"
#include "commonlib/HotKey.h"
#include "export/export_test_support.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

using namespace exporttest;

namespace {

using View = CIoViewOptionsReport;

// The tests drive the view through its own messages and calls and read the outcome from the code
// text. The market is a full one built from a fixed seed, and each test gets its own center
// manager, window pair and stopped clock.
class OptionsInputView : public ::testing::Test {
protected:
    void SetUp() override
    {
        T_CenterConfig c;
        c.m_uSeed = 5;
        c.m_bManualClock = true;
        // The expected completions hang on this moment: December 2026 gives the letter Z and the
        // digit 6, so a bare HSI becomes HSIZ6.
        c.m_iStartTime = GmtTimeFromMarketTime(2026, 12, 17, 14, 40).GetTime();
        const std::filesystem::path dir = TestFolder("options-input");
        c.m_StrPrivateRoot = CString(((dir / "users").string()).c_str());
        c.m_StrAccountFile = CString(((dir / "accounts.ini").string()).c_str());
        center = CreateCenterManager(c);
        ASSERT_NE(center, nullptr);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP, 0, 0, 1000, 600, nullptr, nullptr));
        // The center goes in before the window is created, so whatever the view does on creation
        // already finds it.
        view.SetCenterManager(center);
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 600), &parent, 1));
        pt::Pump();
    }
    void TearDown() override
    {
        // TearDown also runs when an ASSERT in SetUp has failed, hence the window checks and the
        // null check. The child goes before its parent, and the view lets go of the center before
        // the center is released.
        if (::IsWindow(view.m_hWnd))
            view.DestroyWindow();
        if (::IsWindow(parent.m_hWnd))
            parent.DestroyWindow();
        pt::Pump();
        view.SetCenterManager(nullptr);
        if (center)
            center->Release();
    }
    std::wstring Code() const { return view.GetInputCodeText().GetString(); }
    // The contracts of a product expiring on a date, in market order.
    std::vector<CMerch*> Contracts(const wchar_t* product, int expiry)
    {
        // The pointers are the market's own contracts, not copies: a date changed through them is
        // changed for the view too. An unknown market gives an empty list, which the callers check
        // before taking the first element.
        std::vector<CMerch*> a;
        CMarket* market = center->GetMerchManager()->FindMarket(centerhub::kHkOptionMarket);
        if (!market)
            return a;
        for (INT_PTR i = 0; i < market->m_MerchsPtr.GetSize(); ++i) {
            CMerch* m = market->m_MerchsPtr[i];
            if (m->m_MerchInfo.m_StrProductCode == product && m->m_MerchInfo.m_iExpiryDate == expiry)
                a.push_back(m);
        }
        return a;
    }
    // Sent, not posted, so the choice is fully handled when this returns. The answer is 1 for a
    // choice that was taken and 0 for one that was refused. Callers allocate the key with new and
    // do not touch it after the send.
    LRESULT Choose(CHotKey* key) { return view.SendMessage(View::kMsgHotKey, WPARAM(key), 0); }

    CWinApp app{L"vexatest"};
    CAbsCenterManager* center = nullptr;
    CWnd parent;
    View view;
};

TEST_F(OptionsInputView, SpiritChoiceNamesTheContractsProductAndMonth)
{
    const std::vector<CMerch*> any = Contracts(L"HSI", 20261230);
    ASSERT_FALSE(any.empty());
    CMerch* contract = any[0];
    const int expiry = contract->m_MerchInfo.m_iExpiryDate;
    // The code is the product, the letter of the expiry's month and the last digit of its year;
    // the day plays no part. 20270330 is March (H) of a year ending in 7, so HSIH7.
    const struct {
        int expiry;
        const wchar_t* code;
    } kCases[] = {
        {20241030, L"HSIV4"},  // October 2024
        {20261230, L"HSIZ6"},
        {20270330, L"HSIH7"},
        {0, L"HSIZ6"},         // no expiry: the product completed with this month
    };
    for (const auto& c : kCases) {
        // A text that no case expects, so a choice that leaves the box alone cannot pass on the
        // result of the case before.
        view.SetInputCodeText(L"old");
        // The key carries only a code and a market id, so the date has to be changed on the
        // market's contract for the view to see it.
        contract->m_MerchInfo.m_iExpiryDate = c.expiry;
        EXPECT_EQ(Choose(new CHotKey(EHKTMerch, contract->m_MerchInfo.m_StrMerchCode, L"", CString(),
                                     contract->m_MerchInfo.m_iMarketId)),
                  1);
        EXPECT_EQ(Code(), c.code) << c.expiry;
    }
    // The contract belongs to the market, so its real date is put back.
    contract->m_MerchInfo.m_iExpiryDate = expiry;
}

TEST_F(OptionsInputView, SpiritChoiceWithoutAnOptionChangesNothing)
{
    // One check at the end covers all three refusals, because this text is not what any of the
    // earlier tests' HSI choices would leave.
    view.SetInputCodeText(L"HHIZ6");
    EXPECT_EQ(view.SendMessage(View::kMsgHotKey, 0, 0), 0);
    EXPECT_EQ(Choose(new CHotKey(EHKTMerch, L"NOSUCH", L"", CString(), 2007)), 0);
    // A share has no product code.
    EXPECT_EQ(Choose(new CHotKey(EHKTMerch, L"600000", L"", CString(), 1)), 0);
    EXPECT_EQ(Code(), L"HHIZ6");
}

TEST_F(OptionsInputView, SpiritChoiceOfAnUnderlyingNamesItsProductThisMonth)
{
    // Tencent's options, completed with this month as a contract without expiry is.
    view.SetInputCodeText(L"old");
    // The product comes from the underlying's options, not from the share's own code: 00700 leads
    // to TCH, and December 2026 adds Z6.
    EXPECT_EQ(Choose(new CHotKey(EHKTMerch, L"00700", L"", CString(), 2002)), 1);
    EXPECT_EQ(Code(), L"TCHZ6");
    // The ETF underlies options this list does not quote: nothing changes.
    view.SetInputCodeText(L"HHIZ6");
    EXPECT_EQ(Choose(new CHotKey(EHKTMerch, L"510050", L"", CString(), 3)), 0);
    EXPECT_EQ(Code(), L"HHIZ6");
}

TEST_F(OptionsInputView, MonthSpinWalksTheListedMonthsAndWraps)
{
    COptionProductMap products;
    ASSERT_TRUE(center->GetOptionProducts(products));
    ASSERT_TRUE(products.count(L"HSI"));
    const std::vector<T_OptionMonth> months = products[L"HSI"].m_aMonths;
    // The cases below use index 1, which a single month would not have.
    ASSERT_GE(months.size(), 2u);
    const int last = int(months.size()) - 1;
    // Shows the first call of a month as the chain's first line, then spins.
    auto spinFrom = [&](int from, int delta) {
        // m_iMonth is compared with the contracts' whole expiry date, so it holds a date such as
        // 20261230 and not a month number.
        const std::vector<CMerch*> a = Contracts(L"HSI", months[size_t(from)].m_iMonth);
        // An ASSERT cannot be used in a lambda that returns a value, so an empty list is only
        // recorded here and the lines below guard against it.
        EXPECT_FALSE(a.empty()) << from;
        T_OptionChain& chain = view.GetOptionChain();
        // The chain is put together by hand with just a product code and one line, so the starting
        // month is exactly the one asked for.
        chain.Clear();
        chain.m_StrProductCode = L"HSI";
        T_OptionLine line;
        line.fStrike = a.empty() ? 0.f : a[0]->m_MerchInfo.m_fStrikePrice;
        line.pMerchCall = a.empty() ? nullptr : a[0];
        chain.m_aLines.Add(line);
        view.SetInputCodeText(L"old");
        EXPECT_EQ(view.OnMonthSpin(delta), 0);
        return Code();
    };
    // Indexes into the product's month list: one step back from 0 lands on the last month, one
    // step on from the last lands on 0.
    const struct {
        int from;
        int delta;
        int to;
    } kCases[] = {{0, 1, 1}, {1, -1, 0}, {0, -1, last}, {last, 1, 0}};
    for (const auto& c : kCases)
        EXPECT_EQ(spinFrom(c.from, c.delta), std::wstring(L"HSI") + months[size_t(c.to)].m_StrSuffix.GetString())
            << c.from << " " << c.delta;
}

TEST_F(OptionsInputView, MonthSpinNeedsAListedMonthOfAKnownProduct)
{
    const std::vector<CMerch*> a = Contracts(L"HSI", 20261230);
    ASSERT_FALSE(a.empty());
    T_OptionChain& chain = view.GetOptionChain();
    const struct {
        const wchar_t* product;
        bool withLine;
        bool withCall;
        int expiry;
    } kCases[] = {
        {L"HSI", false, false, 20261230},  // no line
        {L"XYZ", true, true, 20261230},    // unknown product
        {L"hsi", true, true, 20261230},    // the table's codes are matched exactly
        {L"HSI", true, false, 20261230},   // the first line has no call
        {L"HSI", true, true, 20261229},    // its month is not listed
    };
    const int expiry = a[0]->m_MerchInfo.m_iExpiryDate;
    for (const auto& c : kCases) {
        chain.Clear();
        chain.m_StrProductCode = c.product;
        if (c.withLine) {
            T_OptionLine line;
            line.fStrike = a[0]->m_MerchInfo.m_fStrikePrice;
            line.pMerchCall = c.withCall ? a[0] : nullptr;
            // The put is there even when the call is left out, so that case shows the month is
            // read from the call alone.
            line.pMerchPut = a[0];
            chain.m_aLines.Add(line);
        }
        // The last case moves the date by a single day inside December and still finds no month:
        // the match is on the full date.
        a[0]->m_MerchInfo.m_iExpiryDate = c.expiry;
        view.SetInputCodeText(L"old");
        view.OnMonthSpin(1);
        EXPECT_EQ(Code(), L"old") << c.product << " " << c.expiry;
    }
    a[0]->m_MerchInfo.m_iExpiryDate = expiry;
}

TEST_F(OptionsInputView, FirstLoadCompletesThePersistedCode)
{
    const struct {
        const wchar_t* persisted;
        const wchar_t* shown;
    } kCases[] = {{L"HSI", L"HSIZ6"}, {L"HHIF7", L"HHIF7"}, {L"", L"old"}};
    for (const auto& c : kCases) {
        view.SetInputCodeText(L"old");
        // The persisted code is read from the chain's input text. A short one is completed, a full
        // one stays, and an empty one leaves the box as it was.
        view.GetOptionChain().m_StrInput = c.persisted;
        view.SendMessage(View::kMsgFirstLoad, 0, 0);
        EXPECT_EQ(Code(), c.shown) << c.persisted;
    }
}

}  // namespace
