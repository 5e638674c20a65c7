// The region context menus of the K-line view: the model each region shows (items, checks,
// removals) and the commands the menu carries out itself.
#include "kline_tips_test_view.h"

#include "centerhub/UserBlockManager.h"
#include "dialog/blocks/dlg_support.h"
#include "export/export_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

using klinetest::KLineViewTest;

namespace {

// Each test opens a menu with OnRegionMenu on a view of twenty bars and one sub region, then reads
// the recorded result: the items, how many menus were shown and with which flags. Settings such as
// the split lock, the axis type or the bar cycle are made before the opening, because the model is
// built then. Opening also makes the view remember the region, the bar and the series that were
// clicked, and OnMenu later acts on that memory, so a command test must call OpenOn before OnMenu.
// The axis menus differ: their answer comes from nMenuAnswer and is carried out within the same
// call.
class KLineMenu : public KLineViewTest {
protected:
    void SetUp() override
    {
        KLineViewTest::SetUp();
        pData = view.ShowBars(pMerch, RoundBars(20));
        view.m_iShowNodeNum = 20;  // the bars fill the region: no blank space at the right
        // A fatal failure in SetUp keeps the test body from running, so Sub() can index the first
        // sub region without a check.
        ASSERT_TRUE(view.AddSubRegion(0, 0, 0, 0));
        view.RedrawWindow();
        platform::test::Pump();
    }
    CPoint Inside(CChartRegion* pRegion) const { return pRegion->GetRectView().CenterPoint(); }
    // Clicks the centre of the region. The menu count is not reset between calls, so a test that
    // opens several menus compares a running total.
    void OpenOn(CChartRegion* pRegion, CChartCurve* pCurve = nullptr)
    {
        const CPoint pt = Inside(pRegion);
        view.OnRegionMenu(pRegion, pCurve, nullptr, nullptr, pt.x, pt.y);
    }
    CChartRegion* Sub() const { return view.m_SubRegions[0].m_pSubRegionMain; }
    T_MerchNodeUserData* pData = nullptr;
};

// What the K-line menu shows on the main region and a sub region.
struct RegionCase {
    const char* pszName;
    bool bMain;
    bool bLocked;
    bool bAxisPopup;   // "主图坐标" and "主图类型" shown
};

class KLineMenuRegions : public KLineMenu, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(KLineMenuRegions, PopupsChecksAndRemovals)
{
    const RegionCase& c = GetParam();
    // The lock and the axis type must be in place before OpenOn; type 1 is the one that puts the
    // check on 46056 rather than 46055.
    view.bSplitLocked = c.bLocked;
    view.SetAxisYType(1);
    OpenOn(c.bMain ? view.m_pRegionMain : Sub());
    ASSERT_EQ(view.iMenus, 1);
    EXPECT_EQ(view.nMenuFlags, UINT(TPM_VERTICAL));
    // Of the four cases only the locked sub region lacks these two pop-ups; the unlocked one has
    // them, with 46056 left unchecked.
    EXPECT_EQ(view.FindText(L"主图坐标") != nullptr, c.bAxisPopup);
    EXPECT_EQ(view.FindText(L"主图类型") != nullptr, c.bAxisPopup);
    if (c.bAxisPopup && c.bMain) {
        EXPECT_TRUE(view.FindItem(46056)->bChecked) << "percentage axis";
        EXPECT_FALSE(view.FindItem(46055)->bChecked);
        // The item id is the first style's id plus the current style, so style 0 would be 32807
        // and style 2 would be 32809. The style is read from the view class rather than assumed.
        EXPECT_TRUE(view.FindItem(32807 + CIoViewKLine::GetKLineDrawStyle())->bChecked);
    }
    if (c.bAxisPopup && !c.bMain) {
        EXPECT_FALSE(view.FindItem(46056)->bChecked) << "nothing checked off the main region";
    }
    EXPECT_TRUE(view.FindItem(32791)->bChecked) << "the day cycle";
    EXPECT_FALSE(view.FindItem(32790)->bChecked);
    EXPECT_NE(view.FindItem(46053), nullptr) << "history recall on day bars";
    EXPECT_EQ(view.FindItem(34012) != nullptr, !c.bLocked) << "layout items go with a locked split";
    EXPECT_NE(view.FindText(L"复权处理"), nullptr) << "a stock";
    EXPECT_EQ(view.FindItem(35147), nullptr);
    // The assertion stops the test here when the item is missing, since the next lines dereference
    // the result.
    ASSERT_NE(view.FindItem(32781), nullptr);
    EXPECT_EQ(view.FindItem(32781)->StrText, L"导出[测试股份]到Excel");
    EXPECT_FALSE(view.FindItem(32781)->bGrayed) << "the series can be exported";
    // The indicator pop-ups that got nothing are named for removal; the common indicators
    // are filled from the formula library.
    std::vector<std::wstring> aRemove;
    for (INT_PTR i = 0; i < view.m_aMenuRemoveNames.GetSize(); ++i)
        aRemove.push_back(view.m_aMenuRemoveNames[i].GetString());
    // Both sides are truth values, so the check holds with and without formulas in the library:
    // the pop-up is named for removal exactly when there are no index names.
    EXPECT_EQ(std::find(aRemove.begin(), aRemove.end(), L"常用指标") != aRemove.end(), view.GetMenuIndexNames().GetSize() == 0);
    // This list follows the region alone. For the unlocked sub region the name is listed although
    // the text was found in the menu above.
    EXPECT_EQ(std::find(aRemove.begin(), aRemove.end(), L"主图坐标") != aRemove.end(), !c.bMain);
    EXPECT_EQ(view.m_pMenuRegion, c.bMain ? view.m_pRegionMain : Sub());
}

INSTANTIATE_TEST_SUITE_P(Cases, KLineMenuRegions,
                         ::testing::Values(RegionCase{"Main", true, false, true},
                                           RegionCase{"MainLocked", true, true, true},
                                           RegionCase{"Sub", false, false, true},
                                           RegionCase{"SubLocked", false, true, false}),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(KLineMenu, TheLeftAxisMenuSetsTheAxisType)
{
    // Starting at type 1 lets one opening show both halves: the check on the second item and the
    // change to type 2 by the answer 102.
    view.SetAxisYType(1);
    view.nMenuAnswer = 102;
    OpenOn(view.m_pRegionLeftY);
    ASSERT_EQ(view.iMenus, 1);
    EXPECT_TRUE(view.nMenuFlags & TPM_RETURNCMD);
    // The size is asserted first because the items are then taken by position.
    ASSERT_EQ(view.aMenu.size(), 3u) << "the leading separator is gone";
    EXPECT_EQ(view.aMenu[0].StrText, L"普通坐标");
    EXPECT_FALSE(view.aMenu[0].bChecked);
    EXPECT_TRUE(view.aMenu[1].bChecked);
    EXPECT_EQ(view.aMenu[2].nId, 102u);
    EXPECT_EQ(view.GetAxisYType(), 2) << "对数坐标 chosen";
    // With TPM_RETURNCMD a menu that is closed without a choice returns 0.
    view.nMenuAnswer = 0;
    OpenOn(view.m_pRegionLeftY);
    EXPECT_EQ(view.GetAxisYType(), 2) << "dismissed: nothing changes";
}

TEST_F(KLineMenu, TheRightAxisMenuOnlyWithoutOverlays)
{
    OpenOn(view.m_pRegionRightY);
    ASSERT_EQ(view.iMenus, 1);
    ASSERT_NE(view.FindItem(63085), nullptr);
    EXPECT_TRUE(view.FindItem(63085)->bChecked) << "no user bound";
    EXPECT_FALSE(view.FindItem(63092)->bChecked);
    EXPECT_EQ(view.aMenu.size(), 11u) << "eight items and three separators";
    view.m_KLineBParam.m_bUseMaxTop = 1;
    OpenOn(view.m_pRegionRightY);
    EXPECT_FALSE(view.FindItem(63085)->bChecked);
    CMerch* pOther = center.Add(1, 1000, L"000001", L"平安银行");
    ASSERT_EQ(view.AddCmpMerch(pOther, 0, 0), 1);
    OpenOn(view.m_pRegionRightY);
    // Three openings but a total of two: the last one was refused because of the overlay.
    EXPECT_EQ(view.iMenus, 2) << "no menu while an overlay is shown";
}

TEST_F(KLineMenu, FiveMinuteBarsHaveNoHistoryRecall)
{
    // The cycle is changed on the node data alone, after the bars were shown; the check moves to
    // 32792 and the recall item disappears.
    pData->m_eTimeIntervalFull = ENTIMinute5;
    OpenOn(view.m_pRegionMain);
    EXPECT_EQ(view.FindItem(46053), nullptr);
    EXPECT_TRUE(view.FindItem(32792)->bChecked);
}

TEST_F(KLineMenu, AMerchandiseOfTheOptionBlockOffersItsRemoval)
{
    view.bInUserOptions = true;
    OpenOn(view.m_pRegionMain);
    EXPECT_EQ(view.FindItem(35146), nullptr);
    ASSERT_NE(view.FindItem(35147), nullptr);
    EXPECT_EQ(view.FindItem(35147)->StrText, L"删除自选股");
}

// The store decides: only a merchandise of the watch list (自选股) is offered its removal; one that
// another block holds, or none, is offered the addition.
TEST_F(KLineMenu, OnlyTheWatchListsMerchandiseIsOfferedItsRemoval)
{
    CUserBlockManager& store = *CUserBlockManager::Instance();
    const CString StrWatch = CUserBlockManager::GetDefaultUserOptionsBlockName();
    // The store is one instance for the whole process, so blocks left by another test would change
    // the answers; it is emptied again at the end.
    store.DelAllUserBlock();
    for (const CString& name : {StrWatch, CString(L"甲")}) {
        T_Block b;
        b.m_StrName = name;
        ASSERT_TRUE(store.ResetUserBolckHeader(b, FALSE, FALSE));
    }
    // In the test before, bInUserOptions gives the answer; here the blocks filled below are to
    // decide.
    view.bRealUserOptions = true;
    const struct {
        const wchar_t* block;
        bool removal;
    } cases[] = {{nullptr, false}, {L"甲", false}, {StrWatch, true}};
    // The cases build on each other: nothing is taken out between them, so in the third the
    // merchandise is in both blocks and the watch list still wins. Putting the watch list first
    // would spoil the case of the other block.
    for (const auto& c : cases) {
        if (c.block)
            ASSERT_TRUE(store.AddMerchToUserBlock(pMerch, c.block, 1, false, false));
        OpenOn(view.m_pRegionMain);
        const char* where = c.block ? "in a block" : "in none";
        EXPECT_EQ(view.FindItem(35146) != nullptr, !c.removal) << where << " " << c.removal;
        EXPECT_EQ(view.FindItem(35147) != nullptr, c.removal) << where << " " << c.removal;
    }
    store.DelAllUserBlock();
}

TEST_F(KLineMenu, AnIndexHasNoRightsAdjustmentWhenLocked)
{
    CMerch* pIndex = center.Add(0, 5, L"000001", L"上证指数", ERTExp);
    view.ShowBars(pIndex, RoundBars(20));
    view.bSplitLocked = true;
    OpenOn(view.m_pRegionMain);
    EXPECT_EQ(view.FindText(L"复权处理"), nullptr);
    EXPECT_EQ(view.FindItem(32781)->StrText, L"导出[上证指数]到Excel");
}

TEST_F(KLineMenu, TheExportItemNamesTheClickedOverlay)
{
    CMerch* pOther = center.Add(1, 1000, L"000001", L"平安银行");
    ASSERT_EQ(view.AddCmpMerch(pOther, 0, 0), 1);
    // The main merchandise holds index 0, so the first overlay is at 1. Passing its curve as the
    // clicked one is what turns the export to the overlay.
    CChartCurve* pOverlay = view.m_MerchParamArray[1]->m_pKLinesShow->GetAttatchedCurve(0);
    OpenOn(view.m_pRegionMain, pOverlay);
    EXPECT_EQ(view.FindItem(32781)->StrText, L"导出[平安银行]到Excel");
    EXPECT_EQ(view.m_pExportNodes, view.m_MerchParamArray[1]->m_pKLinesShow);
    EXPECT_EQ(view.m_pExportMerch, pOther);
}

// "导出数据" writes the series the menu named: a clicked overlay still without bars has
// nothing to export; the main series' code, name and cycle head the file, then its bars.
TEST_F(KLineMenu, TheExportWritesTheNamedSeries)
{
    CMerch* pOther = center.Add(1, 1000, L"000001", L"平安银行");
    ASSERT_EQ(view.AddCmpMerch(pOther, 0, 0), 1);
    OpenOn(view.m_pRegionMain, view.m_MerchParamArray[1]->m_pKLinesShow->GetAttatchedCurve(0));
    ASSERT_NE(view.FindItem(32781), nullptr);
    // An overlay without bars is not greyed: the command can be chosen and reports the lack of
    // data itself.
    EXPECT_FALSE(view.FindItem(32781)->bGrayed);
    const std::filesystem::path dir = exporttest::TestFolder("kline-export");
    {
        // The inner block ends these two recorders before the second pair starts, so each count of
        // one belongs to a single export.
        exporttest::SaveAnswer save;
        save.path = exporttest::WidePath(dir / "none.csv");
        wsptest::BoxRecorder boxes;
        view.OnMenu(32781);
        // The file name is asked for before the empty series is noticed, hence one proposal, then
        // the message, and no file.
        ASSERT_EQ(save.proposed.size(), 1u);
        EXPECT_EQ(save.proposed[0].rfind(L"平安银行(000001)", 0), 0u);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, L"没有可导出的数据.");
        EXPECT_FALSE(std::filesystem::exists(dir / "none.csv"));
    }
    // Opening again without a curve names the main series; otherwise OnMenu would still export the
    // overlay.
    OpenOn(view.m_pRegionMain);
    exporttest::SaveAnswer save;
    save.path = exporttest::WidePath(dir / "k.csv");
    wsptest::BoxRecorder boxes;
    view.OnMenu(32781);
    ASSERT_EQ(save.proposed.size(), 1u);
    EXPECT_EQ(save.proposed[0].rfind(L"测试股份(600000)", 0), 0u);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, L"导出数据成功.");
    const std::string text = exporttest::CsvAsUtf8(exporttest::ReadBytes(dir / "k.csv"));
    EXPECT_EQ(text.rfind("\xEF\xBB\xBF\"代码600000\"\t\"测试股份\"\t\"日线K线\"\r\n"
                         "时间\t开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\r\n",
                         0),
              0u)
        << text;
    // Two heading lines and one line for each bar: twenty bars give 22 line ends. The next check
    // keeps an empty series from passing with the headings alone.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + pData->m_pKLinesShow->GetSize());
    EXPECT_GT(pData->m_pKLinesShow->GetSize(), 0);
}

TEST_F(KLineMenu, OnTheMainRegionTheClickedBarIsTheOneUnderTheClick)
{
    const CPoint pt = Inside(view.m_pRegionMain);
    view.OnRegionMenu(view.m_pRegionMain, nullptr, nullptr, nullptr, pt.x, pt.y);
    const int i = view.m_pRegionMain->NodeIndexFromClientX(pt.x);
    CNodeData n;
    // The lookup succeeds only if the click lies over a bar, which is why SetUp makes the twenty
    // bars fill the region.
    ASSERT_TRUE(pData->m_pKLinesShow->GetAt(i, n));
    EXPECT_EQ(view.m_MenuNode.m_iID, n.m_iID);
}

TEST_F(KLineMenu, OtherRegionsAndUnsplitViewsShowNothing)
{
    OpenOn(view.m_pRegionXAxis);
    EXPECT_EQ(view.iMenus, 0);
    // A view without regions gets null for the region too, and must return without showing a menu.
    klinetest::CKLineTestView bare;
    bare.OnRegionMenu(nullptr, nullptr, nullptr, nullptr, 0, 0);
    EXPECT_EQ(bare.iMenus, 0);
}

}  // namespace
