// The bull/bear report over the embedded market: HSI's contracts listed under the index's
// own row, the local sort (cycles, code restores the order), the filter query, the rows
// asked for, the saved element, and the picture in both skins.
#include "ioview/hk/IoViewCBBCReport.h"

#include "../report/report_test_support.h"
#include "ioview/hk/deriv_cells_support.h"

#include "ctrlpack/SkinManager.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include <tinyxml.h>

#include <functional>
#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

// The index and its contracts are in different markets: HSI is looked up here, the contracts under
// 2004.
constexpr int kMarketHkIndex = 2005;

class CbbcView : public ::testing::Test {
protected:
    // The centre is handed over before the window is created, so the report already has it when
    // its creation messages run. HSI is looked up once and shared by the tests.
    void SetUp() override
    {
        center = CreateCenterManager(ReportCenterConfig("cbbc-view"));
        ASSERT_NE(center, nullptr);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 1100, 520, nullptr, nullptr));
        report.SetCenterManager(center);
        ASSERT_TRUE(report.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1100, 520), &parent, 1));
        pt::Pump();
        hsi = center->GetMerchManager()->FindMerch(L"HSI", kMarketHkIndex);
        ASSERT_NE(hsi, nullptr);
    }

    // Lets the worker finish and then handles the window messages, for up to 50 rounds, because
    // one answer may set off the next request. It returns as soon as the condition holds, so the
    // limit costs time only on failure.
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

    // Waits for the contracts and for the underlying together, since a filled list alone does not
    // show whose contracts they are. Something has to have asked for them before, either
    // RequestLinkedContracts or FromXml.
    bool Listed()
    {
        return Settle([&] { return report.GetList().aAll.GetSize() > 0 && report.GetUnderlying() == hsi; });
    }

    // Takes the position from the scheme and not from the grid, so it relies on the grid keeping
    // the scheme's column order. A type the scheme lacks gives -1.
    int ColumnOf(int type)
    {
        CArray<T_HeadInfo, const T_HeadInfo&> heads;
        int fixed = 0;
        CReportScheme::Instance()->GetReportHeadInfoList(ERTBullBear, heads, fixed);
        for (int i = 0; i < heads.GetSize(); ++i)
            if (heads[i].m_eReportHeader == type)
                return i;
        return -1;
    }

    // Reads the code column as displayed, from row 1 on to leave out the header, so the result
    // follows the sort and the filter.
    std::vector<CString> ShownCodes()
    {
        std::vector<CString> v;
        CGridCtrlNormalSys& g = report.GetGrid();
        for (int r = 1; r < g.GetRowCount(); ++r)
            v.push_back(g.GetShownItemText(r, ColumnOf(1)));
        return v;
    }

    // The windows go first, then the report lets go of the centre, and the centre is released
    // last, so the report holds no pointer to a released object.
    void TearDown() override
    {
        report.DestroyWindow();
        parent.DestroyWindow();
        pt::Pump();
        report.SetCenterManager(nullptr);
        if (center)
            center->Release();
    }

    CAbsCenterManager* center = nullptr;
    CWnd parent;
    CIoViewCBBCReport report;
    CMerch* hsi = nullptr;
};

}  // namespace

TEST_F(CbbcView, TheIndexsContractsAreListedUnderItsOwnRow)
{
    report.RequestLinkedContracts(hsi);
    ASSERT_TRUE(Listed());
    const auto& list = report.GetList();
    ASSERT_EQ(list.aAll.GetSize(), 3);  // HSI's three contracts of the embedded market
    for (INT_PTR i = 0; i < list.aAll.GetSize(); ++i) {
        EXPECT_EQ(list.aAll[i]->GetMarketId(), 2004);
        // Zero would mean that the merchandise is neither a bull nor a bear contract.
        EXPECT_NE(GetCBBCType(list.aAll[i]), 0);
    }
    // One header row and three contracts; the underlying's grid below has its header and a single
    // row.
    EXPECT_EQ(report.GetGrid().GetRowCount(), 4);
    EXPECT_EQ(report.GetUnderlyingGrid().GetRowCount(), 2);
    EXPECT_EQ(report.GetUnderlyingGrid().GetItemText(1, 1), CString(L"HSI"));
    // The code choice offers the contracts.
    EXPECT_EQ(report.GetCodeCombo().GetCount(), 4);
    // The rows shown and the underlying are watched.
    ASSERT_TRUE(Settle([&] { return list.aAll[0]->m_pRealtimePrice && hsi->m_pRealtimePrice; }));

    // The skin is shared by the whole process, so the one found here is set again at the end.
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        // The report is told of the change by hand, once for the colours and once for the skin.
        report.SkinNotifyUpdate(ESFUColor);
        report.SkinNotifyUpdate(ESFUSkin);
        CCellID header(0, ColumnOf(15));
        // Clicked in the first round only. A second click on the same header would turn the order
        // round, and the two pictures would show different sort states.
        if (skin == 0)
            report.OnFixedRowClickCB(header);  // sorted by 涨幅%
        // The condition never holds, so all 50 rounds run and whatever is still under way can
        // finish before the drawing.
        Settle([] { return false; });
        report.Invalidate();
        pt::Pump();
        // The first drawing finds the texts; the columns they need follow a moment later.
        pt::CaptureWindow(parent.m_hWnd);
        // Makes the report's waiting timers due at once, so the columns are widened by the next
        // Pump without waiting in real time.
        pt::MakeTimersDue(report.m_hWnd);
        pt::Pump();
        int iChecked = 0;
        for (int row = 1; row <= 3; ++row)
            iChecked += ExpectCellsFitTheirColumns(report.GetGrid(), report.GetCellCache(), report.GetRowMerch(row),
                                                  ERTBullBear);
        // Guards the check itself: if no cells had been compared, nothing would have failed. More
        // than 20 over three rows means about seven figures a row.
        EXPECT_GT(iChecked, 20) << "no figure is cut";
        EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath(skin ? "cbbc_report_white.png" : "cbbc_report_black.png")));
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

TEST_F(CbbcView, HeaderClicksCycleTheSortAndTheCodeRestoresTheOrder)
{
    report.RequestLinkedContracts(hsi);
    ASSERT_TRUE(Listed());
    ASSERT_TRUE(Settle([&] {
        for (INT_PTR i = 0; i < report.GetList().aAll.GetSize(); ++i)
            if (!report.GetList().aAll[i]->m_pRealtimePrice)
                return false;
        return true;
    }));
    // The order before any click, which the code header has to bring back later.
    const std::vector<CString> received = ShownCodes();
    CCellID strike(0, ColumnOf(45));
    report.OnFixedRowClickCB(strike);
    // 2 is descending and comes with the first click; 1 is ascending and comes with the second.
    EXPECT_EQ(report.GetList().iSortState, 2);
    // Looks the strike up by code in the contracts' market, so the check does not depend on how
    // the grid formats the number. A code that is not found gives -1.
    auto StrikeOf = [&](const CString& code) {
        CMerch* p = center->GetMerchManager()->FindMerch(code, 2004);
        return p ? p->m_MerchInfo.m_fStrikePrice : -1.f;
    };
    std::vector<CString> desc = ShownCodes();
    // Neighbours are compared with "or equal", so contracts with the same strike may stand in
    // either order.
    for (size_t i = 1; i < desc.size(); ++i)
        EXPECT_GE(StrikeOf(desc[i - 1]), StrikeOf(desc[i]));
    report.OnFixedRowClickCB(strike);
    EXPECT_EQ(report.GetList().iSortState, 1);
    std::vector<CString> asc = ShownCodes();
    for (size_t i = 1; i < asc.size(); ++i)
        EXPECT_LE(StrikeOf(asc[i - 1]), StrikeOf(asc[i]));
    CCellID code(0, ColumnOf(1));
    // Clicked while the list is sorted ascending, so the order can match only if the sort is
    // really dropped.
    report.OnFixedRowClickCB(code);
    EXPECT_EQ(ShownCodes(), received);
    // An invalid header cell does nothing.
    CCellID bad(0, 500);
    report.OnFixedRowClickCB(bad);
    EXPECT_EQ(ShownCodes(), received);
}

TEST_F(CbbcView, TheQueryFiltersByKindCodeAndExpiry)
{
    report.RequestLinkedContracts(hsi);
    ASSERT_TRUE(Listed());
    // Both bounds are cleared first, so that the kind alone decides which contracts stay.
    report.GetBeginDate().SetDateNumber(0);  // no bound
    report.GetEndDate().SetDateNumber(0);
    report.GetTypeCombo().SetCurSel(2);      // 熊证
    report.OnQuery();
    ASSERT_EQ(report.GetList().aAll.GetSize(), 1);
    EXPECT_EQ(report.GetList().aAll[0]->GetCode(), CString(L"51267"));
    report.GetTypeCombo().SetCurSel(0);
    report.OnQuery();
    // All three are back, so each query starts from the full set and not from what the previous
    // one left.
    EXPECT_EQ(report.GetList().aAll.GetSize(), 3);
    // A code and the other kind: nothing.
    const int iCode = report.GetCodeCombo().FindStringExact(-1, L"50123");
    // Greater than 0 rules out two cases at once: -1 for a code that is not offered and 0 for the
    // entry without a code.
    ASSERT_GT(iCode, 0);
    report.GetCodeCombo().SetCurSel(iCode);
    // The bear contract found above is 51267, so 50123 together with this kind leaves an empty
    // list and a grid with its header alone.
    report.GetTypeCombo().SetCurSel(2);
    report.OnQuery();
    EXPECT_EQ(report.GetList().aAll.GetSize(), 0);
    EXPECT_EQ(report.GetGrid().GetRowCount(), 1);
    // Bounds are inclusive: the day of expiry itself.
    report.GetTypeCombo().SetCurSel(0);
    // Dates are numbers of the form yyyymmdd. Begin and end are the same day, so a strict
    // comparison on either side would leave nothing. The code chosen above is still in force.
    report.GetBeginDate().SetDateNumber(20270629);
    report.GetEndDate().SetDateNumber(20270629);
    report.OnQuery();
    ASSERT_EQ(report.GetList().aAll.GetSize(), 1);
    EXPECT_EQ(report.GetList().aAll[0]->GetCode(), CString(L"50123"));
}

TEST_F(CbbcView, TheSavedElementNamesTheUnderlyingOrNothing)
{
    // With no underlying chosen yet, both attributes are written, but empty.
    const std::string empty = std::string(CW2A(report.ToXml(), CP_UTF8));
    EXPECT_NE(empty.find("IoViewType=\"IoViewCBBCReport\""), std::string::npos);
    EXPECT_NE(empty.find("MerchCode=\"\""), std::string::npos);
    // The key is spelled this way in the saved element; writing and reading have to use the same
    // spelling, or the market is not found again.
    EXPECT_NE(empty.find("MakretId=\"\""), std::string::npos);

    TiXmlElement noType("IoView");
    // Without the type attribute the element is refused, unlike the contract below, where loading
    // succeeds but no merchandise is set.
    EXPECT_FALSE(report.FromXml(&noType));

    // A contract itself is no underlying.
    TiXmlElement contract("IoView");
    contract.SetAttribute("IoViewType", "IoViewCBBCReport");
    contract.SetAttribute("MerchCode", "50123");
    contract.SetAttribute("MakretId", "2004");
    EXPECT_TRUE(report.FromXml(&contract));
    EXPECT_EQ(report.GetMerchXml(), nullptr);

    TiXmlElement index("IoView");
    index.SetAttribute("IoViewType", "IoViewCBBCReport");
    index.SetAttribute("MerchCode", "HSI");
    index.SetAttribute("MakretId", "2005");
    // No contracts are requested here: loading the element has to start the request itself, which
    // the wait below shows.
    EXPECT_TRUE(report.FromXml(&index));
    ASSERT_TRUE(Listed());
    const std::string saved = std::string(CW2A(report.ToXml(), CP_UTF8));
    EXPECT_NE(saved.find("MerchCode=\"HSI\""), std::string::npos);
    EXPECT_NE(saved.find("MakretId=\"2005\""), std::string::npos);
}

TEST_F(CbbcView, ASteadyStreamOfPricesStillReSortsFiveSecondsAfterTheFirst)
{
    report.RequestLinkedContracts(hsi);
    ASSERT_TRUE(Listed());
    ASSERT_TRUE(Settle([&] {
        for (INT_PTR i = 0; i < report.GetList().aAll.GetSize(); ++i)
            if (!report.GetList().aAll[i]->m_pRealtimePrice)
                return false;
        return true;
    }));
    // From here on time moves only through AdvanceClock, so the wait does not depend on the speed
    // of the machine. Settling comes before this, while the clock still runs.
    pt::FreezeClock(true);
    CCellID strike(0, ColumnOf(45));
    report.OnFixedRowClickCB(strike);  // descending: the highest strike first
    const std::vector<CString> before = ShownCodes();
    CMerch* last = center->GetMerchManager()->FindMerch(before.back(), 2004);
    ASSERT_NE(last, nullptr);
    // The last one goes to the top; prices keep coming every second.
    last->m_MerchInfo.m_fStrikePrice = 99999.f;
    // Prices arrive at 0, 1, 2 and 3 seconds, and the order is checked up to the fourth second:
    // too early for a new sort.
    for (int s = 0; s < 4; ++s) {
        report.OnVDataRealtimePriceUpdate(last);
        pt::AdvanceClock(1000);
        pt::Pump();
        EXPECT_EQ(ShownCodes(), before) << s;
    }
    report.OnVDataRealtimePriceUpdate(last);
    // The fifth price comes at 4 seconds, and this step ends at 5.1 seconds after the first. If
    // each price restarted the wait, the sort would be due at 9 seconds and the old order would
    // still stand.
    pt::AdvanceClock(1100);
    pt::Pump();
    pt::FreezeClock(false);
    EXPECT_EQ(ShownCodes().front(), before.back());
}

TEST_F(CbbcView, ColumnWidthsTheUserSetAreSavedWithThePageAndKeptAcrossSchemeNotices)
{
    report.RequestLinkedContracts(hsi);
    ASSERT_TRUE(Listed());
    CReportScheme* scheme = CReportScheme::Instance();
    // Reads the widths from the scheme itself, so the test can tell what was saved from what the
    // grid merely shows.
    auto SchemeWidths = [scheme](int type) {
        CArray<T_HeadInfo, const T_HeadInfo&> heads;
        int fixed = 0;
        scheme->GetReportHeadInfoList(type, heads, fixed);
        std::vector<int> w;
        for (int i = 0; i < heads.GetSize(); ++i)
            w.push_back(heads[i].m_iHeadWidth);
        return w;
    };
    const std::vector<int> before18 = SchemeWidths(ERTBullBear), before4 = SchemeWidths(ERTStockHk);
    // The columns used below go up to index 5.
    ASSERT_GE(before4.size(), 6u);
    CGridCtrlNormalSys& grid = report.GetGrid();
    CGridCtrlSys& under = report.GetUnderlyingGrid();
    // Two columns of the underlying's row and one of the contracts widened by the user.
    under.SetColumnWidth(3, before4[3] + 31);
    under.SetColumnWidth(5, before4[5] + 17);
    grid.SetColumnWidth(4, before18[4] + 23);
    // A column the user did not touch, as a control: saving must not move it.
    const int other = under.GetColumnWidth(4);

    // Called for its side effect and not for the text: writing the element also saves the changed
    // widths of both grids to their schemes.
    report.ToXml();
    std::vector<int> after18 = SchemeWidths(ERTBullBear), after4 = SchemeWidths(ERTStockHk);
    EXPECT_EQ(after4[3], before4[3] + 31);
    EXPECT_EQ(after4[5], before4[5] + 17);  // the first save's notice must not undo the second width
    EXPECT_EQ(after18[4], before18[4] + 23);
    EXPECT_EQ(under.GetColumnWidth(5), before4[5] + 17);
    EXPECT_EQ(under.GetColumnWidth(4), other);

    // A width set in the column dialog (a scheme change) reaches the grid, as does the
    // frame's header notice.
    scheme->SaveColumnWidth(ERTBullBear, 7, before18[7] + 5);
    // The grid does not go below 40, so the expected width is the larger of 40 and the saved one.
    EXPECT_EQ(grid.GetColumnWidth(7), std::max(40, before18[7] + 5));
    // This width is in the grid alone and was not saved, so the header notice replaces it with the
    // scheme's.
    grid.SetColumnWidth(6, 211);
    report.OnVDataGridHeaderChanged(ERTBullBear);
    EXPECT_EQ(grid.GetColumnWidth(6), std::max(40, before18[6]));

    // The scheme is a singleton and would carry the changed widths into other tests, so each one
    // is written back.
    for (int i = 0; i < int(before18.size()); ++i)
        scheme->SaveColumnWidth(ERTBullBear, i, before18[i]);
    for (int i = 0; i < int(before4.size()); ++i)
        scheme->SaveColumnWidth(ERTStockHk, i, before4[i]);
}

TEST_F(CbbcView, NothingDrawsWhileTheSplitIsTrackedAndAllDrawsAgainAfter)
{
    report.RequestLinkedContracts(hsi);
    ASSERT_TRUE(Listed());
    // The flag comes twice in a row on purpose. One 0 has to end the lock however many 1s came
    // before, so the lock must not count them.
    const struct {
        DWORD flag;
        bool locked;
    } steps[] = {{1, true}, {1, true}, {0, false}, {1, true}, {0, false}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.flag);
        report.SetBiSplitTrackDelFlag(s.flag);
        report.Invalidate();
        pt::Pump();
        EXPECT_EQ(report.IsLockRedraw() != FALSE, s.locked);
        // Locked, the grids draw nothing either; unlocked, they are shown again.
        EXPECT_EQ(report.GetGrid().IsWindowVisible() != FALSE, !s.locked);
    }
}

TEST_F(CbbcView, TheSearchEditShowsItsIcon)
{
    ASSERT_NE(report.GetSearchImage(), nullptr);
    EXPECT_EQ(report.GetSearchEdit().GetImage(), report.GetSearchImage());
    // The notice may load the picture anew. The edit has to point at the current one afterwards,
    // not at the one it was given first.
    report.SkinNotifyUpdate(ESFUSkin);
    ASSERT_NE(report.GetSearchImage(), nullptr);
    EXPECT_EQ(report.GetSearchEdit().GetImage(), report.GetSearchImage());
    EXPECT_GT(report.GetSearchImage()->GetWidth(), 0u);
}

TEST_F(CbbcView, EnterOpensOnlyFromAContractRow)
{
    report.RequestLinkedContracts(hsi);
    ASSERT_TRUE(Listed());
    CGridCtrlNormalSys& grid = report.GetGrid();
    const int last = grid.GetColumnCount() - 1;
    // The flags are those of a key message: the scan code in the low byte, 0x100 for an extended
    // key, 0x4000 for a key already down. So 284 is 28 + 256, the keypad's Enter, and the state
    // bit must not hide the scan code.
    const struct {
        const char* what;
        UINT key, repeat, flags;
        int row;  // selected row, -1 none
        bool consumed;
    } cases[] = {
        {"Enter on a contract", VK_RETURN, 1, 28, 1, true},
        {"keypad Enter", VK_RETURN, 1, 284, 2, true},
        {"Enter with the key's state bits", VK_RETURN, 1, 28 | 0x4000, 1, true},
        {"a held Enter repeats nothing", VK_RETURN, 2, 28, 1, false},
        {"another key with Enter's scan code", VK_SPACE, 1, 28, 1, false},
        {"another scan code", VK_RETURN, 1, 57, 1, false},
        {"the header row", VK_RETURN, 1, 28, 0, false},
        {"no selection", VK_RETURN, 1, 28, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A range of -1 clears the selection, so that no row of the previous case is left
        // selected.
        if (c.row < 0)
            grid.SetSelectedRange(-1, -1, -1, -1);
        else
            grid.SetSelectedRange(c.row, 0, c.row, last);
        EXPECT_EQ(report.TestKeyDown(c.key, c.repeat, c.flags) != FALSE, c.consumed);
    }
    grid.SetSelectedRange(1, 0, 1, last);
    // Grid row 1 is the first contract shown, because row 0 is the header; the index into the list
    // is one lower than the row.
    EXPECT_EQ(report.GetMerchXml(), report.GetList().aShown[0]);
}
