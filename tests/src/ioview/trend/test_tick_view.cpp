// The tick view over the embedded market's deals: its element, the volume region, the deals
// it keeps, its region slots, the time and value axes for one, three and five days, zoom,
// pan and keys, tips, the floating window, menu 540, its commands and the volume-colour
// message; and pictures of one and three days in both skins.
#include "tick_test_support.h"
#include "dialog/blocks/dlg_support.h"
#include "export/export_test_support.h"

#include "commonlib/NumberFormat.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/SkinManager.h"
#include "indicalc/FormulaLib.h"
#include "ioview/base/IoViewManager.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <map>
#include <set>

namespace pt = platform::test;
using ticktest::At;
using ticktest::kPrevDay;
using ticktest::kToday;

namespace {

using TickView = ticktest::TickViewTest;

// Turns wide text into UTF-8 bytes for gtest messages, TinyXML parsing and narrow comparisons; the
// labels, menus and titles checked here contain Chinese characters that a plain narrowing would
// lose.
std::string U8(const CString& s)
{
    // CW2A owns its buffer only until the end of the full expression, so the bytes are copied into
    // the returned string before the converter goes away.
    return std::string(CW2A(s, CP_UTF8));
}

// Collects the first text of each vertical divide in axis order. Divides without a label are left
// out, so a test that counts bare grid lines has to walk GetXDivides itself.
std::vector<CString> XTexts(CChartRegion* pRegion)
{
    std::vector<CString> a;
    for (const CAxisDivide& d : pRegion->GetXDivides())
        if (!d.m_DivideText1.m_StrText.IsEmpty())
            a.push_back(d.m_DivideText1.m_StrText);
    return a;
}

// Looks for an exact match of the whole label: "5:00" does not match "15:00".
bool Has(const std::vector<CString>& a, const wchar_t* psz)
{
    return std::find(a.begin(), a.end(), CString(psz)) != a.end();
}

// Checks two stages: what the view holds from its default element before any data, and what it
// adds once Load has delivered a merchandise. The lookups before Load must stay ahead of it, since
// afterwards VOLFS is present.
TEST_F(TickView, ItsElementAndTheVolumeRegionWaitingForTheFirstMerchandise)
{
    EXPECT_NE(view.GetDefaultXML().Find(L"IoViewType=\"IoViewTick\""), -1);
    EXPECT_EQ(view.GetSubRegionCount(), 1) << "the volume region of the element";
    EXPECT_EQ(view.FindIndexParamByName(L"VOLFS"), nullptr) << "no merchandise yet";
    Load(1);
    EXPECT_NE(view.FindIndexParamByName(L"VOLFS"), nullptr) << "added with the first merchandise";

    const CString StrXml = view.ToXml();
    TiXmlDocument doc;
    // The UTF-8 temporary lives until Parse returns, which is long enough because the document
    // keeps its own copy. The elements belong to doc, so p is valid only while doc is.
    doc.Parse(U8(StrXml).c_str());
    TiXmlElement* p = doc.RootElement();
    ASSERT_NE(p, nullptr) << U8(StrXml);
    EXPECT_STREQ(p->Attribute("IoViewType"), "IoViewTick");
    EXPECT_STREQ(p->Attribute("KLineInterval"), "0");
    EXPECT_STREQ(p->Attribute("KLineDrawType"), "6");
    // The element records the count of nodes shown, not the length of the full list; the two
    // differ as soon as the chart is zoomed.
    EXPECT_EQ(std::atoi(p->Attribute("NodeNumber")), view.GetMainData()->m_pKLinesShow->GetSize());
    EXPECT_EQ(CString(p->Attribute("MerchCode")), merch->GetCode());

    // A compared merchandise is refused silently.
    CMerch* pOther = center->GetMerchManager()->FindMarket(1)->m_MerchsPtr[1];
    EXPECT_TRUE(view.OnVDataAddCompareMerch(pOther));
    EXPECT_EQ(view.m_MerchParamArray.GetSize(), 1);
}

// Compares the view's node lists with the tick array of the merchandise itself, so a deal dropped
// on the way from the quote data to the chart shows up as a difference in count.
TEST_F(TickView, EveryDealOfTheMerchandiseBecomesANode)
{
    // Active buys and sells alike: the quote model's deal kinds carry no kind to leave out.
    Load(1);
    const CTickArray& aTicks = merch->m_pMerchTimeSales->m_Ticks;
    const T_MerchNodeUserData* p = view.GetMainData();
    ASSERT_GT(aTicks.GetSize(), 3);
    EXPECT_EQ(p->m_aTicksCompare.GetSize(), aTicks.GetSize());
    // The full list also holds empty minutes and time marks, which have no price. Counting only
    // nodes with a close above 0 leaves the deals; each comparison adds 0 or 1.
    int iDeals = 0;
    for (INT_PTR i = 0; i < p->m_aKLinesFull.GetSize(); ++i)
        iDeals += p->m_aKLinesFull[i].m_fPriceClose > 0;
    EXPECT_EQ(iDeals, aTicks.GetSize());
}

// Covers the callbacks through which the chart regions ask their view about panning, the parent
// pointer and the cross time text.
TEST_F(TickView, RegionSlots)
{
    Load(1);
    CChartRegion* pSub = view.m_SubRegions[0].m_pSubRegionMain;
    // Holds the expected answer for each region. The table is changed after the zoom and checked
    // again, so the order of its rows matters: rows 0 and 1 are the main region and the time axis.
    struct T_Case {
        CChartRegion* pRegion;
        bool bPanLeft, bPanRight;
    } aCases[] = {
        {view.m_pRegionMain, false, false},  // the whole day shown: the first deal to the last
        {view.m_pRegionXAxis, false, false},
        {view.m_pRegionLeftY, false, false},
        {pSub, false, false},
    };
    // Captures by reference, so the second call sees the expectations as they were edited after
    // the zoom.
    auto check = [&] {
        for (const T_Case& c : aCases) {
            EXPECT_EQ(view.OnCanPanLeft(c.pRegion), c.bPanLeft) << U8(c.pRegion->GetName());
            EXPECT_EQ(view.OnCanPanRight(c.pRegion), c.bPanRight) << U8(c.pRegion->GetName());
        }
    };
    check();
    // Zoomed in on the newest deals: older ones lie to the left.
    ASSERT_TRUE(view.ZoomIn());
    // Only the main region and the time axis gain a way to the left. The value axis and the volume
    // region keep refusing to pan, and no region can pan right because the window already ends at
    // the newest deal.
    aCases[0].bPanLeft = aCases[1].bPanLeft = true;
    check();
    // Mirrors the memory layout behind the untyped pointer that GetRegionParentIoView returns. The
    // three pointers must keep this order, because the cast below does no checking of its own.
    struct T_Bridge {
        CIoViewTick* pView;
        IIoViewBase* pFace;
        IChartRegionData* pData;
    };
    auto* pBridge = static_cast<T_Bridge*>(view.GetRegionParentIoView());
    EXPECT_EQ(pBridge->pView, &view);
    // The view is converted to the interface before comparing, since the interface part of an
    // object may lie at another address than the object.
    EXPECT_EQ(pBridge->pData, static_cast<IChartRegionData*>(&view));

    // Every region gets the main region's time slots; the time axis takes them as they are.
    EXPECT_EQ(pSub->GetAxisNodeCount(), view.m_pRegionMain->GetAxisNodeCount());
    CString StrTime;
    EXPECT_TRUE(view.GetCrossTimeText(StrTime, At(kToday, 1005).GetTime(), CPoint()));
    EXPECT_EQ(StrTime, L"06/03 10:05");
}

// Load(1) gives a day whose deals stop before the close, so the axis has to be built from the
// trading periods and not from the deals alone.
TEST_F(TickView, OneDayAxesHalfHoursTheCloseAndAValueAxisAroundTheBase)
{
    Load(1);
    CChartRegion* pMain = view.m_pRegionMain;
    ASSERT_GT(pMain->GetAxisNodeCount(), 0);
    EXPECT_EQ(pMain->GetAxisNodes()[pMain->GetAxisNodeCount() - 1].m_iTimeId, At(kToday, 1500).GetTime())
        << "the axis reaches the close though deals stop at 14:00";
    const auto texts = XTexts(pMain);
    for (const wchar_t* p : {L"09:30", L"10:00", L"10:30", L"11:00", L"13:30", L"14:00", L"14:30", L"15:00"})
        EXPECT_TRUE(Has(texts, p)) << U8(p);
    // Relies on the divides being ordered by time: the front one is the opening of the day.
    const CAxisDivide& first = pMain->GetXDivides().front();
    EXPECT_EQ(first.m_DivideText1.m_StrText, L"09:30");
    EXPECT_EQ(first.m_DivideText1.m_uiTextAlign, 0x24u);
    EXPECT_EQ(first.m_eLineStyle, CAxisDivide::ELSDot);
    for (const CAxisDivide& d : pMain->GetXDivides())
        if (d.m_DivideText1.m_StrText == L"15:00") {
            EXPECT_EQ(d.m_DivideText1.m_uiTextAlign, 0x26u);
            EXPECT_EQ(d.m_iPriority, 1);
        }

    // The horizontal lines come as one list running from the lowest value to the highest, and each
    // can carry two texts: the change in percent in the first and the price in the second.
    const auto& y = pMain->GetYDivides();
    ASSERT_GE(y.size(), 3u);
    EXPECT_EQ(y.size() % 2, 1u) << "an even count of steps";
    // With an odd count the line at size / 2 has equally many lines on both sides: 9 lines put the
    // base at index 4, with four below and four above.
    const CAxisDivide& mid = y[y.size() / 2];
    EXPECT_EQ(mid.m_eLineStyle, CAxisDivide::ELSDouble);
    const float fBase = view.GetBasePrice();
    ASSERT_GT(fBase, 0);
    // The expected price is formatted with the decimals of the merchandise, so the check holds
    // whatever number of places it uses.
    EXPECT_EQ(mid.m_DivideText2.m_StrText, Float2String(fBase, merch->m_MerchInfo.m_iSaveDec));
    EXPECT_EQ(mid.m_DivideText1.m_StrText, L"0.00");
    CChartCurve* pPrice = view.GetPriceCurve();
    EXPECT_FLOAT_EQ(pPrice->GetAxisYCalcObject().GetAxisYMin(), -pPrice->GetAxisYCalcObject().GetAxisYMax())
        << "symmetric around the base";
    // Pixel rows grow downwards, so the lowest value at the front of the list has the largest
    // pixel position.
    EXPECT_GT(y.front().m_iPosPixel, y.back().m_iPosPixel) << "from the bottom up";
    EXPECT_TRUE(y.front().m_DivideText2.m_StrText.IsEmpty()) << "the right axis leaves the lowest price out";
    EXPECT_FALSE(y.front().m_DivideText1.m_StrText.IsEmpty());
}

// With several days the axis marks where a new day begins, so the oldest day has no label of its
// own: three days 05/30, 05/31 and 06/03 give the two labels 05/31 and 06/03.
TEST_F(TickView, ThreeDaysShowDayLabelsHourLinesAndPeriodOpens)
{
    Load(3);
    ASSERT_EQ(view.GetTradingDays().GetSize(), 3);
    const auto texts = XTexts(view.m_pRegionMain);
    EXPECT_TRUE(Has(texts, L"05/31"));
    EXPECT_TRUE(Has(texts, L"06/03"));
    EXPECT_FALSE(Has(texts, L"05/30")) << "no label for the oldest day";
    EXPECT_TRUE(Has(texts, L"13:00"));
    EXPECT_FALSE(Has(texts, L"10:30")) << "no half hours";
    // XTexts skips these lines because they have no text, so they are counted from the divides
    // directly by their priority.
    int iHours = 0;
    for (const CAxisDivide& d : view.m_pRegionMain->GetXDivides())
        iHours += d.m_iPriority == 7 && d.m_DivideText1.m_StrText.IsEmpty();
    EXPECT_GT(iHours, 6) << "hour lines without labels";
}

TEST_F(TickView, FiveDaysShowDayLabelsOnly)
{
    Load(5);
    ASSERT_EQ(view.GetTradingDays().GetSize(), 5);
    // A set drops repeated labels, so the size below is the number of different texts on the axis
    // and not the number of lines.
    std::set<CString> texts;
    for (const CString& s : XTexts(view.m_pRegionMain))
        texts.insert(s);
    EXPECT_EQ(texts.size(), 5u) << "four day labels and the newest day's close";
    EXPECT_TRUE(texts.count(L"15:00"));
    EXPECT_FALSE(texts.count(L"13:00"));
    CString StrTitle = view.m_pRegionMain->GetTitle();
    EXPECT_NE(StrTitle.Find(L"【最近5日】"), -1);
}

// The steps share one view and depend on each other: panning needs the zoom made before it, and
// the key part starts only after the zoom has been taken back completely.
TEST_F(TickView, ZoomPanAndKeys)
{
    Load(1);
    EXPECT_FALSE(view.ZoomOut()) << "nothing to zoom out of";
    const int n = view.m_pRegionMain->GetAxisNodeCount();
    // More than 40 nodes keep the first zoom clear of the lower limit: 41 nodes give 3 * 41 / 4 =
    // 30, still above the 20 slots where zooming in ends.
    ASSERT_GT(n, 40);
    ASSERT_TRUE(view.ZoomIn());
    ASSERT_TRUE(view.HasSelectedRange());
    view.Draw();
    // The expected count uses whole-number division, so the fraction is cut off: 242 nodes would
    // leave 181.
    EXPECT_EQ(view.m_pRegionMain->GetAxisNodeCount(), 3 * n / 4);
    CGmtTime S, E;
    view.GetSelectedRange(S, E);
    EXPECT_EQ(E.GetTime(), NewestDeal()) << "the newest deals stay";

    // Pan left stops at the first node, right at the last.
    for (int i = 0; i < 200; ++i)
        view.OnKeyLeftAndCtrl(3);
    view.GetSelectedRange(S, E);
    EXPECT_EQ(S.GetTime(), view.GetNodeTimes()[0]);
    // Taken at the far left and compared again at the far right, so the window has to move as a
    // whole and may not shrink when it meets either end.
    const int c = view.m_pRegionMain->GetAxisNodeCount();
    for (int i = 0; i < 200; ++i)
        view.OnKeyRightAndCtrl(3);
    view.GetSelectedRange(S, E);
    EXPECT_EQ(E.GetTime(), NewestDeal());
    EXPECT_EQ(view.m_pRegionMain->GetAxisNodeCount(), c) << "the shown count is kept";

    // A rectangle over fewer than 20 nodes does not zoom.
    view.GetSelectedRange(S, E);
    // The rectangle is given as positions in the full list, so the offset of the first shown node
    // has to be added to positions counted within the window.
    const int iFirst = view.GetMainData()->m_iShowPosInFullList;
    // Both ends count: 5 to 20 covers 16 nodes and is refused, while 5 to 24 further down covers
    // exactly 20 and is accepted.
    view.OnRectZoomOut(iFirst + 5, iFirst + 20);
    CGmtTime S2, E2;
    view.GetSelectedRange(S2, E2);
    EXPECT_EQ(S2, S);
    view.OnRectZoomOut(iFirst + 5, iFirst + 24);
    view.GetSelectedRange(S2, E2);
    EXPECT_NE(S2, S);

    // Zoom in down to 20 slots, then out to the whole span.
    int iGuard = 0;
    // The guard ends the loop if ZoomIn keeps succeeding without end. At three quarters a step,
    // 400 nodes are down to 21 after ten steps, so 50 is ample.
    while (view.ZoomIn() && ++iGuard < 50)
        view.Draw();
    EXPECT_LE(view.m_pRegionMain->GetAxisNodeCount(), 20);
    iGuard = 0;
    // HasSelectedRange is asked first: once the range is gone the whole span is shown and a
    // further ZoomOut has nothing left to do.
    while (view.HasSelectedRange() && view.ZoomOut() && ++iGuard < 50)
        view.Draw();
    EXPECT_FALSE(view.HasSelectedRange()) << "zoomed out to the whole node-time list";

    // Keys: Alt+digit chooses the days (Alt+0: ten); Space cancels the zoom.
    struct T_Key {
        // Each row differs from the state before it (1, then 3, 10 and 1 again), so an ignored key
        // cannot pass unnoticed. The last row returns to one day for the zoom that follows.
        UINT message;
        WPARAM key;
        int iDays;
    } aKeys[] = {{WM_SYSCHAR, '3', 3}, {WM_SYSCHAR, '0', 10}, {WM_SYSCHAR, '1', 1}};
    for (const T_Key& k : aKeys) {
        MSG msg{};
        msg.hwnd = view.m_hWnd;
        msg.message = k.message;
        msg.wParam = k.key;
        EXPECT_TRUE(view.PreTranslateMessage(&msg));
        EXPECT_EQ(view.GetRecentDays(), k.iDays) << char(k.key);
    }
    ASSERT_TRUE(view.ZoomIn());
    // The message goes straight to PreTranslateMessage, the way the message loop would offer it;
    // the range is checked only after the queue has been pumped.
    MSG space{};
    space.hwnd = view.m_hWnd;
    space.message = WM_KEYDOWN;
    space.wParam = VK_SPACE;
    EXPECT_TRUE(view.PreTranslateMessage(&space));
    pt::Pump();
    EXPECT_FALSE(view.HasSelectedRange());
}

// At 14:00 the axis runs on to the close over the minutes still to come. Up, again and again,
// and panning right show deals in every window, never those empty minutes alone.
TEST_F(TickView, UpAndPanRightNeverShowOnlyTheMinutesStillToCome)
{
    Load(1);
    const int64_t iNewest = NewestDeal();
    // Without this gap between the newest deal and the close there would be no minutes still to
    // come, and the rest of the test would prove nothing.
    ASSERT_LT(iNewest, At(kToday, 1500).GetTime());
    // Counts the shown nodes that are real deals. Empty minutes are either invalid or have no
    // close, so a window made up of them alone gives 0.
    auto deals = [&] {
        int k = 0;
        for (const CNodeData& d : view.GetMainData()->m_pKLinesShow->GetArray())
            k += !d.IsInvalid() && d.m_fClose > 0;
        return k;
    };
    CGmtTime S, E;
    int iZooms = 0;
    // ZoomIn returning false is the normal end of this loop. After each step the right edge must
    // still be the newest deal, and the axis must have one slot for each shown node.
    for (; iZooms < 50 && view.ZoomIn(); ++iZooms) {
        view.Draw();
        view.GetSelectedRange(S, E);
        EXPECT_GT(deals(), 0) << "zoom " << iZooms;
        EXPECT_EQ(E.GetTime(), iNewest) << "zoom " << iZooms;
        EXPECT_EQ(view.m_pRegionMain->GetAxisNodeCount(), view.GetMainData()->m_pKLinesShow->GetSize());
    }
    EXPECT_GT(iZooms, 5);
    EXPECT_LE(view.m_pRegionMain->GetAxisNodeCount(), 20);

    // From the oldest deals back to the newest, a step at a time.
    for (int i = 0; i < 400; ++i)
        view.OnKeyLeftAndCtrl(5);
    // Each step is drawn and checked, not only the final position, because a window of empty
    // minutes could otherwise appear for a moment and go unseen.
    for (int i = 0; i < 400; ++i) {
        view.OnKeyRightAndCtrl(5);
        view.Draw();
        EXPECT_GT(deals(), 0) << "pan " << i;
    }
    view.GetSelectedRange(S, E);
    EXPECT_EQ(E.GetTime(), iNewest);
}

// Runs through both limits of the day count, 1 and 10. PreTranslateMessage has to return true
// there as well, or the key would go on to be handled elsewhere.
TEST_F(TickView, CtrlUpAndDownStepTheDaysAndAreConsumedAtTheEnds)
{
    Load(1);
    pt::KeyDown(VK_CONTROL);
    pt::Pump();
    // GetKeyState follows the keyboard messages a thread has taken from its queue, so Ctrl counts
    // as held only after the pump. The high bit is the "down" state.
    ASSERT_TRUE(::GetKeyState(VK_CONTROL) & 0x8000);
    auto key = [&](WPARAM vk) {
        MSG msg{};
        msg.hwnd = view.m_hWnd;
        msg.message = WM_KEYDOWN;
        msg.wParam = vk;
        return view.PreTranslateMessage(&msg);
    };
    EXPECT_TRUE(key(VK_DOWN));
    EXPECT_EQ(view.GetRecentDays(), 1) << "at 1 nothing changes";
    EXPECT_TRUE(key(VK_UP));
    EXPECT_EQ(view.GetRecentDays(), 2);
    // A count beyond the range is cut to the limit: 12 becomes 10. The next Ctrl+Up then starts
    // exactly at the upper end.
    view.SetRecentDays(12, false);
    EXPECT_EQ(view.GetRecentDays(), 10);
    EXPECT_TRUE(key(VK_UP));
    EXPECT_EQ(view.GetRecentDays(), 10);
    // The release needs its own pump; otherwise this thread would still see Ctrl as held in the
    // tests that run after this one.
    pt::KeyUp(VK_CONTROL);
    pt::Pump();
}

// The cross is addressed by its position among the shown nodes, 0 to n - 1. With no active cross
// the first key decides the starting end: the last node for left, node 0 for right.
TEST_F(TickView, ArrowKeysWalkTheCrossOverTheNodes)
{
    Load(1);
    const int n = view.GetMainData()->m_pKLinesShow->GetSize();
    ASSERT_GT(n, 10);
    EXPECT_FALSE(view.m_pRegionMain->IsActiveCross());
    view.OnKeyLeft();
    ASSERT_TRUE(view.m_pRegionMain->IsActiveCross());
    EXPECT_EQ(view.m_pRegionMain->m_iNodeCross, n - 1) << "left starts on the last node";
    view.OnKeyLeft();
    EXPECT_EQ(view.m_pRegionMain->m_iNodeCross, n - 2);
    // The cross stands on n - 2 here, so the first key brings it to n - 1 and the second has to
    // leave it there.
    view.OnKeyRight();
    view.OnKeyRight();
    EXPECT_EQ(view.m_pRegionMain->m_iNodeCross, n - 1) << "right stops at the last node";
    const CNodeData& last = view.GetMainData()->m_pKLinesShow->GetNodes()[n - 1];
    EXPECT_EQ(view.GetCrossTick().m_TimeCurrent.GetTime().GetTime(), last.m_iID) << "the cross deal is kept";
    // The cross is switched off so that the next key starts afresh instead of moving on from the
    // last node.
    view.m_pRegionMain->ActiveCross(false);
    view.OnKeyRight();
    EXPECT_EQ(view.m_pRegionMain->m_iNodeCross, 0) << "right starts on the first node";

    // Zooming in around the cross keeps it on its deal.
    for (int i = 0; i < n / 2; i += 97)
        view.OnKeyRightAndCtrl(1), view.OnKeyRight();
    const int iCross = view.m_pRegionMain->m_iNodeCross;
    // The time is remembered because the position is not stable: zooming in drops nodes on the
    // left, so the same deal gets a smaller index whenever the window's start moves.
    const int64_t T = view.m_pRegionMain->GetAxisNodes()[iCross].m_iTimeId;
    ASSERT_TRUE(view.ZoomIn());
    ASSERT_TRUE(view.HasSelectedRange());
    const int iAfter = view.m_pRegionMain->m_iNodeCross;
    ASSERT_GE(iAfter, 0);
    EXPECT_EQ(view.m_pRegionMain->GetAxisNodes()[iAfter].m_iTimeId, T);
    EXPECT_LT(view.m_pRegionMain->GetAxisNodeCount(), view.GetNodeTimes().GetSize());
}

class TickViewBeforeTheOpen : public TickView {
protected:
    // The base constructor has already run when this is set, so the time takes effect only for
    // what follows, such as SetUp and Load. 09:00 lies half an hour before the first minute of
    // trading.
    TickViewBeforeTheOpen() { iStartTime = At(kToday, 900).GetTime(); }
};

TEST_F(TickViewBeforeTheOpen, TheAxesSpanTheWholeDayAndTheGridStandsWithoutDeals)
{
    Load(1);
    const T_MerchNodeUserData* p = view.GetMainData();
    int iDeals = 0;
    for (INT_PTR i = 0; i < p->m_aKLinesFull.GetSize(); ++i)
        iDeals += p->m_aKLinesFull[i].m_fPriceClose > 0;
    EXPECT_EQ(iDeals, 0);
    CChartRegion* pMain = view.m_pRegionMain;
    // Both ends of a session count: 09:30 to 11:30 is 121 minutes and 13:00 to 15:00 another 121,
    // which makes 242 slots with the close at index 241.
    ASSERT_EQ(pMain->GetAxisNodeCount(), 242) << "every minute of both sessions";
    EXPECT_EQ(pMain->GetAxisNodes()[0].m_iTimeId, At(kToday, 930).GetTime());
    EXPECT_EQ(pMain->GetAxisNodes()[241].m_iTimeId, At(kToday, 1500).GetTime());
    const auto& y = pMain->GetYDivides();
    // With no deal there is no high or low to scale by, yet the value axis must still produce its
    // base line and at least one line on each side.
    ASSERT_GE(y.size(), 3u) << "grid lines before the first deal";
    EXPECT_EQ(y.size() % 2, 1u);
    EXPECT_EQ(y[y.size() / 2].m_eLineStyle, CAxisDivide::ELSDouble);
    for (size_t i = 1; i < y.size(); ++i)
        EXPECT_LT(y[i].m_iPosPixel, y[i - 1].m_iPosPixel);
    const auto texts = XTexts(pMain);
    EXPECT_TRUE(Has(texts, L"09:30"));
    EXPECT_TRUE(Has(texts, L"15:00"));
    EXPECT_FALSE(view.ZoomIn()) << "no deal to zoom in on";
    EXPECT_FALSE(view.HasSelectedRange());
}

// The tip depends on the kind of curve: the price curve lists the fields of the node, an index
// curve takes the name of its sequence as caption, and a curve of neither kind gives an empty
// text.
TEST_F(TickView, TipTexts)
{
    Load(1);
    CNodeData node;
    node.m_iID = At(kToday, 1005).GetTime();
    node.m_fOpen = node.m_fHigh = node.m_fLow = node.m_fClose = 10.5f;
    node.m_fVolume = 300;
    node.m_fAmount = 3150;
    CChartCurve* pPrice = view.GetPriceCurve();
    const CString StrPrice = view.GetNodeTipText(pPrice, pPrice->GetNodes(), node);
    EXPECT_EQ(StrPrice.Find(L"时: "), 0);
    // The line breaks on both sides are part of the pattern, so the whole line must match and a
    // value such as 10.505 would not pass for 10.50.
    EXPECT_NE(StrPrice.Find(L"\n收: 10.50\n"), -1) << U8(StrPrice);
    EXPECT_NE(StrPrice.Find(L"\n量: 300.00\n"), -1) << U8(StrPrice);

    CChartRegion* pSub = view.m_SubRegions[0].m_pSubRegionMain;
    CChartCurve* pIndex = pSub->CreateCurve(ECFIndexBase);
    CNodeSequence seq;
    seq.SetName(L"MA5");
    const CString StrIndex = view.GetNodeTipText(pIndex, &seq, node);
    EXPECT_NE(StrIndex.Find(L"\nMA5: 10.50\n"), -1) << U8(StrIndex);
    CChartCurve* pOther = pSub->CreateCurve(0);
    EXPECT_TRUE(view.GetNodeTipText(pOther, &seq, node).IsEmpty());
    // The curves were created in a region of the view and are taken out again, so the region is
    // left as it was found.
    pSub->RemoveCurve(pIndex);
    pSub->RemoveCurve(pOther);
}

// OnCrossData fills the window: the fourth argument is the value under the cross and the last one
// shows or hides the window.
TEST_F(TickView, TheFloatingWindowShowsTheDealAgainstTheBase)
{
    Load(1);
    CGridCtrlSys* pGrid = view.GetFloatGrid();
    ASSERT_NE(pGrid, nullptr);
    CNodeData node;
    node.m_iID = At(kToday, 1005).GetTime();
    const float fBase = view.GetBasePrice();
    // A price 1 percent above the base makes the change easy to check: a base of 10 gives 10.10,
    // and (10.10 - 10) / 10 is 1.00 percent in row 4.
    node.m_fOpen = node.m_fHigh = node.m_fLow = node.m_fClose = fBase * 1.01f;
    node.m_fAvg = fBase;
    node.m_fVolume = 500;
    view.OnCrossData(view.m_pRegionMain, 0, node, 0, true, true);
    ASSERT_EQ(pGrid->GetRowCount(), 7);
    EXPECT_EQ(pGrid->GetItemText(0, 0), L"时间");
    EXPECT_EQ(pGrid->GetItemText(6, 0), L" 成交额");
    EXPECT_NE(pGrid->GetItemText(4, 1).Find(L"1.00"), -1) << U8(pGrid->GetItemText(4, 1));
    EXPECT_EQ(view.GetCrossTick().m_TimeCurrent.GetTime().GetTime(), node.m_iID);
    const CString StrPrice = pGrid->GetItemText(1, 1);
    // The text of row 1 is saved first, so this call can prove that a value of 0 does not
    // overwrite it, and the call with 1234 that a real value does.
    view.OnCrossData(view.m_SubRegions[0].m_pSubRegionMain, 0, node, 0, true, true);
    EXPECT_EQ(pGrid->GetItemText(1, 1), StrPrice) << "a value of 0 leaves the row";
    view.OnCrossData(view.m_SubRegions[0].m_pSubRegionMain, 0, node, 1234, true, true);
    EXPECT_NE(pGrid->GetItemText(1, 1), StrPrice);
    view.OnCrossData(view.m_pRegionMain, 0, node, 0, true, false);
    EXPECT_FALSE(pGrid->IsWindowVisible());
}

// The window shows every caption and value whole, in its cell and inside the window, and only
// the change in percent carries a "%": prices carry no unit, volume and amount their 万 or 亿.
TEST_F(TickView, TheFloatingWindowShowsEveryTextWholeWithTheUnitOfItsRow)
{
    Load(1);
    CGridCtrlSys* pGrid = view.GetFloatGrid();
    ASSERT_NE(pGrid, nullptr);
    CNodeData node;
    node.m_iID = At(kToday, 1005).GetTime();
    const float fBase = view.GetBasePrice();
    ASSERT_GT(fBase, 0);
    node.m_fOpen = node.m_fHigh = node.m_fLow = node.m_fClose = fBase * 0.98f;
    node.m_fAvg = fBase * 1.005f;
    // 2,170,000 is 217 times 10,000, large enough for the volume to be written with a unit; rows 5
    // and 6 are checked for it below.
    node.m_fVolume = 2170000;
    view.OnCrossData(view.m_pRegionMain, 0, node, 0, true, true);
    pt::Pump();
    ASSERT_EQ(pGrid->GetRowCount(), 7);
    ASSERT_EQ(pGrid->GetColumnCount(), 2);
    CRect rcWnd;
    pGrid->GetClientRect(&rcWnd);
    EXPECT_GE(rcWnd.Width(), pGrid->GetColumnWidth(0) + pGrid->GetColumnWidth(1)) << "both columns in the window";
    // The cells are measured with a device context of the grid, since the extent of a text depends
    // on the device it is drawn on.
    CClientDC dc(pGrid);
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 2; ++c) {
            CGridCellBase* pCell = pGrid->GetCell(r, c);
            ASSERT_NE(pCell, nullptr);
            EXPECT_LE(pCell->GetCellExtent(&dc).cx, pGrid->GetColumnWidth(c))
                << "row " << r << " column " << c << ": " << U8(pGrid->GetItemText(r, c));
        }
        const CString Str = pGrid->GetItemText(r, 1);
        // Two conditions in one comparison: row 4 must have the percent sign, and the other six
        // rows must not.
        EXPECT_EQ(Str.Find(L'%') >= 0, r == 4) << "row " << r << ": " << U8(Str);
        if (r >= 5) {
            EXPECT_NE(Str.Find(L"万"), -1) << "row " << r << ": " << U8(Str);
        }
    }
}

// The window lies on the chart in the skin's colours: its cells take the view's background in
// either skin, as the K-line's window does.
TEST_F(TickView, TheFloatingWindowTakesTheSkinsBackground)
{
    // The skin is one setting for the whole process, so it is remembered here and put back after
    // both rounds.
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        // A view made under the skin, as the program makes them.
        CWnd frame;
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"F", WS_POPUP | WS_VISIBLE, 0, 0, 900, 600, nullptr,
                                   nullptr));
        ticktest::CTestTickView v;
        ASSERT_TRUE(v.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), &frame, 1));
        v.SetCenterManager(center);
        pt::Pump();
        v.OnVDataMerchChanged(merch->GetMarketId(), merch->GetCode(), merch);
        CNodeData node;
        node.m_iID = At(kToday, 1005).GetTime();
        node.m_fOpen = node.m_fHigh = node.m_fLow = node.m_fClose = node.m_fAvg = 10.0f;
        node.m_fVolume = 500;
        v.OnCrossData(v.m_pRegionMain, 0, node, 0, true, true);
        pt::Pump();
        CGridCtrlSys* pGrid = v.GetFloatGrid();
        ASSERT_TRUE(pGrid && pGrid->IsWindowVisible());
        const pt::Capture shot = pt::CaptureWindow(pGrid->m_hWnd);
        // Counts how often each colour occurs. Text and lines cover far fewer pixels than the cell
        // backgrounds, so the most frequent colour is the background, with no need to know where
        // the text lies.
        std::map<COLORREF, int> counts;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x)
                ++counts[shot.at(x, y)];
        const auto most = std::max_element(counts.begin(), counts.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        ASSERT_NE(most, counts.end());
        EXPECT_EQ(most->first, v.GetIoViewColor(ESCBackground)) << (skin ? "white" : "black") << " skin";
        // The window goes first, then the link to the data centre, then the frame, so the view is
        // detached before the next round builds another one under the other skin.
        v.DestroyWindow();
        v.SetCenterManager(nullptr);
        frame.DestroyWindow();
        pt::Pump();
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

TEST_F(TickView, Menu540)
{
    // The view kinds of the program fill "插入内容".
    T_IoViewObject* pSaved = CFaceScheme::GetIoViewObjects();
    // The table of view kinds is shared by the whole process; both its pointer and its count are
    // kept so that the last line of the test can restore them together.
    const int iSaved = CFaceScheme::GetIoViewObjectCount();
    CFaceScheme::SetIoViewObjects(CIoViewManager::GetIoViewObjectCount(), CIoViewManager::GetIoViewObjects());
    Load(1);
    view.OnRegionMenu(view.m_pRegionMain, view.GetPriceCurve(), nullptr, nullptr, 100, 100);
    ASSERT_FALSE(view.aMenu.empty());
    EXPECT_EQ(view.aMenu.front().nId, 34015u);
    EXPECT_EQ(view.aMenu.back().nId, 32780u);
    // Indexes the recorded items by command for the path checks. If a command occurs more than
    // once, the later item replaces the earlier.
    std::map<UINT, ticktest::T_MenuItem> byId;
    for (const auto& m : view.aMenu)
        byId[m.nId] = m;
    struct T_Case {
        UINT nId;
        const wchar_t* pszPath;
    } aCases[] = {
        {34013, L"关闭内容"},
        {34009, L"分割窗口/添加下视图"},
        {46054, L"内容切换\tF5"},
        {46070, L"取消缩放\tSpace"},
        {46060, L"多日闪电图/当日闪电图\tAlt+1"},
        {46062, L"多日闪电图/最近3日\tAlt+3"},
        {46069, L"多日闪电图/最近10日\tAlt+0"},
        {46013, L"标记当前商品/标记文字\tCtrl+Q"},
        {32881, L"栏目设置"},
    };
    for (const T_Case& c : aCases) {
        ASSERT_TRUE(byId.count(c.nId)) << c.nId;
        EXPECT_EQ(U8(byId[c.nId].StrPath), U8(c.pszPath)) << c.nId;
    }
    std::vector<UINT> aChecked;
    for (const auto& m : view.aMenu)
        if (m.bChecked)
            aChecked.push_back(m.nId);
    // The day commands run in step with the days: 46060 stands for one day, 46062 for three and
    // 46069 for ten. Comparing the whole list also proves that nothing else is ticked.
    EXPECT_EQ(aChecked, std::vector<UINT>{46060u});
    bool bInserted = false;
    for (const auto& m : view.aMenu)
        bInserted |= m.StrPath.Find(L"插入内容/") == 0;
    EXPECT_TRUE(bInserted) << "the view kinds are filled in";

    view.SetRecentDays(3, false);
    view.OnRegionMenu(view.m_pRegionMain, view.GetPriceCurve(), nullptr, nullptr, 100, 100);
    aChecked.clear();
    for (const auto& m : view.aMenu)
        if (m.bChecked)
            aChecked.push_back(m.nId);
    EXPECT_EQ(aChecked, std::vector<UINT>{46062u});
    // A region without a menu records nothing, so the list must be emptied first or the items of
    // the previous menu would still be there.
    view.aMenu.clear();
    view.OnRegionMenu(view.m_pRegionXAxis, nullptr, nullptr, nullptr, 100, 100);
    EXPECT_TRUE(view.aMenu.empty()) << "only the main region and the sub regions have a menu";
    CFaceScheme::SetIoViewObjects(iSaved, pSaved);
}

// The buttons act on the selected sub region, which is why OnRegionMenu is called before them.
// Previous (-7) and next (-8) stop at the ends of the allowed list and do not wrap round.
TEST_F(TickView, TitleBarButtonsStepTheSubRegionIndicatorsWithinTheAllowedList)
{
    Load(1);
    CStringArray aAllowed;
    view.BuildAllowedIndexNames(aAllowed);
    ASSERT_GE(aAllowed.GetSize(), 2);
    CChartRegion* pSub = view.m_SubRegions[0].m_pSubRegionMain;
    view.OnRegionMenu(pSub, nullptr, nullptr, nullptr, 10, 10);  // selects the region
    // Reads the first indicator of the region afresh at each call; a region without one gives an
    // empty text, which then fails the comparison instead of reading past the array.
    auto shown = [&] {
        CStringArray a;
        view.GetRegionIndexNames(pSub, a);
        return a.GetSize() ? a[0] : CString();
    };
    view.ReplaceSubRegionIndex(0);
    ASSERT_EQ(shown(), aAllowed[0]);
    view.DoTitleBarCommand(-7);
    EXPECT_EQ(shown(), aAllowed[0]) << "no indicator before the first";
    view.DoTitleBarCommand(-8);
    EXPECT_EQ(shown(), aAllowed[1]);
    view.DoTitleBarCommand(-7);
    EXPECT_EQ(shown(), aAllowed[0]);
    view.ReplaceSubRegionIndex(int(aAllowed.GetSize()) - 1);
    view.DoTitleBarCommand(-8);
    EXPECT_EQ(shown(), aAllowed[aAllowed.GetSize() - 1]) << "no indicator after the last";

    // A new sub region takes MACD when it is allowed; -6 deletes the selected region.
    view.DoTitleBarCommand(-5);
    ASSERT_EQ(view.GetSubRegionCount(), 2);
    CStringArray aNew;
    view.GetRegionIndexNames(view.m_SubRegions[1].m_pSubRegionMain, aNew);
    ASSERT_EQ(aNew.GetSize(), 1);
    if (CIoViewChart::IsStringInArray(L"MACD", aAllowed)) {
        EXPECT_EQ(aNew[0], L"MACD");
    }
    // The new region has to be selected first, because -6 removes the selected region; the count
    // falling back to 1 confirms the removal.
    view.OnRegionMenu(view.m_SubRegions[1].m_pSubRegionMain, nullptr, nullptr, nullptr, 10, 10);
    view.DoTitleBarCommand(-6);
    EXPECT_EQ(view.GetSubRegionCount(), 1);
}

TEST_F(TickView, CommandsAndTheVolumeColourMessage)
{
    Load(1);
    view.DoTickCommand(46061);
    EXPECT_EQ(view.GetRecentDays(), 2);
    view.DoTickCommand(46060);
    EXPECT_EQ(view.GetRecentDays(), 1);
    view.DoTickCommand(46059);
    ASSERT_EQ(view.aTrendPages.size(), 1u);
    EXPECT_EQ(view.aTrendPages[0], merch);
    ASSERT_TRUE(view.ZoomIn());
    const int iRepaints = view.iRepaints;
    view.DoTickCommand(46070);
    EXPECT_FALSE(view.HasSelectedRange());
    EXPECT_GT(view.iRepaints, iRepaints);

    // This option is static and shared by all charts, so the old value is kept here and restored
    // at the end.
    const BOOL bOld = CIoViewChart::IsShowVolBuySellColor();
    pt::Pump();
    const int iDraws = view.iDraws;
    view.DoTickCommand(46076);
    EXPECT_EQ(CIoViewChart::IsShowVolBuySellColor(), !bOld);
    // The redraw waits on a timer. Making it due lets the pump deliver it at once, so the test
    // does not have to sleep through the delay.
    pt::MakeTimersDue(view.m_hWnd);
    pt::Pump();
    EXPECT_GT(view.iDraws, iDraws) << "the option message redraws the chart";
    const int iDraws2 = view.iDraws;
    // Sends the message without changing the option, which shows that the message alone is enough
    // to bring a redraw.
    view.SendMessage(CIoViewTick::kMsgVolColorChanged);
    pt::MakeTimersDue(view.m_hWnd);
    pt::Pump();
    EXPECT_GT(view.iDraws, iDraws2);
    CIoViewChart::SetShowVolBuySellColor(bOld);
}

// Pushes arriving faster than the redraw delay join the pending redraw instead of putting it off.
TEST_F(TickView, ARequestWhileARedrawWaitsDoesNotPutItOff)
{
    Load(1);
    pt::Pump();
    const int iDraws = view.iDraws;
    view.ReDrawAysnc();
    // The first request's timer is already due when the next two requests arrive. If they started
    // it anew, the pump would find nothing to deliver and the count would stay the same; exactly
    // one more draw means they joined it.
    pt::MakeTimersDue(view.m_hWnd);
    view.ReDrawNewestAsync();
    view.ReDrawAysnc();
    pt::Pump();
    EXPECT_EQ(view.iDraws, iDraws + 1);
}

TEST_F(TickView, PicturesOfOneAndThreeDaysInBothSkins)
{
    const int oldSkin = CSkinManager::GetSkinType();
    COLORREF aBack[2] = {0, 0};
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        for (int days : {1, 3}) {
            // A view made under the skin, as the program makes them.
            CWnd frame;
            ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"F", WS_POPUP | WS_VISIBLE, 0, 0, 900, 600, nullptr,
                                       nullptr));
            ticktest::CTestTickView v;
            ASSERT_TRUE(v.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), &frame, 1));
            v.SetCenterManager(center);
            pt::Pump();
            v.OnVDataMerchChanged(merch->GetMarketId(), merch->GetCode(), merch);
            v.SetRecentDays(days, false);
            v.RequestViewData();
            // The days arrive asynchronously, so the picture waits until the requested number is
            // there; drawing earlier would show an unfinished chart.
            ASSERT_TRUE(Settle([&] { return v.GetTradingDays().GetSize() == days; }));
            Settle();
            v.RefreshRegion();
            pt::Pump();
            v.Draw();
            const std::string name = "tick_" + std::to_string(days) + "day_" + (skin ? "white" : "black") + ".png";
            EXPECT_TRUE(pt::RenderToPng(frame.m_hWnd, pt::OutputPath(name)));
            const pt::Capture shot = pt::CaptureWindow(frame.m_hWnd);
            // Overwritten by the second round of each skin, so the comparison at the end uses the
            // three-day pictures.
            aBack[skin] = shot.at(450, 200);
            // The price line and the average cross the chart: more than the background and grid.
            std::set<COLORREF> colours;
            // One pixel column through the price chart is enough, since curves that run across the
            // chart have to cross it somewhere.
            for (int y = 40; y < 470; ++y)
                colours.insert(shot.at(300, y));
            EXPECT_GT(colours.size(), 2u) << name;
            v.DestroyWindow();
            v.SetCenterManager(nullptr);
            frame.DestroyWindow();
            pt::Pump();
        }
    }
    EXPECT_NE(aBack[0], aBack[1]) << "each skin its own background";
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

}  // namespace

// "导出数据" of the tick chart writes its series: code and name, "时间 价格 成交量", a line a node.
TEST_F(TickView, TheExportWritesTheTickSeries)
{
    Load(1);
    ASSERT_TRUE(view.CanExportChartData());
    CNodeSequence* pNodes = view.GetExportChartNodes();
    ASSERT_NE(pNodes, nullptr);
    ASSERT_GT(pNodes->GetSize(), 3);
    const std::filesystem::path dir = exporttest::TestFolder("tick-export");
    // The answer for the save dialog and the recorder for message boxes must both stand before the
    // command runs, because it goes through both before it returns.
    exporttest::SaveAnswer save;
    save.path = exporttest::WidePath(dir / "t.csv");
    wsptest::BoxRecorder boxes;
    view.DoTickCommand(32781);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, L"导出数据成功.");
    const std::string text = exporttest::CsvAsUtf8(exporttest::ReadBytes(dir / "t.csv"));
    const std::string head = "\xEF\xBB\xBF\"代码" + wsptest::U8(merch->GetCode().GetString()) + "\"\t\"";
    // Searching backwards from position 0 can only match at the very start, so this checks the
    // prefix: the UTF-8 byte order mark followed by the quoted code.
    EXPECT_EQ(text.rfind(head, 0), 0u) << text.substr(0, 60);
    EXPECT_NE(text.find("\r\n时间\t价格\t成交量\r\n"), std::string::npos);
    // Two lines come before the data, the one with code and name and the one with the column
    // captions; each node adds one, so 100 nodes give 102 line ends.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + pNodes->GetSize());
}
