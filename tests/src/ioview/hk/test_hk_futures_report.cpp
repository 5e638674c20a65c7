// The futures report over the embedded market: the search by product code (any case, the
// contract kind, the order, the spot), the rows for few and many contracts, the totals that
// count the months only and only for volume and open-interest pushes, the basis cells a spot
// push refreshes, the spot captions of each view, the highlight of changed cells, the saved
// element, and the picture in both skins.
#include "ioview/hk/IoViewHKFuturesReport.h"

#include "../report/report_test_support.h"

#include "centerhub/IoViewListner.h"
#include "ctrlpack/SkinManager.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include <tinyxml.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

// Drives the futures report against an embedded market: a fixture builds a center manager, a
// parent window and one view, and the tests type product codes, push quotes and compare the search
// result, totals, cell cache, captions, XML and drawing. The usual path is that SearchProduct
// fills the contract list and the spot, AllPriced waits until their price objects exist, and a
// test then writes prices by hand and calls UpdateMerchCells with chosen flag bits. The column
// scheme and the skin are shared singletons, so the tests that change them put the old value back.
// Teardown takes down views, parent and center manager in that order.
class HkFuturesReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        center = CreateCenterManager(ReportCenterConfig("hk-futures"));
        ASSERT_NE(center, nullptr);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 560, nullptr, nullptr));
        view = std::make_unique<CIoViewHKFuturesReport>();
        Open(*view, 1);
    }

    // The center manager is handed over before Create, so the view has it while its window is
    // being made; the Pump then lets messages posted during creation run before the test goes on.
    void Open(CIoViewHKFuturesReport& v, UINT id)
    {
        v.SetCenterManager(center);
        ASSERT_TRUE(v.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1200, 560), &parent, id));
        pt::Pump();
    }

    // A view's window goes first, and the messages still queued are pumped while the view object
    // and its center manager are alive; after that the manager is detached and the object freed.
    // The center manager is released last, after the parent window. Null views are skipped, since
    // most tests leave the second one unmade, and a null center is what a failed
    // CreateCenterManager leaves.
    void TearDown() override
    {
        for (CIoViewHKFuturesReport* v : {view.get(), other.get()})
            if (v) {
                v->DestroyWindow();
                pt::Pump();
                v->SetCenterManager(nullptr);
            }
        view.reset();
        other.reset();
        parent.DestroyWindow();
        pt::Pump();
        if (center)
            center->Release();
    }

    // Polls for up to 50 rounds: let the worker finish, run this thread's queued messages, then
    // ask the predicate. A message can start new work for the worker, so a single round may not
    // do. The predicate is asked once more at the end, so it can run 51 times and should have no
    // side effects.
    bool Settle(const std::function<bool()>& done)
    {
        for (int i = 0; i < 50; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
            if (done())
                return true;
        }
        return done();
    }

    // Needs a spot as well as the contracts: a product without one makes this run through its
    // rounds and return false. Tests that write through m_pRealtimePrice call it first, because
    // the pointer can still be null right after a search.
    bool AllPriced()
    {
        return Settle([&] {
            const auto& s = view->GetSearch();
            for (INT_PTR i = 0; i < s.aContracts.GetSize(); ++i)
                if (!s.aContracts[i]->m_pRealtimePrice)
                    return false;
            return s.pSpot && s.pSpot->m_pRealtimePrice;
        });
    }

    // Keeps the list's order, so comparing the result also checks how the contracts are sorted.
    std::vector<CString> Codes()
    {
        std::vector<CString> v;
        const auto& s = view->GetSearch();
        for (INT_PTR i = 0; i < s.aContracts.GetSize(); ++i)
            v.push_back(s.aContracts[i]->GetCode());
        return v;
    }

    // Reads the scheme afresh on each call, so the index follows a changed column list; -1 means
    // that list 5 lacks the type.
    int ColumnOf(int type)
    {
        CArray<T_HeadInfo, const T_HeadInfo&> heads;
        int fixed = 0;
        CReportScheme::Instance()->GetReportHeadInfoList(5, heads, fixed);
        for (int i = 0; i < heads.GetSize(); ++i)
            if (heads[i].m_eReportHeader == type)
                return i;
        return -1;
    }

    CAbsCenterManager* center = nullptr;
    CWnd parent;
    // Held by pointer so that TearDown can free the views before the parent and the center
    // manager; other stays null unless a test makes a second view.
    std::unique_ptr<CIoViewHKFuturesReport> view, other;
};

// Builds the set of changed fields a push carries, one bit per number: {1, 10} sets two bits.
T_QuotePushFlag PushOf(std::initializer_list<int> bits)
{
    T_QuotePushFlag f;
    for (int b : bits)
        f.SetBit(b);
    return f;
}

}  // namespace

// The caption follows the product, not the spot: HSI and MHI share the spot HSI, yet the longer
// caption comes with HSI alone. The grid keeps at least 40 data rows, so five contracts and none
// both give 40. The cases run on one view in sequence, so each search must also clear what the one
// before left, and the last one, which finds nothing, sets up the two checks after the loop.
TEST_F(HkFuturesReport, TheSearchFindsAProductsContractsInAnyCase)
{
    struct Case {
        const wchar_t* typed;
        std::vector<CString> codes;
        const wchar_t* spot;  // empty: none
        bool hsiCaption;
        int dataRows;
    };
    const Case cases[] = {
        {L"hsi", {L"HSI888", L"HSI6Z", L"HSI7F", L"HSI7H", L"HSI7M"}, L"HSI", true, 40},
        {L"HSI", {L"HSI888", L"HSI6Z", L"HSI7F", L"HSI7H", L"HSI7M"}, L"HSI", true, 40},
        {L"hHi", {L"HHI6Z", L"HHI7F", L"HHI7H"}, L"HSCEI", false, 40},
        {L"MHI", {L"MHI6Z", L"MHI7F"}, L"HSI", false, 40},
        // An index's own code is no futures product.
        {L"HSCEI", {}, L"", false, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.typed).GetString());
        const int found = view->SearchProduct(c.typed);
        EXPECT_EQ(Codes(), c.codes);
        const CMerch* spot = view->GetSearch().pSpot;
        EXPECT_EQ(spot ? spot->GetCode() : CString(), CString(c.spot));
        EXPECT_EQ(found, c.codes.empty() ? 0 : 1);
        EXPECT_EQ(view->GetSearch().StrMessage.IsEmpty(), !c.codes.empty());
        EXPECT_EQ(view->GetSpotCaption(5), CString(c.hsiCaption ? L"总成交量/额" : L"总成交量"));
        EXPECT_EQ(view->GetGrid().GetRowCount() - 1, c.dataRows);
        // Rows past the contracts stay blank.
        GV_ITEM item;
        // Row 0 is the header, so contract i sits in row i + 1 and the first blank row is the
        // count plus one: row 6 for the five HSI contracts, row 1 when nothing was found.
        item.row = int(c.codes.size()) + 1;
        item.col = ColumnOf(1);
        view->OnGridGetDispInfo(item);
        EXPECT_EQ(item.strText, CString(L" "));
        EXPECT_EQ(item.lParam, 0);
    }
    EXPECT_EQ(view->GetSearch().StrMessage, CString(L"没有找到商品"));
    EXPECT_EQ(view->GetTitleText(), CString(L"没有找到商品"));
}

// 55 contracts exceed the minimum of 40 rows, so the grid grows to 55 plus the header, 56; the
// later search for MHI, with its two contracts, brings it back to 40 + 1.
TEST_F(HkFuturesReport, FiftyFiveContractsGetFiftyFiveRows)
{
    CMerchManager* mm = center->GetMerchManager();
    CMarket* market = mm->FindMarket(2010);
    ASSERT_NE(market, nullptr);
    // 52 more HSCEI months beside the market's three.
    for (int i = 0; i < 52; ++i) {
        CMerchInfo info;
        info.m_iMarketId = 2010;
        // The last pass has i = 51: the number is 10 + 51 = 61 and the letter index is 51 % 12 =
        // 3, which is J. That gives HHI61J, the code expected at index 54.
        info.m_StrMerchCode.Format(L"HHI%d%c", 10 + i, L"FGHJKMNQUVXZ"[i % 12]);
        info.m_StrMerchCnName.Format(L"国指%d", i);
        info.m_StrProductCode = L"HHI";
        info.m_StrContractKind = L"4";
        // Rising sort numbers keep the added months in the order they were made, behind the
        // market's own HHI6Z.
        info.m_iSortNo = 30000000 + i;
        info.m_StrUnderlyingCode = L"HSCEI";
        ASSERT_NE(mm->AddMerch(*market, info), nullptr);
    }
    // Another kind of the same product is not listed.
    CMerchInfo option;
    option.m_iMarketId = 2010;
    option.m_StrMerchCode = L"HHI7000C";
    option.m_StrProductCode = L"HHI";
    // The product code matches the months added above, so the kind, 6 against their 4, is what
    // must keep this one out; listing it would give 56 contracts.
    option.m_StrContractKind = L"6";
    ASSERT_NE(mm->AddMerch(*market, option), nullptr);

    view->SearchProduct(L"HHI");
    ASSERT_EQ(view->GetSearch().aContracts.GetSize(), 55);
    EXPECT_EQ(view->GetGrid().GetRowCount(), 56);
    EXPECT_EQ(view->GetSearch().aContracts[0]->GetCode(), CString(L"HHI6Z"));
    EXPECT_EQ(view->GetSearch().aContracts[54]->GetCode(), CString(L"HHI61J"));
    // A new search starts from an empty list.
    view->SearchProduct(L"MHI");
    EXPECT_EQ(view->GetGrid().GetRowCount(), 41);
}

// The first checks follow direct writes to the price objects with no push in between, so the
// getters must work from the current prices. The later cases look at the stored sum and the update
// counter, which move on a recount.
TEST_F(HkFuturesReport, TotalsCountTheMonthsOnVolumeAndOpenInterestPushes)
{
    view->SearchProduct(L"HSI");
    ASSERT_TRUE(AllPriced());
    const auto& s = view->GetSearch();
    float vol = 0, hold = 0;
    for (INT_PTR i = 0; i < s.aContracts.GetSize(); ++i) {
        CRealtimePrice* p = s.aContracts[i]->m_pRealtimePrice;
        // Distinct amounts show which contracts were counted: index 0, HSI888, gets 100 and is
        // left out, while the four months get 200 to 500, 1400 together. Counting the continuous
        // contract too would give 1500.
        p->m_fVolumeTotal = float(100 * (i + 1));
        p->m_fHoldTotal = float(1000 * (i + 1));
        if (IsFuturesMonthCode(s.aContracts[i]->GetCode())) {
            vol += p->m_fVolumeTotal;
            hold += p->m_fHoldTotal;
        }
    }
    // The continuous contract (digits at the end) is listed, not counted.
    EXPECT_FLOAT_EQ(view->GetTotalVolume(), vol);
    EXPECT_FLOAT_EQ(view->GetTotalOpenInterest(), hold);
    EXPECT_FLOAT_EQ(vol, 100 * (2 + 3 + 4 + 5));

    CMerch* front = s.aContracts[1];
    struct Case {
        const char* what;
        std::vector<int> bits;
        bool recount;
    };
    const Case cases[] = {
        {"latest price only", {1}, false},
        {"total volume", {10}, true},
        {"gross open interest", {33}, true},
        {"buy price only", {36}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Raising the front month's volume makes a recount visible in the stored sum. In the first
        // case the volume goes from 200 to 201 and the sum stands still; the recount of the second
        // case takes in both raises.
        front->m_pRealtimePrice->m_fVolumeTotal += 1;
        const float before = s.fTotalVolume;
        const int updates = view->GetTotalsUpdates();
        T_QuotePushFlag f;
        for (int b : c.bits)
            f.SetBit(b);
        view->UpdateMerchCells(front, &f);
        EXPECT_EQ(view->GetTotalsUpdates() > updates, c.recount);
        EXPECT_EQ(s.fTotalVolume != before, c.recount);
    }
    // A push of the spot never recounts.
    const int updates = view->GetTotalsUpdates();
    // Bit 10 caused a recount for a contract above. Here it comes with the spot while a changed
    // volume is waiting, so the merchandise, not the flag, must make the difference.
    front->m_pRealtimePrice->m_fVolumeTotal += 1;
    T_QuotePushFlag f = PushOf({10});
    view->UpdateMerchCells(s.pSpot, &f);
    EXPECT_EQ(view->GetTotalsUpdates(), updates);
}

// A column of type 122 is put into list 5 for this test and the saved list is set back at the end,
// because the scheme is shared with the other tests. The view learns of a changed list through
// OnReportSchemeChanged, so both the change and the restoration are followed by that call.
TEST_F(HkFuturesReport, ASpotPushRefreshesOnlyTheBasisCells)
{
    CArray<T_HeadInfo, const T_HeadInfo&> saved, heads;
    int fixed = 0;
    CReportScheme::Instance()->GetReportHeadInfoList(5, saved, fixed);
    heads.Copy(saved);
    T_HeadInfo basis;
    basis.m_eReportHeader = 122;
    basis.m_iHeadWidth = 80;
    heads.InsertAt(3, basis);
    CReportScheme::Instance()->SetReportHeadInfoList(5, heads, fixed);
    view->OnReportSchemeChanged(5, 0);
    ASSERT_TRUE(view->HasBasisColumn());

    view->SearchProduct(L"HSI");
    ASSERT_TRUE(AllPriced());
    view->GetGrid().Refresh();
    pt::Pump();
    const auto& s = view->GetSearch();
    CMerch* front = s.aContracts[1];
    CMerch* spot = s.pSpot;
    auto cached = [&](int type) {
        const T_CellValue* p = view->GetCellCache().Find(front, type);
        return p ? p->strText : CString(L"<none>");
    };
    // Draw the row once so that its cells are in the cache.
    for (int c = 0; c < view->GetGrid().GetColumnCount(); ++c) {
        GV_ITEM item;
        // Row 2 is aContracts[1], the front month, below the header and HSI888.
        item.row = 2;
        item.col = c;
        view->OnGridGetDispInfo(item);
    }
    const CString price = cached(6);
    ASSERT_NE(price, CString(L"<none>"));
    // The basis is the contract's price less the spot's, 20000 - 19900 = 100, and its cell text
    // carries a leading ++. Both prices change before either push, so a price cell that still
    // shows the old text proves that the spot push left it alone.
    front->m_pRealtimePrice->m_fPriceNew = 20000;
    spot->m_pRealtimePrice->m_fPriceNew = 19900;
    const float before = s.fTotalVolume;
    T_QuotePushFlag f = PushOf({1, 10});
    view->UpdateMerchCells(spot, &f);
    // The basis follows the spot; the contract's own price waits for its own push.
    EXPECT_EQ(cached(122), CString(L"++100"));
    EXPECT_EQ(cached(6), price);
    EXPECT_EQ(s.fTotalVolume, before);
    EXPECT_EQ(view->GetSpotGrid().GetItemText(1, 4), CString(L"19900.00"));
    view->UpdateMerchCells(front, &f);
    EXPECT_NE(cached(6), price);

    CReportScheme::Instance()->SetReportHeadInfoList(5, saved, fixed);
    view->OnReportSchemeChanged(5, 0);
}

// Two views alive together search different products and would overwrite each other's caption if
// it were kept in shared data. The third has no window and has run no search, so its caption is
// the one a view starts with.
TEST_F(HkFuturesReport, SpotCaptionsBelongToEachView)
{
    other = std::make_unique<CIoViewHKFuturesReport>();
    Open(*other, 2);
    view->SearchProduct(L"HSI");
    other->SearchProduct(L"HHI");
    EXPECT_EQ(view->GetSpotCaption(5), CString(L"总成交量/额"));
    EXPECT_EQ(other->GetSpotCaption(5), CString(L"总成交量"));
    // A view made after keeps the plain caption too.
    CIoViewHKFuturesReport third;
    EXPECT_EQ(third.GetSpotCaption(5), CString(L"总成交量"));
    EXPECT_EQ(view->GetSpotGrid().GetItemText(0, 5), CString(L"总成交量/额"));
    EXPECT_EQ(other->GetSpotGrid().GetItemText(0, 5), CString(L"总成交量"));
    // A language change puts the plain form back.
    view->UiNotifyUpdate();
    EXPECT_EQ(view->GetSpotCaption(5), CString(L"总成交量"));
}

// FromXml checks both the element's name and its IoViewType, and a refusal leaves the search input
// empty. Missing widths do not make it refuse.
TEST_F(HkFuturesReport, TheSavedElementRestoresTheSearchAndTheWidths)
{
    struct Case {
        const char* xml;
        bool accepted;
        const wchar_t* input;
        std::vector<int> widths;  // of the first columns
    };
    const Case cases[] = {
        {R"(<IoView IoViewType="IoViewHKFuturesReport" lastInput="hhi" widths = "80,90," />)", true, L"hhi", {80, 90}},
        {R"(<IoView IoViewType="IoViewHKFuturesReport" lastInput="HSI" />)", true, L"HSI", {}},
        {R"(<IoView IoViewType="IoViewCBBCReport" lastInput="MHI" />)", false, L"", {}},
        {R"(<IoView lastInput="MHI" />)", false, L"", {}},
        {R"(<Other IoViewType="IoViewHKFuturesReport" lastInput="MHI" />)", false, L"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        CIoViewHKFuturesReport v;
        v.SetCenterManager(center);
        ASSERT_TRUE(v.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1200, 560), &parent, 9));
        // Taken before the load: the first case saves two widths, so column 2 is the first that
        // must keep the width it had.
        const int w2 = v.GetGrid().GetColumnWidth(2);
        TiXmlDocument doc;
        doc.Parse(c.xml);
        EXPECT_EQ(v.FromXml(doc.RootElement()), c.accepted);
        pt::Pump();  // the search runs from the posted message
        EXPECT_EQ(v.GetSearch().StrLastInput, CString(c.input));
        for (size_t i = 0; i < c.widths.size(); ++i)
            EXPECT_EQ(v.GetGrid().GetColumnWidth(int(i)), c.widths[i]);
        if (c.widths.size() == 2) {
            EXPECT_EQ(v.GetGrid().GetColumnWidth(2), w2);
        }
        if (c.accepted) {
            // Written back: the search and every column's width.
            TiXmlDocument back;
            back.Parse(CStringA(CW2A(v.ToXml(), CP_UTF8)).GetString());
            ASSERT_NE(back.RootElement(), nullptr);
            EXPECT_STREQ(back.RootElement()->Attribute("lastInput"), CStringA(c.input).GetString());
            const char* widths = back.RootElement()->Attribute("widths");
            ASSERT_NE(widths, nullptr);
            // A comma follows each width, the last one included, which is the same form as the
            // "80,90," read above.
            std::string expect;
            for (int col = 0; col < v.GetGrid().GetColumnCount(); ++col)
                expect += std::to_string(v.GetGrid().GetColumnWidth(col)) + ",";
            EXPECT_EQ(std::string(widths), expect);
        }
        // The window is destroyed and its messages pumped before v leaves scope at the end of the
        // pass; the next pass uses child id 9 again.
        v.DestroyWindow();
        pt::Pump();
        v.SetCenterManager(nullptr);
    }
}

// After a switch the view gets two notifications, one for colours and one for the skin, and the
// pump lets the repaint run before the capture. The skin in force at the start is put back for
// later tests.
TEST_F(HkFuturesReport, PicturesInBothSkins)
{
    view->SearchProduct(L"HSI");
    ASSERT_TRUE(AllPriced());
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        view->SkinNotifyUpdate(ESFUColor);
        view->SkinNotifyUpdate(ESFUSkin);
        view->Invalidate();
        pt::Pump();
        EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath(skin ? "hk_futures_white.png" : "hk_futures_black.png")));
        // The spot strip: its grid's rows and five pixels below them; the totals beside it.
        CRect rcSpot;
        view->GetSpotGrid().GetWindowRect(&rcSpot);
        // GetWindowRect gives screen coordinates, while the expected numbers count from the view's
        // client area. With the top at 15 and five pixels under the rows, the bottom is 15 +
        // height + 5, that is height + 20.
        view->ScreenToClient(&rcSpot);
        EXPECT_EQ(rcSpot.top, 15);
        EXPECT_EQ(rcSpot.bottom, int(view->GetSpotGrid().GetVirtualHeight()) + 20);
        EXPECT_EQ(view->GetTotalsRect().bottom, rcSpot.bottom);
        // What was drawn: the contract grid carries its rows' texts, not a blank area.
        const pt::Capture shot = pt::CaptureWindow(view->GetGrid().m_hWnd);
        std::set<COLORREF> colours(shot.pixels.begin(), shot.pixels.end());
        EXPECT_GE(colours.size(), 3u) << "background, lines and texts";
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

// Enter is recognised by scan code 28 in the flags, with or without the extended-key bit: 284 =
// 256 + 28. Flags of 29 are refused although the key code passed is still 13, so the code alone is
// not enough.
TEST_F(HkFuturesReport, EnterOpensOnlyAContractRow)
{
    view->SearchProduct(L"HSI");
    struct Case {
        int row;  // selected row, -1 none
        UINT flags;
        BOOL handled;
    };
    const Case cases[] = {
        {-1, 28, FALSE},  // no selection
        {0, 28, FALSE},   // the header row
        {2, 28, TRUE},    // the main Enter
        {3, 284, TRUE},   // the keypad Enter
        {2, 29, FALSE},   // another key's flags
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        CGridCtrlNormalSys& g = view->GetGrid();
        // Clears the selection left by the case before, so that a negative row really means none.
        g.SetSelectedRange(-1, -1, -1, -1);
        if (c.row >= 0)
            g.SetSelectedRange(c.row, 0, c.row, g.GetColumnCount() - 1);
        EXPECT_EQ(view->TestKeyDown(13, 1, c.flags), c.handled);
    }
}
