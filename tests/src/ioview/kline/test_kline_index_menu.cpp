// The K-line view's indicator-name menu, the formula choosers with their questions, the
// colour K-line's bar colours, the trade-system formula and the indicators added beside
// another in a region.
#include "kline_index_test_view.h"

#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"

#include <gtest/gtest.h>

#include <cmath>

using klinetest::KLineIndexFixture;

namespace {

class KLineIndexMenu : public KLineIndexFixture {
protected:
    // The result is the layout string main:MA|1:VOL|2:MACD. Sub() counts from 0 while the layout
    // numbers its sub regions from 1, so Sub(1) is the MACD pane printed as 2.
    void MakeDefault()
    {
        Make(120);
        ASSERT_NE(view->AddIndex(view->m_pRegionMain, L"MA", 1, false), nullptr);
        ASSERT_EQ(view->AddSubRegion(0, 0, 0, 0), 1);
        ASSERT_NE(view->AddIndex(view->Sub(0), L"VOL", 1, false), nullptr);
        // The call returns 1 for the second pane as it did for the first, so the result is not the
        // new pane's index; the pane is reached through Sub() instead.
        ASSERT_EQ(view->AddSubRegion(0, 0, 0, 0), 1);
        ASSERT_NE(view->AddIndex(view->Sub(1), L"MACD", 1, false), nullptr);
    }
};

TEST_F(KLineIndexMenu, TheIndicatorMenuNumbersItemsByListPosition)
{
    MakeDefault();
    struct Case {
        const char* name;
        std::function<void()> setup;
        bool bStelmarItem;
        int iPick;  // the current sub region after the menu was built
    };
    const Case cases[] = {
        {"main region: the Stelmar item first", [&] { view->m_pRegionCurrent = view->m_pRegionMain; }, true, 0},
        {"main region with Stelmar shown",
         [&] {
             view->m_pRegionCurrent = view->m_pRegionMain;
             view->ShowStelmarIndex();
         },
         false, 0},
        {"a sub region", [&] { view->m_pRegionCurrent = view->Sub(1); }, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->SetShowSaneIndexFlag(false);
        // The cases share one view. The flag has to go off because the case before may have
        // switched it on, and the pick starts at 1 so that the main-region cases can show that
        // building the menu moves it to 0.
        view->SetPickSubRegion(1);
        c.setup();
        CNewMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        const int iCount = view->BuildAllIndexMenu(&menu);
        const CStringArray& aNames = view->GetMenuIndexNames();
        ASSERT_GT(aNames.GetSize(), 5);
        // The expected count is the length of the name list, plus one for the special item in
        // front, which has no entry in that list.
        EXPECT_EQ(iCount, int(aNames.GetSize()) + (c.bStelmarItem ? 1 : 0));
        EXPECT_EQ(menu.GetMenuItemID(0) == CIoViewKLine::kCmdStelmar, c.bStelmarItem);
        EXPECT_EQ(view->GetPickSubRegion(), c.iPick);
        int iSeparators = 0;
        for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
            const UINT id = menu.GetMenuItemID(int(i));
            // GetMenuItemID gives 0 for a separator, so separators are counted here and kept out
            // of the position check below.
            if (id == 0) {
                ++iSeparators;
                continue;
            }
            if (id == CIoViewKLine::kCmdStelmar)
                continue;
            // The id minus kCmdIndexMenuFirst is an index straight into the name list: the id
            // kCmdIndexMenuFirst + 7 must show the text of aNames[7]. OnAllIndexMenu depends on
            // the same numbering further down.
            const INT_PTR iPos = INT_PTR(id) - CIoViewKLine::kCmdIndexMenuFirst;
            ASSERT_GE(iPos, 0);
            ASSERT_LT(iPos, aNames.GetSize());
            CString StrText;
            menu.GetMenuText(id, StrText, MF_BYCOMMAND);
            // The item text has to begin with the name; more text may follow it, so the two are
            // not compared for equality.
            EXPECT_EQ(StrText.Find(aNames[iPos]), 0) << CStringA(StrText).GetString();
        }
        EXPECT_EQ(iSeparators, 1) << "between the main-region and the sub-region names";
        // The region's own indicators are not offered for it again.
        for (INT_PTR i = 0; i < aNames.GetSize() && aNames[i] != L"Seperator"; ++i)
            EXPECT_NE(aNames[i], view->m_pRegionCurrent == view->m_pRegionMain ? L"MA" : L"MACD");
    }

    // A chosen item shows its indicator.
    view->m_pRegionCurrent = view->Sub(1);
    CNewMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    view->BuildAllIndexMenu(&menu);
    const CStringArray& aNames = view->GetMenuIndexNames();
    INT_PTR iKdj = -1;
    // The position is looked up by name rather than fixed, so the test does not depend on how the
    // list is sorted. The -1 start value marks "not found" and is caught before an id is made from
    // it.
    for (INT_PTR i = 0; i < aNames.GetSize(); ++i)
        if (aNames[i] == L"KDJ")
            iKdj = i;
    ASSERT_GE(iKdj, 0);
    // Choosing KDJ replaces MACD in the current region and leaves the other two regions as they
    // were.
    view->OnAllIndexMenu(UINT(CIoViewKLine::kCmdIndexMenuFirst + iKdj));
    EXPECT_EQ(view->Layout(), "main:MA|1:VOL|2:KDJ");
    // The size of the list is one past its last valid position, the smallest id that must be
    // ignored. The layout therefore stays as the KDJ choice left it.
    view->OnAllIndexMenu(UINT(CIoViewKLine::kCmdIndexMenuFirst + aNames.GetSize()));  // outside the list
    EXPECT_EQ(view->Layout(), "main:MA|1:VOL|2:KDJ");
    EXPECT_EQ(view->BuildAllIndexMenu(nullptr), -1);
}

TEST_F(KLineIndexMenu, ColourKLineColoursTheShownBars)
{
    // Both lines of the first formula hold on a bar with a positive close, so they compete for its
    // colour. The second formula has a condition but names no colour, which leaves its bars the
    // plain rise and fall colours.
    AddUserFormula(L"两线", L"A:1,COLORRED;B:CLOSE>0,COLORGREEN;", EFFAllPeriods | EFFMainChart, EFTClrKLine);
    AddUserFormula(L"无色", L"UP:CLOSE>OPEN;", EFFAllPeriods | EFFMainChart, EFTClrKLine);
    Make(80);
    const COLORREF clrRise = view->GetIoViewColor(ESCKLineRise), clrFall = view->GetIoViewColor(ESCKLineFall);
    // Works out the expected side of the average directly from the closes, apart from the formula
    // engine: 1 above, -1 below, 0 when equal or when there is no average yet. Twenty closes are
    // needed, so the first average is at index 19; for k = 25 the closes 6 to 25 are summed.
    auto closeAboveMa20 = [&](int k) {
        if (k < 19)
            return 0;
        double s = 0;
        for (int i = k - 19; i <= k; ++i)
            s += aBars[size_t(i)].m_fPriceClose;
        const double ma = s / 20;
        return aBars[size_t(k)].m_fPriceClose > ma ? 1 : aBars[size_t(k)].m_fPriceClose < ma ? -1 : 0;
    };
    struct Case {
        const wchar_t* formula;
        std::function<COLORREF(int)> expected;
    };
    const Case cases[] = {
        // Red above the 20-bar average, green below, the plain colour before it exists.
        {L"KMA",
         [&](int k) {
             const int s = closeAboveMa20(k);
             // The 0 result covers both the first 19 bars and a close exactly on the average;
             // either way the bar is expected in the falling colour, even if it rose.
             return s > 0 ? RGB(255, 0, 0) : s < 0 ? RGB(0, 255, 0) : clrFall;
         }},
        {L"两线", [&](int) { return RGB(0, 255, 0); }},  // the later line wins
        {L"无色",
         [&](int k) { return aBars[size_t(k)].m_fPriceClose > aBars[size_t(k)].m_fPriceOpen ? clrRise : clrFall; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.formula).GetString());
        view->SetColorKLine(GetFomular(c.formula), true);
        ASSERT_NE(view->GetClrKLineOut(), nullptr);
        CChartDrawer* pDrawer = view->PriceDrawer();
        ASSERT_TRUE(pDrawer->GetColorFlag());
        // The drawer holds one colour per bar, so the index k below means the same bar in the
        // colours and in aBars.
        ASSERT_EQ(pDrawer->GetColors().size(), 80u);
        for (int k = 0; k < 80; ++k)
            ASSERT_EQ(pDrawer->GetColors()[size_t(k)], c.expected(k)) << "bar " << k;
    }
    // The same formula again keeps its output; clearing switches the colours off.
    const T_IndexOutArray* pOut = view->GetClrKLineOut();
    // The last case of the table left this formula set, so this call repeats it. Comparing the
    // output pointers shows that the output was kept and not calculated anew into another object.
    view->SetColorKLine(GetFomular(L"无色"), false);
    EXPECT_EQ(view->GetClrKLineOut(), pOut);
    // A different formula drops the old output, so pOut must not be read from here on.
    view->SetColorKLine(GetFomular(L"KMA"), false);
    EXPECT_EQ(view->GetClrKLineOut(), nullptr) << "another formula's output goes";
    view->ClearColorKLine(false);
    EXPECT_FALSE(view->PriceDrawer()->GetColorFlag());
    EXPECT_EQ(view->GetClrFomular(), nullptr);
}

TEST_F(KLineIndexMenu, ChoosersAskBeforeAnIndicatorForAnotherKindOfMerchandise)
{
    AddUserFormula(L"大盘五彩", L"A:CLOSE>OPEN,COLORRED;", EFFAllPeriods | EFFMainChart, EFTClrKLine, 1);
    Make(60);
    struct Case {
        const char* name;
        int iAnswer;
        bool bSet;
    };
    const Case cases[] = {{"No keeps the chart", IDNO, false}, {"Yes shows it", IDYES, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->ClearColorKLine(false);
        view->aQuestions.clear();
        // pChosen is the formula the chooser hands back and iAnswer the reply to the question, so
        // both must be set before the chooser is called. The question list is emptied first
        // because the check below expects exactly one entry.
        view->pChosen = GetFomular(L"大盘五彩");
        view->iAnswer = c.iAnswer;
        view->ChooseColorKLineByDialog();
        ASSERT_EQ(view->aQuestions.size(), 1u);
        EXPECT_NE(view->aQuestions[0].find(L"大盘专用指标"), std::wstring::npos);
        EXPECT_EQ(view->GetClrFomular() != nullptr, c.bSet);
    }
    // An unrestricted formula is not asked about; a cancelled chooser changes nothing.
    view->aQuestions.clear();
    view->pChosen = GetFomular(L"KSTAR");
    view->ChooseColorKLineByDialog();
    EXPECT_TRUE(view->aQuestions.empty());
    EXPECT_EQ(view->GetClrFomular()->name, L"KSTAR");
    // A null choice stands for the cancelled chooser. KSTAR from the step before must still be set
    // afterwards, which shows that cancelling does not clear it.
    view->pChosen = nullptr;
    view->ChooseColorKLineByDialog();
    EXPECT_EQ(view->GetClrFomular()->name, L"KSTAR");

    view->pChosen = GetFomular(L"MA交易");
    view->ChooseTradeFormulaByDialog();
    // The modes pile up over the whole test: two table cases, KSTAR and the cancelled chooser give
    // four times 3, then the trade chooser gives 4. A further chooser call above this line changes
    // the expected list.
    EXPECT_EQ(view->aChooserModes, (std::vector<int>{3, 3, 3, 3, 4}));
    ASSERT_NE(view->GetTradeFormula(), nullptr);
    ASSERT_NE(view->GetTradeFormulaOut(), nullptr);
    // The trade formula's output has one point for each of the 60 bars.
    EXPECT_EQ(view->GetTradeFormulaOut()->index[0].iPointNum, 60);

    // Both are named with the indicators and cleared with the main region.
    CStringArray aNames;
    view->GetCurrentIndexNameArray(aNames);
    // This chart was made without ordinary indicators, so the two names are the colour formula
    // and, after it, the trade formula.
    ASSERT_EQ(aNames.GetSize(), 2);
    EXPECT_EQ(aNames[0], L"KSTAR");
    EXPECT_EQ(aNames[1], L"MA交易");
    view->RemoveRegionIndexes(view->m_pRegionMain, true, false);
    EXPECT_EQ(view->GetClrFomular(), nullptr);
    EXPECT_EQ(view->GetTradeFormula(), nullptr);
}

TEST_F(KLineIndexMenu, AnIndicatorAddedBesideTheRegionsOwn)
{
    MakeDefault();
    struct Case {
        const char* name;
        int iSub;
        const wchar_t* formula;
        const char* layout;
    };
    // The cases build on each other: the second repeats the first on a chart that already holds MA
    // beside MACD, and the third expects that same layout. Their order must stay.
    const Case cases[] = {
        {"beside MACD", 1, L"MA", "main:MA|1:VOL|2:MACD,MA"},
        {"already there", 1, L"MA", "main:MA|1:VOL|2:MACD,MA"},
        {"a sub-region formula is refused", 0, L"RSI", "main:MA|1:VOL|2:MACD,MA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->m_pRegionCurrent = view->Sub(c.iSub);
        view->pChosen = GetFomular(c.formula);
        view->OverlayIndexByDialog();
        EXPECT_EQ(view->Layout(), c.layout);
    }
    const auto aAdded = view->FindIndexParams([&](const T_IndexParam& p) { return p.pRegion == view->Sub(1); });
    ASSERT_EQ(aAdded.size(), 2u);
    // MA has four lines, and the pane's curve count below is MACD's three plus these four. That
    // shows the added indicator was drawn and not merely entered in the list.
    EXPECT_EQ(aAdded[1].pParam->aIndexLines.GetSize(), 4) << "computed into curves";
    EXPECT_EQ(view->Sub(1)->GetCurveNum(), 3 + 4);
}

TEST_F(KLineIndexMenu, FollowerCurvesTakeThePriceCurvesDrawingType)
{
    Make(30);
    // Both extra curves start as hollow candles and differ in the number given to CreateCurve. The
    // one made with 32 must follow the price curve, the one made with 0 must keep its own style.
    CChartCurve* pFollower = view->m_pRegionMain->CreateCurve(32);
    pFollower->AttatchDrawer(new CChartDrawer(view.get(), ECDSHollowCandle));
    CChartCurve* pOther = view->m_pRegionMain->CreateCurve(0);
    pOther->AttatchDrawer(new CChartDrawer(view.get(), ECDSHollowCandle));
    view->PriceDrawer()->SetDrawStyle(ECDSAmerican);
    // Changing the price drawer alone is not what the test relies on; this call carries the style
    // over to the follower.
    view->SyncOverlayCurveStyle();
    EXPECT_EQ(dynamic_cast<CChartDrawer*>(pFollower->GetDrawer())->GetDrawStyle(), int(ECDSAmerican));
    EXPECT_EQ(dynamic_cast<CChartDrawer*>(pOther->GetDrawer())->GetDrawStyle(), int(ECDSHollowCandle));
}

TEST_F(KLineIndexMenu, PictureOfAColourKLineWithItsIndicators)
{
    // The skin manager is shared beyond this test, so the skin in use is remembered here and put
    // back after the loop.
    const int iOldSkin = CSkinManager::Ins()->GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        SCOPED_TRACE(skin);
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        MakeDefault();
        view->ShowBars(pMerch, aBars, 90);
        view->SetColorKLine(GetFomular(L"KMA"), true);
        view->UpdateMainIndexes(pData, 3, 30, 90);
        view->RefreshRegion();
        platform::test::Pump();
        EXPECT_TRUE(platform::test::RenderToPng(
            parent.m_hWnd, platform::test::OutputPath(skin ? "kline_colour_white.png" : "kline_colour_black.png")));
        // Bars above their 20-bar average are red, below it green.
        const platform::test::Capture shot = platform::test::CaptureWindow(parent.m_hWnd);
        const CRect rc = view->m_pRegionMain->GetRectCurves();
        int iRed = 0, iGreen = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x) {
                // Each comparison adds 1 for an exact match of the colour, so blended edge pixels
                // do not count. The limits of 50 ask for a visible amount of both colours, not for
                // a number per bar.
                iRed += shot.at(x, y) == RGB(255, 0, 0);
                iGreen += shot.at(x, y) == RGB(0, 255, 0);
            }
        EXPECT_GT(iRed, 50);
        EXPECT_GT(iGreen, 50);
        // Each pass builds its own chart and takes it down before the skin changes again. gtest
        // calls TearDown once more after the body, so it must accept a call with nothing rebuilt
        // since.
        TearDown();
    }
    CSkinManager::Ins()->ChangeSkinType(iOldSkin, CString(), false);
}

}  // namespace

namespace {

// The region menu's indicator items travel as commands (through the main frame to the view)
// and act on the region and curve the menu was opened on, whichever region was current before.
TEST_F(KLineIndexMenu, TheRegionMenusIndicatorItemsActOnTheRegionClicked)
{
    MakeDefault();
    auto open = [&](CChartRegion* pRegion) {
        const CPoint pt = pRegion->GetRectView().CenterPoint();
        view->OnRegionMenu(pRegion, nullptr, nullptr, nullptr, pt.x, pt.y);
        ASSERT_FALSE(view->aMenuItems.empty());
    };
    // SendMessage returns after the command has been handled, so the layout can be checked on the
    // next line without pumping messages.
    auto command = [&](UINT nId) { view->SendMessage(WM_COMMAND, MAKEWPARAM(nId, 0), 0); };
    // Finds the first item under the popup whose text starts with the name, so text after the name
    // does not matter. It returns 0 when there is none, and the callers check for that before
    // sending the command.
    auto itemOf = [&](const std::wstring& StrPopup, const std::wstring& StrName) -> UINT {
        for (const auto& m : view->MenuItemsUnder(StrPopup))
            if (m.StrText.rfind(StrName, 0) == 0)
                return m.nId;
        return 0;
    };

    // 常用指标 → KDJ on the MACD pane, after a click on the main chart.
    view->m_pRegionCurrent = view->m_pRegionMain;
    // The main chart was current before, so KDJ landing in the second pane shows that opening the
    // menu made the clicked pane current.
    open(view->Sub(1));
    const UINT nKdj = itemOf(L"常用指标", L"KDJ");
    ASSERT_NE(nKdj, 0u);
    command(nKdj);
    EXPECT_EQ(view->Layout(), "main:MA|1:VOL|2:KDJ");

    // 调整指标参数 and 编辑指标公式 find the pane's own indicator.
    open(view->Sub(0));
    EXPECT_EQ(view->m_pRegionCurrent, view->Sub(0));
    // The menu was opened with null for the curve, yet a current curve must be set afterwards: it
    // comes from the pane itself and leads to VOL.
    ASSERT_NE(view->m_pCurveCurrent, nullptr);
    ASSERT_NE(view->FindIndexParamByCurve(view->m_pCurveCurrent), nullptr);
    EXPECT_EQ(CString(view->FindIndexParamByCurve(view->m_pCurveCurrent)->strIndexName), L"VOL");

    // 删除当前指标 on the KDJ pane.
    open(view->Sub(1));
    command(CIoViewKLine::kCmdDelSelectedIndex);
    // Deleting the pane's indicator leaves the pane in place and empty, hence the bare "2:" at the
    // end.
    EXPECT_EQ(view->Layout(), "main:MA|1:VOL|2:");

    // 清除指标 on the main chart clears the main chart, not the pane clicked before.
    open(view->Sub(0));
    open(view->m_pRegionMain);
    command(CIoViewKLine::kCmdClearRegionIndex);
    EXPECT_EQ(view->Layout(), "main:|1:VOL|2:");

    // Korvane特色指标 lists the maker's indicators; one chosen is shown.
    open(view->m_pRegionMain);
    const auto aKorvane = view->MenuItemsUnder(L"Korvane特色指标");
    ASSERT_FALSE(aKorvane.empty());
    for (const auto& m : aKorvane) {
        EXPECT_GE(m.nId, UINT(CIoViewKLine::kCmdKorvaneFirst));
        EXPECT_LE(m.nId, UINT(CIoViewKLine::kCmdKorvaneLast));
    }
    const UINT nKelvaro = itemOf(L"Korvane特色指标", L"Kelvaro");
    ASSERT_NE(nKelvaro, 0u);
    command(nKelvaro);
    EXPECT_NE(view->Layout().find("Kelvaro"), std::string::npos) << view->Layout();

    // 叠加主图指标: the formula chosen is added to the main chart.
    view->pChosen = CFormulaLib::instance()->GetFomular(L"BOLL");
    ASSERT_NE(view->pChosen, nullptr);
    open(view->Sub(0));
    // Opening the menu on another pane first makes the second opening matter: the command must
    // follow the latest one.
    open(view->m_pRegionMain);
    command(CIoViewKLine::kCmdOverlayIndex);
    const std::string StrLayout = view->Layout();
    // The text before the first bar is the main region's part; main:A|1:VOL gives main:A.
    // Searching just that part keeps a BOLL in a sub region from passing.
    EXPECT_NE(StrLayout.substr(0, StrLayout.find('|')).find("BOLL"), std::string::npos) << StrLayout;
}

}  // namespace
