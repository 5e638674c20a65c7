// The chart's pop-ups and the commands that reach other views: the cycle drop-down, the
// hidden-tab menu, the related-merchandise menu, the tabs' right-button menu, the cycle of a
// trend chart opening the K-line view, the drawing cursor, the wheel and linked charts.
#include "chart_test_view.h"

#include "app/MainFrm.h"
#include "dialog/alarm/DrawAlarmManager.h"
#include "ctrlpack/NewMenu.h"
#include "indicalc/FormulaLib.h"
#include "toolbar/DlgPullDown.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
using MenuTrackHook = std::function<UINT(HMENU menu, HWND owner)>;
// Declared by hand, so the signature has to match the definition. The hook stands in for the
// tracking of a menu, its return value is the chosen command, and a null hook removes it.
void SetMenuTrackHook(MenuTrackHook hook);
}  // namespace platform::ui

namespace pt = platform::test;
using charttest::CTestChartView;

namespace {

// One pop-up as the user would read it: "caption[id]", a checked item marked with '*',
// a sub-menu as "caption{its items}".
std::wstring MenuModel(CNewMenu* pMenu)
{
    // Calls itself for sub-menus. A separator has no text and id 0, so it reads as "[0]" between
    // two bars.
    std::wstring s;
    for (int i = 0; i < int(pMenu->GetMenuItemCount()); ++i) {
        if (!s.empty())
            s += L"|";
        // An item without data is written as "?" so that it still takes its place in the text.
        CNewMenuItemData* d = pMenu->FindMenuItem(UINT(i), MF_BYPOSITION);
        const std::wstring StrText = d ? d->GetString().GetString() : L"?";
        // A sub-menu has no command id of its own, so its items are written in place of one.
        if (CNewMenu* pSub = pMenu->GetSubMenu(i)) {
            s += StrText + L"{" + MenuModel(pSub) + L"}";
            continue;
        }
        const UINT nId = pMenu->GetMenuItemID(i);
        s += StrText + L"[" + std::to_wstring(nId) + L"]";
        // The state is looked up by command id, not position, so the marks are right as long as
        // ids do not repeat within the menu.
        if (pMenu->GetMenuState(nId, MF_BYCOMMAND) & MF_CHECKED)
            s += L"*";
    }
    return s;
}

// Records what the pop-ups and commands end in. Most overrides stop there; OnCommand also runs the
// chart's own handling.
class CCommandChart : public CTestChartView {
public:
    using CTestChartView::CTestChartView;
    void KLineCycleChange(UINT nCycle) override { aCycles.push_back(int(nCycle)); }
    // Takes the place of the modal menu, which would wait for a user. The menu is turned into text
    // at once, as it need not outlive the call, and nChoose is returned as the user's choice, with
    // 0 for none.
    UINT TrackChartMenuEx(CNewMenu* pPopup, CPoint ptScreen, UINT nFlags, CWnd* pOwner) override
    {
        aMenus.push_back(MenuModel(pPopup));
        ptMenu = ptScreen;
        nMenuFlags = nFlags;
        pMenuOwner = pOwner;
        return nChoose;
    }
    CWnd* pMenuOwner = nullptr;
    void ChangeChartMerch(CMerch* pMerch) override { aMerchs.push_back(pMerch); }
    void AddIndexToMainRegion(const CString& StrName) override { aMainAdded.push_back(StrName.GetString()); }
    CString GetClrKLineName() override { return StrClrKLine; }
    void DragMoveKLine(int iOffset) override { aDrags.push_back(iOffset); }
    void OnKeyUp() override { ++iZoomIn; }
    // Answers from the chart type, so kind 1 counts as a K-line chart and the other kinds do not.
    int IsKLineChart() override { return m_iChartType == 1; }
    void AddIndexGroup(CString StrGroup) override { aGroups.push_back(StrGroup.GetString()); }
    std::vector<std::wstring> aGroups;
    // The low word is the command id. It is noted before the base class acts, so a command sent
    // from within another one appears after it.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        aCommands.push_back(int(LOWORD(wParam)));
        return CTestChartView::OnCommand(wParam, lParam);
    }
    std::vector<int> aCommands;
    std::vector<int> aCycles, aDrags;
    std::vector<std::wstring> aMenus, aMainAdded;
    std::vector<CMerch*> aMerchs;
    CPoint ptMenu{-1, -1};
    UINT nMenuFlags = 0, nChoose = 0;
    CString StrClrKLine;
    int iZoomIn = 0;
};

// A main frame that is no window: it makes the views a chart asks for.
class CViewsFrame : public CMainFrame {
public:
    // The frame keeps ownership and returns a plain pointer, valid while the frame lives. Command
    // 33352 gives a chart of kind 1, any other command kind 0; the charts get no window here.
    CIoViewBase* CreateIoViewByType(int iViewCommand, int iFlag, CIoViewManager* pManager) override
    {
        aCreated.push_back(iViewCommand);
        (void)iFlag, (void)pManager;
        auto p = std::make_unique<CCommandChart>(iViewCommand == 33352 ? 1 : 0);
        views.push_back(std::move(p));
        return views.back().get();
    }
    bool ShowMerchChart(int iCommand, const CString& StrCode, int iMarketId, int iFlag) override
    {
        // Joined as command:code:market:flag, for example "33351:600001:0:1".
        aCharts.push_back(std::to_wstring(iCommand) + L":" + StrCode.GetString() + L":" + std::to_wstring(iMarketId) +
                          L":" + std::to_wstring(iFlag));
        return true;
    }
    bool OpenCfmByName(const CString& StrName) override
    {
        aPages.push_back(StrName.GetString());
        return true;
    }
    std::vector<int> aCreated;
    std::vector<std::wstring> aCharts, aPages;
    std::vector<std::unique_ptr<CCommandChart>> views;
};

class ChartCommands : public ::testing::Test {
protected:
    // Repeated calls put further charts into the same frame. The frame takes its size from the
    // first call; later sizes apply to the chart alone. The fixture owns the chart, and the
    // returned pointer stays valid when the vector grows.
    CCommandChart* Make(int iKind, int cx = 1000, int cy = 500)
    {
        // A frame: the cross-linked charts are those of one frame.
        if (!pFrame) {
            pFrame = new CFrameWnd;  // frees itself with its window
            EXPECT_TRUE(pFrame->Create(nullptr, L"P", WS_POPUP | WS_VISIBLE, CRect(0, 0, cx, cy)));
        }
        views.push_back(std::make_unique<CCommandChart>(iKind));
        CCommandChart* v = views.back().get();
        EXPECT_TRUE(v->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), pFrame, 1));
        v->SetCenterManager(&center);
        pt::Pump();
        return v;
    }
    void TearDown() override
    {
        // A chart whose window a test has already destroyed is skipped. The frame comes last: its
        // object is deleted along with its window, so pFrame must not be used after that.
        for (auto& v : views)
            if (v->m_hWnd)
                v->DestroyWindow();
        if (pFrame && pFrame->m_hWnd)
            pFrame->DestroyWindow();
    }
    static void Click(CWnd* v, CPoint pt)
    {
        v->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        v->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        pt::Pump();
    }
    static void SetTabs(CIoViewChart* v, const std::vector<const wchar_t*>& aNames)
    {
        v->m_aIndexToolBarNames.RemoveAll();
        for (const wchar_t* p : aNames)
            v->m_aIndexToolBarNames.Add(p);
        v->CreateIndexToolBarButtons();
    }

    // Declared before views, so it outlives the charts that were given its address.
    charttest::CMerchCenter center;
    CFrameWnd* pFrame = nullptr;
    std::vector<std::unique_ptr<CCommandChart>> views;
};

// Every chart menu goes through the chart's tracking: the export item, which has no action in
// this build, shows disabled wherever it stands.
TEST_F(ChartCommands, TheExportItemIsDisabledInEveryChartMenu)
{
    // Opens the real TrackChartMenu to the test. CCommandChart would not do, since it replaces the
    // tracking that is under test here.
    class CTrackingChart : public CTestChartView {
    public:
        using CTestChartView::CTestChartView;
        using CIoViewChart::TrackChartMenu;
    };
    Make(0);  // the frame
    CTrackingChart chart(0);
    ASSERT_TRUE(chart.Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 400, 300), pFrame, 2));
    std::vector<UINT> aStates;
    // Reads the states at the moment the menu would appear. A lookup by command also searches
    // sub-menus, so 32781 is found from the top menu although it stands in the inner one.
    // Returning 0 means nothing was chosen.
    platform::ui::SetMenuTrackHook([&](HMENU hMenu, HWND) -> UINT {
        aStates.push_back(::GetMenuState(hMenu, 32781, MF_BYCOMMAND));
        aStates.push_back(::GetMenuState(hMenu, 32783, MF_BYCOMMAND));
        return 0;
    });
    CNewMenu menu, sub;
    menu.CreatePopupMenu();
    sub.CreatePopupMenu();
    sub.AppendMenu(MF_STRING, 32781, L"导出数据");
    menu.AppendMenu(MF_STRING, 32783, L"删除副图");
    menu.AppendMenu(MF_POPUP, UINT_PTR(sub.GetSafeHmenu()), L"更多");
    chart.TrackChartMenu(&menu, CPoint(10, 10));
    // The hook refers to aStates, a local, so it is removed before the test ends.
    platform::ui::SetMenuTrackHook(nullptr);
    // Two states are stored per tracking, so two means that the menu was tracked exactly once.
    ASSERT_EQ(aStates.size(), 2u);
    EXPECT_TRUE(aStates[0] & MF_GRAYED) << "export, in a sub menu";
    EXPECT_FALSE(aStates[1] & MF_GRAYED) << "the other items stay";
    // This chart is a local and not in views, so TearDown would not destroy its window.
    chart.DestroyWindow();
}

// ---- the cycle drop-down --------------------------------------------------------------------------------

TEST_F(ChartCommands, MoreOpensThreeCyclesBelowItselfAndClosesWhenPressedAgain)
{
    CCommandChart* v = Make(1);
    // Set before the list opens, because the check mark on 32800 is read from it.
    v->m_iKLineInterval = 10;  // quarter
    const CRect rcMore = v->m_mapCycleBtns.at(32804).GetRect();
    Click(v, rcMore.CenterPoint());
    ASSERT_TRUE(v->m_pCycleDropDown);
    CDlgPullDown& Drop = *v->m_pCycleDropDown;
    ASSERT_TRUE(Drop.IsWindowVisible());
    std::vector<std::wstring> aItems;
    // Written as "id:caption", with a star for the checked one.
    for (const CNCButton& Btn : v->m_aPopupBtns)
        aItems.push_back(std::to_wstring(Btn.GetControlId()) + L":" + Btn.GetCaption(1).GetString() +
                         (Btn.GetCheck() ? L"*" : L""));
    EXPECT_EQ(aItems, (std::vector<std::wstring>{L"32799:月线", L"32800:季线*", L"32801:年线"}));
    EXPECT_EQ(Drop.GetButtons().size(), 3u);
    // Its top-left corner one pixel below the button's bottom-left corner, one item wide.
    CRect rcScreen = rcMore;
    v->ClientToScreen(&rcScreen);
    CRect rcDrop;
    Drop.GetWindowRect(&rcDrop);
    EXPECT_EQ(rcDrop.TopLeft(), CPoint(rcScreen.left, rcScreen.bottom + 1));
    // The window is exactly as large as its buttons: one button wide and as high as the bottom of
    // the third, with no room for a border.
    EXPECT_EQ(rcDrop.Width(), v->m_aPopupBtns[0].GetRect().Width());
    EXPECT_EQ(rcDrop.Height(), v->m_aPopupBtns[2].GetRect().bottom);
    EXPECT_TRUE(v->aCycles.empty()) << "opening is no cycle change";

    // An item's command is the cycle change; "更多 ▼" again closes the list.
    v->SendMessage(WM_COMMAND, 32801, 0);
    // The command goes to the chart, not to the list, and ends in the same KLineCycleChange as a
    // cycle button.
    EXPECT_EQ(v->aCycles, (std::vector<int>{32801}));
    v->SendMessage(WM_COMMAND, 32804, 0);
    EXPECT_FALSE(Drop.IsWindowVisible());
}

// ---- the index tabs ---------------------------------------------------------------------------------------

TEST_F(ChartCommands, TheHiddenTabMenuListsExactlyTheHiddenTabsWithTheShownOnesChecked)
{
    // At 500 wide the tabs have to end by 440, so the 17 names below overflow.
    CCommandChart* v = Make(1, 500);
    CMerch* pMerch = center.Add(0, 0, L"600001", L"测试股份");
    v->ShowBars(pMerch, charttest::MakeBars(30));
    // MA comes last, with id 46, so that the one checked indicator is among the hidden tabs.
    SetTabs(v, {L"MACD", L"KDJ", L"RSI", L"BOLL", L"WR", L"DMI", L"OBV", L"CCI", L"ROC", L"BIAS", L"TRIX", L"PSY",
                L"VR", L"ARBR", L"CR", L"EMV", L"MA"});
    ASSERT_NE(v->AddIndex(v->m_pRegionMain, L"MA", 1, false), nullptr);
    v->DrawIndexToolBar();
    ASSERT_FALSE(v->m_aHiddenIndexTabs.empty());
    // Built from the chart's own list in MenuModel's notation, so the test does not depend on how
    // many tabs the font lets through.
    std::wstring StrExpected;
    std::vector<int> aIds;
    for (CPolygonButton* p : v->m_aHiddenIndexTabs) {
        if (!StrExpected.empty())
            StrExpected += L"|";
        StrExpected += std::wstring(p->GetCaption(1).GetString()) + L"[" + std::to_wstring(p->GetControlId()) + L"]";
        if (p->GetCaption(1) == L"MA")
            StrExpected += L"*";
        aIds.push_back(int(p->GetControlId()));
    }
    ASSERT_TRUE(v->m_pIndexMoreBtn && v->m_pIndexMoreBtn->IsVisiable());
    const CRect rcMore = v->m_pIndexMoreBtn->GetRect();
    Click(v, rcMore.CenterPoint());
    ASSERT_EQ(v->aMenus.size(), 1u);
    EXPECT_EQ(v->aMenus[0], StrExpected);
    EXPECT_EQ(v->nMenuFlags, UINT(TPM_VERTICAL | TPM_RIGHTALIGN));
    // Right-aligned with the button, its bottom at the button's top.
    CRect rcScreen = rcMore;
    v->ClientToScreen(&rcScreen);
    const int n = int(aIds.size());
    // The height is reckoned as SM_CYMENU plus 3 pixels per item, and the menu opens that far
    // above the button. With 5 items and a menu height of 20 that is 115 pixels. Right alignment
    // makes x the right edge.
    EXPECT_EQ(v->ptMenu, CPoint(rcScreen.right, rcScreen.top - n * ::GetSystemMetrics(SM_CYMENU) - 3 * n));
    std::vector<int> aPopup;
    // The chart keeps the same ids in its list of pop-up buttons, in the same order as the tabs.
    for (const CNCButton& Btn : v->m_aPopupBtns)
        aPopup.push_back(int(Btn.GetControlId()));
    EXPECT_EQ(aPopup, aIds);
}

TEST_F(ChartCommands, TheColourKLineTabIsCheckedOnKLineChartsOnly)
{
    CMerch* pMerch = center.Add(0, 0, L"600001", L"测试股份");
    for (int iKind : {1, 3}) {
        SCOPED_TRACE(iKind);
        CCommandChart* v = Make(iKind);
        v->ShowBars(pMerch, charttest::MakeBars(30));
        SetTabs(v, {L"MACD", L"KDJ", L"RSI"});
        // Comes back through GetClrKLineName. No indicator set is added, so this name is the one
        // reason for tab 31 to be checked.
        v->StrClrKLine = L"KDJ";
        v->DrawIndexToolBar();
        EXPECT_EQ(bool(v->m_mapIndexTabs.at(31).GetCheck()), iKind == 1);
        EXPECT_FALSE(v->m_mapIndexTabs.at(30).GetCheck());
    }
}

TEST_F(ChartCommands, AnIndicatorForListedMerchandiseOffersThemUnderItsTab)
{
    CCommandChart* v = Make(1);
    CMerch* pMain = center.Add(0, 0, L"600001", L"测试股份");
    CMerch* pOther = center.Add(0, 0, L"600002", L"另一股份");
    v->ShowBars(pMain, charttest::MakeBars(30));
    CFormularContent* pKdj = CFormulaLib::instance()->GetFomular(L"KDJ");
    ASSERT_NE(pKdj, nullptr);
    // The formula library is shared by the process. The copy puts KDJ back right after the click,
    // before the checks, so a failure there cannot leave it altered.
    const CFormularContent Saved = *pKdj;
    pKdj->flag |= EFFRelatedMerchs;
    pKdj->aRelatedMerchs = {L"600002", L"999999", L"600001"};  // one code is unknown
    SetTabs(v, {L"MACD", L"KDJ"});
    v->DrawIndexToolBar();
    const CRect rcTab = v->m_mapIndexTabs.at(31).GetRect();
    Click(v, rcTab.CenterPoint());
    *pKdj = Saved;

    ASSERT_EQ(v->aMenus.size(), 1u);
    // The number is 5000 plus the code's place in the list. The unknown code gets no item but
    // keeps its number, so 600001 is 5002 and not 5001.
    EXPECT_EQ(v->aMenus[0], L"另一股份[5000]|测试股份[5002]");
    CRect rcScreen = rcTab;
    v->ClientToScreen(&rcScreen);
    // Two items are shown, so the offset is two menu heights plus 2 * 3 pixels; the unknown code
    // is not counted.
    EXPECT_EQ(v->ptMenu, CPoint(rcScreen.right, rcScreen.top - 2 * ::GetSystemMetrics(SM_CYMENU) - 6));
    EXPECT_EQ(v->m_mapIndexMerchCodes.at(5002), CString(L"600001"));

    // Without a main frame the choice is not taken; with one the view changes to it.
    v->SendMessage(WM_COMMAND, 5000, 0);
    EXPECT_TRUE(v->aMerchs.empty());
    // Constructing the frame is enough for the chart to find it, so its place in the test matters:
    // the same command just above was refused.
    CViewsFrame frame;
    v->SendMessage(WM_COMMAND, 5000, 0);
    v->SendMessage(WM_COMMAND, 5001, 0);  // no code behind it: nothing happens
    EXPECT_EQ(v->aMerchs, (std::vector<CMerch*>{pOther}));
    // The view changes to the chosen merchandise, and the tab's indicator is then put on the main
    // region.
    EXPECT_EQ(v->aMainAdded, (std::vector<std::wstring>{L"KDJ"}));
}

TEST_F(ChartCommands, TheTabMenuOffersTheIndicatorsThatSuitAndRestoresTheTab)
{
    CCommandChart* v = Make(1);
    CMerch* pMerch = center.Add(0, 0, L"600001", L"测试股份");
    v->ShowBars(pMerch, charttest::MakeBars(30));
    SetTabs(v, {L"MACD", L"KDJ"});
    v->DrawIndexToolBar();
    const CPoint ptTab = v->m_mapIndexTabs.at(31).GetRect().CenterPoint();
    // Must be set before the right click, since the menu returns this choice while the message is
    // still being handled.
    v->nChoose = 34020;
    v->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(ptTab.x, ptTab.y));
    ASSERT_EQ(v->aMenus.size(), 1u);
    EXPECT_EQ(v->nMenuFlags, UINT(TPM_RETURNCMD | TPM_VERTICAL));
    EXPECT_EQ(v->aMenus[0].substr(0, 5), L"更改指标{");
    EXPECT_NE(v->aMenus[0].find(L"|还原默认指标[46869]"), std::wstring::npos) << v->aMenus[0];
    EXPECT_GT(v->m_aMenuIndexNames.GetSize(), 0) << "the sub-menu is filled";

    // An indicator of the sub-menu comes back as a posted command.
    MSG msg;
    // The command is posted, not sent, so it waits in the queue. No pump may run before this line,
    // or it would be carried out; PM_REMOVE takes it away for the same reason.
    ASSERT_TRUE(::PeekMessage(&msg, v->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(msg.wParam, WPARAM(34020));
    // "还原默认指标" runs the tab's command again; off the tabs no menu opens.
    v->nChoose = 46869;
    // Empties the log, so that what follows shows the restore command alone.
    v->aCommands.clear();
    v->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(ptTab.x, ptTab.y));
    EXPECT_EQ(v->aCommands, (std::vector<int>{31}));
    v->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(300, 200));
    EXPECT_EQ(v->aMenus.size(), 2u);
}

TEST_F(ChartCommands, ATabShowsItsIndicatorAndASecondPressTakesItAway)
{
    CCommandChart* v = Make(1);
    CMerch* pMerch = center.Add(0, 0, L"600001", L"测试股份");
    v->ShowBars(pMerch, charttest::MakeBars(60));
    SetTabs(v, {L"MACD", L"MA", L"KDJ"});
    v->DrawIndexToolBar();
    // The rectangle is looked up again for each click rather than kept, as the clicks change the
    // chart.
    auto tab = [&](int iId) { return v->m_mapIndexTabs.at(iId).GetRect().CenterPoint(); };
    const int iSubs = v->GetSubRegionCount();
    Click(v, tab(30));
    // An ASSERT, because the new region is read by index just below: with iSubs regions before,
    // the new one stands at index iSubs.
    ASSERT_EQ(v->GetSubRegionCount(), iSubs + 1) << "a sub-chart indicator opens a sub region of its own";
    T_IndexParam* pMacd = v->FindMainIndexParam(nullptr, L"MACD");
    ASSERT_NE(pMacd, nullptr);
    EXPECT_EQ(pMacd->pRegion, v->m_SubRegions[iSubs].m_pSubRegionMain);
    // The same tab takes away both the region and the indicator set.
    Click(v, tab(30));
    EXPECT_EQ(v->GetSubRegionCount(), iSubs);
    EXPECT_EQ(v->FindMainIndexParam(nullptr, L"MACD"), nullptr);
    // A main-chart indicator goes through the K-line view's own operation.
    Click(v, tab(31));
    EXPECT_EQ(v->aMainAdded, (std::vector<std::wstring>{L"MA"}));

    // A page tab opens its page, an index-group tab adds its group.
    CViewsFrame frame;
    // 1 leads to the frame's OpenCfmByName and 2 to the chart's AddIndexGroup. Both get the tab's
    // caption, KDJ.
    v->m_mapIndexTabStyle[32].m_iOpenCfm = 1;
    Click(v, tab(32));
    v->m_mapIndexTabStyle[32].m_iOpenCfm = 2;
    Click(v, tab(32));
    EXPECT_EQ(frame.aPages, (std::vector<std::wstring>{L"KDJ"}));
    EXPECT_EQ(v->aGroups, (std::vector<std::wstring>{L"KDJ"}));
    EXPECT_EQ(v->GetSubRegionCount(), iSubs) << "neither shows the indicator";
}

TEST_F(ChartCommands, TheRegionButtonMenusShowTheWeightAndTheExtraDisplayForTheFrame)
{
    // Wide enough for the region buttons to be shown; a hidden one has an empty rectangle and
    // could not be clicked.
    CCommandChart* v = Make(1, 1400);
    CViewsFrame frame;
    v->m_bMerchKindStockLike = true;
    v->SetWeightType(E_WeightType(1));
    const CRect rcWeight = v->m_mapRegionBtns.at(17).GetRect();
    ASSERT_FALSE(rcWeight.IsRectEmpty());
    Click(v, rcWeight.CenterPoint());
    ASSERT_EQ(v->aMenus.size(), 1u);
    // The K-line menu's "复权处理" sub-menu alone.
    EXPECT_EQ(v->aMenus[0], L"前复权 CTRL+V[34807]|后复权 CTRL+B[34808]*|不复权[34809]");
    EXPECT_EQ(v->pMenuOwner, &frame) << "the frame carries the choice out";
    CRect rcScreen = rcWeight;
    v->ClientToScreen(&rcScreen);
    EXPECT_EQ(v->ptMenu, CPoint(rcScreen.left, rcScreen.bottom));

    // Entry 0 puts the mark on 63096 and entry 4 the one on 63099, so the index is not simply the
    // distance between the ids.
    v->m_aShowRightInfo[0] = 1;  // industry blocks
    v->m_aShowRightInfo[4] = 1;  // the last bar's rise
    Click(v, v->m_mapRegionBtns.at(18).GetRect().CenterPoint());
    ASSERT_EQ(v->aMenus.size(), 2u);
    // "[0]" is the separator after the first item.
    EXPECT_EQ(v->aMenus[1],
              L"预览轴[63095]|[0]|全部[63101]|行业板块[63096]*|概念板块[63097]|最后K线涨幅[63099]*|K线涨停板[63100]");
    v->m_bShowKlineOutline = true;
    Click(v, v->m_mapRegionBtns.at(18).GetRect().CenterPoint());
    // Eleven characters: three of caption, seven for the id in brackets and the star.
    EXPECT_EQ(v->aMenus[2].substr(0, 11), L"预览轴[63095]*");
}

// ---- views of other kinds -----------------------------------------------------------------------------

TEST_F(ChartCommands, ACycleOnATrendChartOpensTheKLineViewInThatCycle)
{
    CCommandChart* v = Make(0);
    CMerch* pMerch = center.Add(0, 0, L"600001", L"测试股份");
    // Set directly, without bars: opening another view needs the merchandise, not its data.
    v->m_pMerchXml = pMerch;
    const CPoint ptDay = v->m_mapCycleBtns.at(32791).GetRect().CenterPoint();
    Click(v, ptDay);  // without a main frame nothing opens
    CViewsFrame frame;
    Click(v, ptDay);
    // Two clicks but one view, since the first came before the frame existed.
    ASSERT_EQ(frame.aCreated, (std::vector<int>{33352}));
    // The cycle is handed to the new view; the trend chart's own KLineCycleChange is not called.
    EXPECT_EQ(frame.views[0]->aCycles, (std::vector<int>{32791}));
    EXPECT_TRUE(v->aCycles.empty());
    // "分时" of a trend chart opens the trend view; of a cross-linked K-line chart the trend page.
    v->SendMessage(WM_COMMAND, 0, 0);
    EXPECT_EQ(frame.aCreated, (std::vector<int>{33352, 33351}));
    CCommandChart* k = Make(1);
    k->m_pMerchXml = pMerch;
    // The link sends the request through ShowMerchChart, so aCreated does not grow for it.
    k->m_iCrossLink = 1;
    k->SendMessage(WM_COMMAND, 0, 0);
    EXPECT_EQ(frame.aCharts, (std::vector<std::wstring>{L"33351:600001:0:1"}));
    // Command 27 of a K-line chart opens the fundamental analysis view.
    k->SendMessage(WM_COMMAND, 27, 0);
    EXPECT_EQ(frame.aCreated, (std::vector<int>{33352, 33351, 33432}));
}

TEST_F(ChartCommands, ZoomButtonsZoomTheLinkedChartsToo)
{
    CCommandChart* a = Make(1);
    CCommandChart* b = Make(1);
    // The same link number joins the two charts, which share a frame. 0 means not linked, as the
    // second half shows.
    a->m_iCrossLink = b->m_iCrossLink = 1;
    Click(a, a->m_mapCycleBtns.at(32820).GetRect().CenterPoint());
    EXPECT_EQ(a->iZoomIn, 1);
    EXPECT_EQ(b->iZoomIn, 1);
    b->m_iCrossLink = 0;
    Click(a, a->m_mapCycleBtns.at(32820).GetRect().CenterPoint());
    EXPECT_EQ(a->iZoomIn, 2);
    EXPECT_EQ(b->iZoomIn, 1);
}

// ---- cursor, wheel, linked drag ---------------------------------------------------------------------

TEST_F(ChartCommands, ADrawingToolShowsItsCursorAndTheTimeAxisKeepsTheLibrarysCursor)
{
    CCommandChart* v = Make(1);
    const HCURSOR hArrow = ::LoadCursor(nullptr, IDC_ARROW);
    ::SetCursor(hArrow);
    // The drawing tool is static and shared by the charts, so it is restored below.
    const int iOld = CChartRegion::GetSelfDrawValue();
    CChartRegion::SetSelfDrawType(1, nullptr);
    v->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(300, 200));
    const HCURSOR hDrawing = platform::res::LoadCursorResource(447);
    ASSERT_NE(hDrawing, nullptr) << "the cursor resource";
    EXPECT_EQ(::GetCursor(), hDrawing);
    // 35 stands for no tool in use. The cursor is set back to the arrow first, so the check shows
    // that the move leaves it alone.
    CChartRegion::SetSelfDrawType(35, nullptr);
    ::SetCursor(hArrow);
    v->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(310, 200));
    EXPECT_EQ(::GetCursor(), hArrow);
    CChartRegion::SetSelfDrawType(iOld, nullptr);

    // A cursor handed over by the chart library holds over the time axis only.
    const HCURSOR hSize = ::LoadCursor(nullptr, IDC_SIZEALL);
    v->ExchangeCursor(hSize);
    const CRect rcAxis = v->m_pRegionXAxis->GetRectView();
    // The centre of an empty rectangle would be a corner of the chart and not the axis.
    ASSERT_FALSE(rcAxis.IsRectEmpty());
    CPoint ptAxis = rcAxis.CenterPoint();
    v->ClientToScreen(&ptAxis);
    ::SetCursorPos(ptAxis.x, ptAxis.y);
    // WM_SETCURSOR carries no position, so the real cursor was moved onto the axis first, in
    // screen coordinates. TRUE tells Windows that the cursor has been dealt with.
    EXPECT_EQ(v->SendMessage(WM_SETCURSOR, WPARAM(v->m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), TRUE);
    EXPECT_EQ(::GetCursor(), hSize);
}

TEST_F(ChartCommands, ALineAlarmStartsOnlyOnTheMainRegionOfAKLineChartInItsCycles)
{
    CCommandChart* v = Make(1);
    CMerch* pMerch = center.Add(0, 0, L"600001", L"测试股份");
    v->ShowBars(pMerch, charttest::MakeBars(40));
    // Refreshed and drawn first, because the test then reads the region rectangles to choose its
    // points.
    v->RefreshRegion();
    v->Draw();
    const int iOld = CChartRegion::GetSelfDrawValue();
    const CPoint ptIn = v->m_pRegionMain->GetRectCurves().CenterPoint();
    CChartRegion::SetSelfDrawType(33, nullptr);
    // An accepted start leaves the tool in use and shows no toast.
    EXPECT_EQ(v->CheckDrawAlarmStart(ptIn.x, ptIn.y), 1) << "a day chart, on the main region";
    EXPECT_TRUE(v->aToasts.empty());
    EXPECT_EQ(CChartRegion::GetSelfDrawValue(), 33);
    // A week chart refuses: the range tip over the main window, the tool put away, no capture.
    v->m_MerchParamArray[0]->m_eTimeIntervalFull = ENTIWeek;
    // The refusal is tried through a real press, so that the missing capture can be checked as
    // well.
    v->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptIn.x, ptIn.y));
    ASSERT_EQ(v->aToasts.size(), 1u);
    EXPECT_EQ(v->aToasts[0], std::wstring(CDrawAlarmManager::Instance()->GetCurveUseRangeTip().GetString()));
    EXPECT_FALSE(v->aToastOverView[0]);
    EXPECT_EQ(CChartRegion::GetSelfDrawValue(), 35);
    EXPECT_NE(CWnd::GetCapture(), v);
    v->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(ptIn.x, ptIn.y));
    // Off the main region, on a day chart, the same.
    v->m_MerchParamArray[0]->m_eTimeIntervalFull = ENTIDay;
    CChartRegion::SetSelfDrawType(34, nullptr);
    // The x lies within the main region but the y is on the time axis, so the region alone is the
    // reason for the 0 and the second toast.
    EXPECT_EQ(v->CheckDrawAlarmStart(ptIn.x, v->m_pRegionXAxis->GetRectView().CenterPoint().y), 0);
    EXPECT_EQ(v->aToasts.size(), 2u);
    CChartRegion::SetSelfDrawType(iOld, nullptr);
}

class CWheelParent : public CWnd {
public:
    // WindowProc sees a message before the message map does. The wheel is counted and then handled
    // as usual.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_MOUSEWHEEL)
            ++iWheels;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int iWheels = 0;
};

TEST_F(ChartCommands, TheWheelGoesOnToTheParent)
{
    // A host of its own instead of the fixture's frame, so that the wheel messages can be counted.
    // It is declared before the chart and so outlives it.
    CWheelParent host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"H", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr));
    CCommandChart v(1);
    ASSERT_TRUE(v.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &host, 1));
    // The wheel distance is a signed value in the high word. -120 is one notch towards the user,
    // and the casts keep its sign bits, giving 0xFF88.
    v.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(-120))), MAKELPARAM(100, 100));
    // Exactly one: the message must be passed on, but not twice.
    EXPECT_EQ(host.iWheels, 1);
    v.DestroyWindow();
    host.DestroyWindow();
}

TEST_F(ChartCommands, ALinkedChartWhoseTimeAxisIsDraggedFollowsByTheBarsPassed)
{
    CMerch* pMerch = center.Add(0, 0, L"600001", L"测试股份");
    CCommandChart* a = Make(1);
    CCommandChart* b = Make(1);
    // Same bars and same size for both, so a given x falls on the same bar in either chart.
    for (CCommandChart* p : {a, b}) {
        p->m_iCrossLink = 1;
        p->ShowBars(pMerch, charttest::MakeBars(40));
        p->RefreshRegion();
        p->Draw();
    }
    const CRect rcAxis = a->m_pRegionXAxis->GetRectView();
    ASSERT_FALSE(rcAxis.IsRectEmpty());
    const int y = rcAxis.CenterPoint().y;
    const int x0 = rcAxis.left + rcAxis.Width() / 2;
    const CAxisNode* pNodes = b->m_pRegionMain->GetAxisNodes();
    ASSERT_TRUE(pNodes && b->m_pRegionMain->GetAxisNodeCount() > 10);
    // The last pixel counts as part of the bar, hence the + 1: a bar from 100 to 107 is 8 wide. At
    // least 1 keeps the drag from having no length.
    const int iBar = std::max(1, pNodes[0].m_iEndPixel - pNodes[0].m_iStartPixel + 1);
    a->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x0, y));
    a->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x0, y));
    ASSERT_TRUE(b->m_pRegionXAxis->IsDragAxis()) << "the press reached the linked chart";
    // Three bar widths to the right, so 24 pixels for a bar 8 wide.
    a->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x0 + 3 * iBar, y));
    a->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x0 + 3 * iBar, y));
    // The messages went to chart a alone, and the linked chart gets one move for the whole drag,
    // not one per message.
    ASSERT_EQ(b->aDrags.size(), 1u);
    // The offset is counted in bars: the index under the end point minus the index under the start
    // point.
    EXPECT_EQ(b->aDrags[0], b->m_pRegionMain->NodeIndexFromClientX(x0 + 3 * iBar) -
                                b->m_pRegionMain->NodeIndexFromClientX(x0));
    // Rules out a match of 0 with 0, which two points on the same bar would give.
    EXPECT_GT(b->aDrags[0], 0);
    // The linked chart's cross ends on the bar under the release point.
    EXPECT_EQ(b->m_pRegionMain->m_iNodeCross, b->m_pRegionMain->NodeIndexFromClientX(x0 + 3 * iBar));
}

}  // namespace
