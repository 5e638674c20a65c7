// The Hong Kong panel's broker queue (numbers or names, markers, 40 per side, followed
// colours), broker mode in and out, the context menu per mode with its follow item, the
// broker commands, and the VCM and CAS periods with their boxes and detail grid.
#include "big_lucky_support.h"

#include "ioview/panels/IoViewSmLucky.h"

using namespace biglucky;

namespace {

class BigLuckyBroker : public BigLuckyTest {
protected:
    void SetUp() override
    {
        BigLuckyTest::SetUp();
        center.AddBroker(1234, L"高盛");
        center.AddBroker(5678, L"摩通");
        center.AddBroker(42, L"");
    }
    CGridCellSys* Cell(int r, int c) { return dynamic_cast<CGridCellSys*>(panel.GetMainGrid().GetCell(r, c)); }
    // A right click on a main-grid cell (the cursor put on it first).
    void RightClickCell(int r, int c)
    {
        CRect rc;
        ASSERT_TRUE(panel.GetMainGrid().GetCellRect(r, c, &rc));
        const CPoint pt = rc.CenterPoint();
        MSG msg = {};
        msg.hwnd = panel.GetMainGrid().GetSafeHwnd();
        msg.message = WM_RBUTTONDOWN;
        msg.lParam = MAKELPARAM(pt.x, pt.y);
        EXPECT_FALSE(panel.PreTranslateMessage(&msg));
    }
    BOOL Escape()
    {
        MSG msg = {};
        msg.hwnd = panel.GetSafeHwnd();
        msg.message = WM_KEYDOWN;
        msg.wParam = VK_ESCAPE;
        return panel.PreTranslateMessage(&msg);
    }
};

} // namespace

TEST_F(BigLuckyBroker, QueueCellsNumbersNamesMarkersAndColours)
{
    CMerch* m = M(2002, L"00700");
    std::vector<std::pair<int, int>> bids = {{1234, 0}, {3, 1}, {42, 0}};
    for (int i = 0; i < 40; ++i)
        bids.push_back({5678, 0});  // 43 entries: the 41st and later are not shown
    Queue(m, true, bids);
    Queue(m, false, {{3, 1}, {1234, 0}});
    T_FavBroker Fav;
    Fav.m_pMerch = m;
    Fav.m_StrBroker = L"高盛";
    Fav.m_clrBroker = RGB(200, 0, 0);
    CFavBrokerStore::Instance()->AddBroker(Fav);
    Show(m);
    struct Case {
        int r, c;
        const wchar_t* text;
        const wchar_t* tip;
        LPARAM data;
        COLORREF bk;  // 0: the background slot
    };
    const Case kNumbers[] = {
        {16, 0, L"1234", L"高盛", 1234, RGB(200, 0, 0)},
        {17, 0, L"-3s", nullptr, -1, 0},
        {18, 0, L"0042", nullptr, 42, 0},
        {19, 0, L"5678", L"摩通", 5678, 0},
        {25, 3, L"5678", L"摩通", 5678, 0},  // the 40th
        {16, 4, L"+3s", nullptr, -1, 0},
        {17, 4, L"1234", L"高盛", 1234, RGB(200, 0, 0)},  // followed on the other side too
        {18, 4, L"", nullptr, 0, 0},
    };
    for (const Case& c : kNumbers) {
        CGridCellSys* p = Cell(c.r, c.c);
        EXPECT_EQ(p->GetText(), CString(c.text)) << c.r << "," << c.c;
        if (c.tip) {  // an empty tip reads as the text
            EXPECT_EQ(CString(p->GetTipText()), CString(c.tip)) << c.r << "," << c.c;
        }
        EXPECT_EQ(p->GetData(), c.data) << c.r << "," << c.c;
        if (c.bk)
            EXPECT_EQ(p->GetBackClr(), c.bk) << c.r << "," << c.c;
        else
            EXPECT_EQ(p->GetDefaultBkColorIndex(), int(ESCBackground)) << c.r << "," << c.c;
    }
    // Names: the text becomes the name and the tip the number; an empty name shows the number.
    panel.ToggleShowName();
    EXPECT_EQ(Cell(16, 0)->GetText(), CString(L"高盛"));
    EXPECT_EQ(CString(Cell(16, 0)->GetTipText()), CString(L"1234"));
    EXPECT_EQ(Cell(18, 0)->GetText(), CString(L"0042"));
    EXPECT_EQ(CString(Cell(18, 0)->GetTipText()), CString(L"0042"));
    // Unfollowed: the colour goes from every cell of the broker.
    CFavBrokerStore::Instance()->RemoveBroker(Fav);
    EXPECT_EQ(Cell(16, 0)->GetDefaultBkColorIndex(), int(ESCBackground));
    EXPECT_EQ(Cell(17, 4)->GetDefaultBkColorIndex(), int(ESCBackground));
}

TEST_F(BigLuckyBroker, BrokerModeInAndOut)
{
    CMerch* m = M(2002, L"00700");
    Queue(m, true, {{1234, 0}, {3, 1}});
    Show(m);
    CBrokerInfo& b = center.brokers[1234];
    b.m_aBuyPositions.Add({0, 3, 2003, L"13502"});
    b.m_aBuyPositions.Add({1, 2, 2002, L"2"});
    panel.sentRequests.clear();
    panel.Notify(CIoViewBigLucky::kGridMainId, 17, 0, true);  // a marker: nothing
    EXPECT_FALSE(panel.IsBrokerMode());
    panel.Notify(CIoViewBigLucky::kGridMainId, 16, 0, true);
    ASSERT_TRUE(panel.IsBrokerMode());
    EXPECT_EQ(panel.GetBrokerCode(), 1234);
    ASSERT_EQ(panel.Count("brokerbuysell"), 1);
    EXPECT_EQ(panel.sentRequests.back().count, 1234);
    EXPECT_EQ(panel.sentRequests.back().market, 2002);
    EXPECT_FALSE(panel.GetMainGrid().IsWindowVisible());
    CGridCtrlSys& Buy = panel.GetBrokerGrid(true);
    EXPECT_EQ(Buy.GetItemText(0, 0), CString(L"13502-3"));
    EXPECT_EQ(Buy.GetItemData(0, 0), 2003);
    EXPECT_EQ(CString(Buy.GetCell(0, 0)->GetTipText()), CString(L"[13502] 腾讯摩通六甲购A"));
    EXPECT_EQ(Buy.GetItemText(1, 0), CString(L"-2s"));
    EXPECT_EQ(Buy.GetItemData(1, 0), -1);
    EXPECT_EQ(panel.GetBrokerTitle(), CString(L"[1234 - 高盛]"));

    // The marker cannot be double-clicked into; the position brings its security.
    panel.Notify(CIoViewBigLucky::kGridBrokerBuyId, 1, 0, true);
    EXPECT_TRUE(panel.IsBrokerMode());
    panel.Notify(CIoViewBigLucky::kGridBrokerBuyId, 0, 0, true);
    EXPECT_FALSE(panel.IsBrokerMode());
    ASSERT_EQ(panel.frameMerchs.size(), 1u);
    EXPECT_EQ(panel.frameMerchs[0], M(2003, L"13502"));  // "13502-3" cut at the dash

    // An unknown code falls back to the current merchandise; Esc does the same.
    panel.EnterBrokerMode(1234);
    panel.LeaveBrokerMode(2003, L"99999", TRUE);
    EXPECT_EQ(panel.frameMerchs.back(), m);
    panel.EnterBrokerMode(1234);
    EXPECT_TRUE(Escape());
    EXPECT_FALSE(panel.IsBrokerMode());
    EXPECT_EQ(panel.frameMerchs.back(), m);
    EXPECT_FALSE(Escape());  // outside broker mode Esc is the base's

    // A timer-1 tick after leaving sends nothing.
    panel.sentRequests.clear();
    panel.OnTimer(CIoViewBigLucky::kTimerBroker);
    EXPECT_TRUE(panel.sentRequests.empty());
}

TEST_F(BigLuckyBroker, MenuPerModeAndTheFollowItem)
{
    CMerch* m = M(2002, L"00700");
    Queue(m, true, {{1234, 0}, {5678, 0}});
    Show(m);
    panel.RecalcLayout(FALSE);

    // On a price cell: 关注[_], which changes nothing.
    RightClickCell(5, 1);
    ASSERT_EQ(panel.menus.size(), 1u);
    EXPECT_EQ(panel.frameBroker, CString(L""));
    const MenuItem* pFollow = FindMenuId(panel.menus.back(), CIoViewBigLucky::kCmdFollowBroker);
    ASSERT_TRUE(pFollow);
    EXPECT_EQ(pFollow->text, CString(L"关注经纪/关注[_]"));
    EXPECT_FALSE(FindMenuId(panel.menus.back(), 45003));
    EXPECT_FALSE(FindMenuId(panel.menus.back(), CIoViewBigLucky::kCmdBrokerNames)->checked);
    panel.OnBrokerCommand(CIoViewBigLucky::kCmdFollowBroker);
    EXPECT_TRUE(CFavBrokerStore::Instance()->GetBrokers(m).empty());

    // On a broker: 关注[高盛] adds it in the default colour, then 取消关注[高盛] removes it.
    RightClickCell(16, 0);
    EXPECT_EQ(panel.frameBroker, CString(L"高盛"));
    EXPECT_EQ(FindMenuId(panel.menus.back(), CIoViewBigLucky::kCmdFollowBroker)->text, CString(L"关注经纪/关注[高盛]"));
    CIoViewSmLucky small;  // a second open Hong Kong panel on the same security
    small.SetCenterManager(&center);
    small.OnVDataMerchChanged(2002, L"00700", m);
    panel.OnBrokerCommand(CIoViewBigLucky::kCmdFollowBroker);
    ASSERT_EQ(CFavBrokerStore::Instance()->GetBrokers(m).count(L"高盛"), 1u);
    EXPECT_EQ(small.GetFavBrokers().count(L"高盛"), 1u);
    EXPECT_EQ(CFavBrokerStore::Instance()->GetBrokers(m).at(L"高盛"), CIoViewBigLucky::kFollowBrokerDefaultColor);
    EXPECT_EQ(Cell(16, 0)->GetBackClr(), CIoViewBigLucky::kFollowBrokerDefaultColor);

    RightClickCell(16, 0);
    EXPECT_EQ(FindMenuId(panel.menus.back(), CIoViewBigLucky::kCmdFollowBroker)->text,
              CString(L"关注经纪/取消关注[高盛]"));
    panel.OnBrokerCommand(CIoViewBigLucky::kCmdFollowBroker);
    EXPECT_TRUE(CFavBrokerStore::Instance()->GetBrokers(m).empty());
    EXPECT_EQ(Cell(16, 0)->GetDefaultBkColorIndex(), int(ESCBackground));
    EXPECT_TRUE(small.GetFavBrokers().empty());
    small.SetCenterManager(nullptr);

    // 颜色 opens the followed-brokers dialog.
    panel.OnBrokerCommand(CIoViewBigLucky::kCmdFavBrokers);
    EXPECT_EQ(panel.favDialogs, 1);

    // After the user chose names once the item is checked.
    panel.ToggleShowName();
    RightClickCell(5, 1);
    EXPECT_TRUE(FindMenuId(panel.menus.back(), CIoViewBigLucky::kCmdBrokerNames)->checked);

    // Broker mode: one 切换品种 pop-up with one check; the checked kind sends nothing.
    panel.EnterBrokerMode(1234);
    RightClickCell(5, 1);  // no search in broker mode
    const auto& items = panel.menus.back();
    EXPECT_FALSE(FindMenuId(items, CIoViewBigLucky::kCmdFollowBroker));
    int nChecked = 0;
    for (UINT id : {45003u, 45004u, 45005u}) {
        ASSERT_TRUE(FindMenuId(items, id)) << id;
        nChecked += FindMenuId(items, id)->checked;
    }
    EXPECT_EQ(nChecked, 1);
    EXPECT_TRUE(FindMenuId(items, 45003)->checked);
    EXPECT_EQ(FindMenuId(items, 45004)->text, CString(L"切换品种/认股证"));
    panel.sentRequests.clear();
    panel.OnBrokerKindCommand(45003);
    EXPECT_TRUE(panel.sentRequests.empty());
    panel.OnBrokerKindCommand(45004);
    EXPECT_EQ(panel.GetBrokerMarketId(), 2003);
    ASSERT_EQ(panel.Count("brokerbuysell"), 1);
    EXPECT_EQ(panel.sentRequests.back().market, 2003);
    EXPECT_TRUE(panel.GetBrokerGrid(true).GetItemText(0, 0).IsEmpty());
}

TEST_F(BigLuckyBroker, VcmPeriodRulesAndThePendingBand)
{
    CMerch* m = M(2002, L"00700");
    CRealtimePrice& p = Price(m);
    p.m_fPriceNew = 371.f;
    p.m_fVcmRefPrice = 370.f;
    p.m_fVcmUpperPrice = 388.5f;
    p.m_fVcmLowerPrice = 351.5f;
    const int64_t iStart = At(1436).GetTime(), iEnd = At(1441).GetTime();
    struct Case {
        const char* name;
        int64_t start, end, now;
        float ref;
        bool active;
    };
    const Case kCases[] = {
        {"start = now", iStart, iEnd, iStart, 370.f, true},
        {"end = now", iStart, iEnd, iEnd, 370.f, true},
        {"end + 1 s", iStart, iEnd, iEnd + 1, 370.f, false},
        {"before start", iStart, iEnd, iStart - 1, 370.f, false},
        {"start 0", 0, iEnd, iStart, 370.f, false},
        {"end 0", iStart, 0, iStart, 370.f, false},
        {"reference 0", iStart, iEnd, iStart, 0.f, false},
    };
    for (const Case& c : kCases) {
        Show(M(2002, L"00005"));
        p.m_iVcmStartTime = c.start;
        p.m_iVcmEndTime = c.end;
        p.m_fVcmRefPrice = c.ref;
        center.m_Time = CGmtTime(c.now);
        Show(m);
        panel.sentRequests.clear();
        panel.OnVDataRealtimePricePush(m, nullptr);
        EXPECT_EQ(panel.IsVcmActive() != FALSE, c.active) << c.name;
        EXPECT_EQ(!panel.GetVcmRect().IsRectEmpty() && panel.IsVcmActive(), c.active) << c.name;
        if (c.active) {
            // The band is asked for afresh; the shared record keeps its figures, the panel
            // shows "-" until the answer.
            EXPECT_EQ(panel.Count("price"), 1) << c.name;
            EXPECT_TRUE(panel.sentRequests.back().force) << c.name;
            EXPECT_TRUE(panel.IsVcmBandPending()) << c.name;
            EXPECT_EQ(p.m_fVcmUpperPrice, 388.5f) << c.name;
        }
    }
    // The answer ends the pending band; the detail grid shows it.
    center.m_Time = CGmtTime(iStart + 10);
    p.m_iVcmStartTime = iStart;
    p.m_iVcmEndTime = iEnd;
    p.m_fVcmRefPrice = 370.f;
    Show(M(2002, L"00005"));
    Show(m);
    panel.Notify(CIoViewBigLucky::kGridMainId, 0, 0, false);  // the code cell: the grid on
    ASSERT_TRUE(panel.GetVcmCasGrid().IsWindowVisible());
    panel.OnVDataRealtimePricePush(m, nullptr);
    EXPECT_EQ(panel.GetVcmCasGrid().GetItemText(11, 1), CString(L"-"));
    panel.OnVDataRealtimePriceUpdate(m);
    EXPECT_FALSE(panel.IsVcmBandPending());
    EXPECT_EQ(U8(panel.GetVcmCasGrid().GetItemText(11, 1)), "388.500");
    EXPECT_EQ(panel.GetVcmCasGrid().GetItemText(7, 1), CString(L"ENABLE"));
    EXPECT_EQ(U8(panel.GetVcmCasGrid().GetItemText(9, 1)), "14:36:00");
    // The first tick of timer 3 after the end removes the box.
    center.m_Time = CGmtTime(iEnd + 1);
    panel.OnTimer(CIoViewBigLucky::kTimerVcm);
    EXPECT_FALSE(panel.IsVcmActive());
}

TEST_F(BigLuckyBroker, CasBoxAndTheDetailGrid)
{
    CMerch* m = M(2002, L"00005");  // CAS only
    CRealtimePrice& p = Price(m);
    p.m_fPriceNew = 61.f;
    center.m_Time = At(1559);
    Show(m);
    // Reference 0: ENABLE in the grid, no box.
    panel.Notify(CIoViewBigLucky::kGridMainId, 1, 0, false);
    ASSERT_TRUE(panel.GetVcmCasGrid().IsWindowVisible());
    panel.OnVDataRealtimePricePush(m, nullptr);
    EXPECT_FALSE(panel.IsCasActive());
    EXPECT_EQ(panel.GetVcmCasGrid().GetItemText(0, 1), CString(L"ENABLE"));
    EXPECT_EQ(panel.GetVcmCasGrid().GetItemText(7, 1), CString(L"DISABLE"));
    EXPECT_EQ(panel.GetVcmCasGrid().GetItemText(9, 1), CString(L"-"));
    // A running CAS: the box on top, the grid from row 2 of the main grid, its title band
    // above it; an empty direction leaves an empty cell.
    p.m_fCasRefPrice = 61.2f;
    p.m_fCasUpperPrice = 64.2f;
    p.m_fCasLowerPrice = 58.1f;
    panel.OnVDataRealtimePricePush(m, nullptr);
    ASSERT_TRUE(panel.IsCasActive());
    EXPECT_EQ(panel.GetCasRect().Height(), 2 * panel.GetHeadHeight());
    EXPECT_EQ(panel.GetVcmCasTitleRect().top, panel.GetCasRect().bottom);
    EXPECT_EQ(panel.GetVcmCasTitleRect().bottom, panel.GetVcmCasGridRect().top);
    EXPECT_TRUE(panel.GetVcmCasGrid().GetItemText(5, 1).IsEmpty());
    EXPECT_EQ(U8(panel.GetVcmCasGrid().GetItemText(1, 1)), "61.200");
    // Gone within a second once the close has passed (a minute after the last session), but
    // not looked at while the panel shows a broker.
    center.m_Time = At(1601);
    panel.EnterBrokerMode(1234);
    panel.OnTimer(CIoViewBigLucky::kTimerClose);
    EXPECT_TRUE(panel.IsCasActive()) << "broker mode";
    EXPECT_TRUE(Escape());
    ASSERT_FALSE(panel.IsBrokerMode());
    panel.OnTimer(CIoViewBigLucky::kTimerClose);
    EXPECT_FALSE(panel.IsCasActive());
    // A click in the title band switches the grid off.
    center.m_Time = At(1559);
    panel.OnTimer(CIoViewBigLucky::kTimerClose);
    panel.OnVDataRealtimePricePush(m, nullptr);
    const CPoint pt = panel.GetVcmCasTitleRect().CenterPoint();
    MSG msg = {};
    msg.hwnd = panel.GetSafeHwnd();
    msg.message = WM_LBUTTONDOWN;
    msg.lParam = MAKELPARAM(pt.x, pt.y);
    EXPECT_FALSE(panel.PreTranslateMessage(&msg));
    EXPECT_FALSE(panel.IsVcmCasWanted());
    EXPECT_FALSE(panel.GetVcmCasGrid().IsWindowVisible());

    // A merchandise without VCM and CAS: the switch flips, no grid.
    Show(M(2002, L"00001"));
    panel.Notify(CIoViewBigLucky::kGridMainId, 0, 0, false);
    EXPECT_TRUE(panel.IsVcmCasWanted());
    EXPECT_FALSE(panel.GetVcmCasGrid().IsWindowVisible());
}

TEST_F(BigLuckyBroker, FrameCommandToggleShowName)
{
    EXPECT_TRUE(panel.IsShowName());
    panel.ToggleShowName();
    EXPECT_FALSE(panel.IsShowName());
}
