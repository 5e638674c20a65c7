// The floating drawing bars over a frame with pages: the drawing bar's clicks (lock, tools, the
// price channel, delete all) and the kind of line and chart they hand to the chart regions, the
// bar's layout with a picture missing, its place at the active view and its closing; 设置颜色,
// 设置线型 and 删除全部 with a K-line, an intraday chart and no chart; the alarm-line bar.
#include "app/session_support.h"
#include "dialog/settings/drawbar/DlgDrawAlarmBar.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/settings/drawbar/DlgSDBar.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/trend/IoViewTrend.h"
#include "plotcore/ChartRegion.h"
#include "plotcore/SelfDraw.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// The platform's test hook for pop-up menus: no pop-up shows; the hook picks the command.
namespace platform::ui {
using MenuTrackHook = std::function<UINT(HMENU menu, HWND owner)>;
void SetMenuTrackHook(MenuTrackHook hook);
}  // namespace platform::ui

namespace {

namespace pt = platform::test;

class BarFrame : public CMainFrame {
public:
    using CMainFrame::ShowMerchChart;
};

// A drawing bar whose skin lacks one picture.
class CBarWithoutImage : public CDlgSDBar {
public:
    explicit CBarWithoutImage(int iMissing) : m_iMissing(iMissing) {}
    Gdiplus::Image* LoadButtonImage(int iImage) const override
    {
        return iImage == m_iMissing ? nullptr : CDlgSDBar::LoadButtonImage(iImage);
    }
    int m_iMissing;
};

std::set<int> CheckedButtons(CDrawLineBar* pBar)
{
    std::set<int> out;
    for (const auto& [iId, Btn] : pBar->GetButtons())
        if (Btn.GetCheck())
            out.insert(iId);
    return out;
}

// The buttons row by row (by their tops), each row in order from the left.
std::vector<std::vector<int>> Rows(CDrawLineBar* pBar)
{
    std::map<int, std::map<int, int>> byTop;
    for (const auto& [iId, Btn] : pBar->GetButtons())
        byTop[Btn.GetRect().top][Btn.GetRect().left] = iId;
    std::vector<std::vector<int>> out;
    for (const auto& [top, row] : byTop) {
        out.emplace_back();
        for (const auto& [left, iId] : row)
            out.back().push_back(iId);
    }
    return out;
}

std::vector<int> Span(int iFirst, int iLast)
{
    std::vector<int> v;
    for (int i = iFirst; i <= iLast; ++i)
        v.push_back(i);
    return v;
}

class DrawLineBars : public apptest::FrameSessionTest<BarFrame> {
protected:
    std::vector<std::wstring> toasts;
    app_services::ToastSink oldToast;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenFrameSession("drawbars", L"drawuser"));
        oldToast = app_services::SetToastSink([this](HWND, HWND, std::vector<std::wstring> texts, int, bool, int, bool) {
            for (const std::wstring& s : texts)
                toasts.push_back(s);
        });
    }
    void TearDown() override
    {
        if (CDlgSDBar* p = CDlgSDBar::GetBar())
            p->DestroyWindow();
        if (CDlgDrawAlarmBar* p = CDlgDrawAlarmBar::GetBar())
            p->DestroyWindow();
        pt::Pump();
        app_services::SetToastSink(oldToast);
        CChartRegion::SetSelfDrawLock(false);
        CChartRegion::SetSelfDrawType(ESDTNone, nullptr);
        apptest::FrameSessionTest<BarFrame>::TearDown();
    }

    CIoViewKLine* ShowKLine()
    {
        EXPECT_TRUE(frame->ShowMerchChart(33352, L"600000", 1, 0));
        pt::Pump();
        return dynamic_cast<CIoViewKLine*>(frame->GetActiveIoView());
    }
    CIoViewTrend* ShowTrend()
    {
        EXPECT_TRUE(frame->ShowMerchChart(33351, L"600000", 1, 0));
        pt::Pump();
        return dynamic_cast<CIoViewTrend*>(frame->GetActiveIoView());
    }
    void ShowNoChart()
    {
        frame->NewBlankChildFrame();
        pt::Pump();
    }
    CDlgSDBar* OpenBar()
    {
        frame->SendMessage(WM_COMMAND, 2338, 0);
        pt::Pump();
        return CDlgSDBar::GetBar();
    }
    static void ClickButton(CDrawLineBar* pBar, int iId)
    {
        const CNCButton* pBtn = pBar->FindButton(iId);
        ASSERT_NE(pBtn, nullptr) << iId;
        const CPoint c = pBtn->GetRect().CenterPoint();
        pt::MouseMove(pBar->GetSafeHwnd(), c.x, c.y);
        pt::Click(pBar->GetSafeHwnd(), c.x, c.y);
        pt::Pump();
    }
    // A line drawn on the chart with the mouse: the tool chosen on the bar, then a drag across
    // the middle of the main region. The new line, selected.
    static CSelfDrawCurve* DrawWithMouse(CDlgSDBar* pBar, CIoViewChart* pChart, int iTool)
    {
        ClickButton(pBar, iTool);
        const CRect rc = pChart->m_pRegionMain->GetRectCurves();
        const size_t before = pChart->m_pRegionMain->m_aSelfDrawCurves.size();
        const CPoint a(rc.left + rc.Width() / 4, rc.CenterPoint().y), b(rc.left + rc.Width() / 2, rc.top + rc.Height() / 3);
        HWND h = pChart->GetSafeHwnd();
        pt::MouseMove(h, a.x, a.y);
        pt::MouseDown(h, a.x, a.y);
        pt::MouseMove(h, (a.x + b.x) / 2, (a.y + b.y) / 2, MK_LBUTTON);
        pt::MouseMove(h, b.x, b.y, MK_LBUTTON);
        pt::MouseUp(h, b.x, b.y);
        pt::Pump();
        std::vector<CSelfDrawCurve*>& a2 = pChart->m_pRegionMain->m_aSelfDrawCurves;
        return a2.size() == before + 1 ? a2.back() : nullptr;
    }
};

TEST_F(DrawLineBars, ClicksSetTheLockTheChecksAndTheKindHandedToTheActiveChart)
{
    struct Click {
        int iButton;
        std::set<int> checked;  // after the click
        int iKind;              // the kind of line after the click
        bool bChart;            // handed with the active chart (else null)
        bool bLock;
    };
    struct Case {
        const char* name;
        bool bKLine;  // else no chart is active
        std::vector<Click> clicks;
    } const cases[] = {
        {"a tool without the lock: the kind with the chart, nothing stays checked", true,
         {{33499, {}, ESDTLine, true, false}}},
        {"a tool with no chart active: the kind with no chart", false, {{33513, {}, 16, false, false}}},
        {"the lock keeps the tool checked until the next click", true,
         {{33496, {33496}, ESDTNone, false, true},
          {33499, {33496, 33499}, ESDTLine, true, true},
          {33509, {33496, 33509}, ESDTRect, true, true}}},
        {"with the lock the price channel is chosen but not shown checked", true,
         {{33496, {33496}, ESDTNone, false, true}, {33500, {33496}, ESDTPriceChannel, true, true}}},
        {"delete all keeps the lock and the checks", true,
         {{33496, {33496}, ESDTNone, false, true},
          {33519, {33496, 33519}, ESDTVertical, true, true},
          {33530, {33496, 33519}, ESDTVertical, true, true}}},
        {"the lock switched off with a chart active cancels the tool for it", true,
         {{33496, {33496}, ESDTNone, false, true},
          {33499, {33496, 33499}, ESDTLine, true, true},
          {33496, {}, ESDTNone, true, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CIoViewChart* pChart = nullptr;
        if (c.bKLine)
            ASSERT_NE(pChart = ShowKLine(), nullptr);
        else
            ShowNoChart();
        CDlgSDBar* pBar = OpenBar();
        ASSERT_NE(pBar, nullptr);
        ASSERT_TRUE(CheckedButtons(pBar).empty());
        for (const Click& k : c.clicks) {
            SCOPED_TRACE(k.iButton);
            ClickButton(pBar, k.iButton);
            EXPECT_EQ(CheckedButtons(pBar), k.checked);
            EXPECT_EQ(CChartRegion::GetSelfDrawValue(), k.iKind);
            EXPECT_EQ(CChartRegion::GetSelfDrawRegionData(),
                      k.bChart ? static_cast<IChartRegionData*>(pChart) : nullptr);
            EXPECT_EQ(CChartRegion::IsSeffLock(), k.bLock);
        }
        pBar->SendMessage(WM_COMMAND, IDCANCEL, 0);  // Escape: the next case starts afresh
        pt::Pump();
        ASSERT_EQ(CDlgSDBar::GetBar(), nullptr);
    }
}

// With every picture the bar shows nine rows: eight of four buttons and one of three. A missing
// picture leaves its button out with no gap, and the row break after a missing row end does not
// happen.
TEST_F(DrawLineBars, AMissingPictureLeavesNoGapAndNoRowBreak)
{
    std::vector<std::vector<int>> full;
    for (int r = 0; r < 8; ++r)
        full.push_back(Span(33496 + 4 * r, 33499 + 4 * r));
    full.push_back(Span(33528, 33530));
    // 500 missing: the second row holds 33501 to 33503 from the left edge.
    std::vector<std::vector<int>> noChannel = full;
    noChannel[1] = {33501, 33502, 33503};
    // 503 missing: no break after the second row, which then holds seven buttons.
    std::vector<std::vector<int>> noGolden = full;
    noGolden[1] = {33500, 33501, 33502, 33504, 33505, 33506, 33507};
    noGolden.erase(noGolden.begin() + 2);
    // 496 missing: no lock; the first row starts with the arrow.
    std::vector<std::vector<int>> noLock = full;
    noLock[0] = {33497, 33498, 33499};
    struct Case {
        int iMissingImage;
        std::vector<std::vector<int>> rows;
    } const cases[] = {{0, full}, {500, noChannel}, {503, noGolden}, {496, noLock}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iMissingImage);
        auto* pBar = new CBarWithoutImage(c.iMissingImage);
        ASSERT_TRUE(pBar->CreateBar());
        EXPECT_EQ(Rows(pBar), c.rows);
        // Each row starts at the left edge; buttons stand 9 pixels apart, rows 12.
        int iPrevBottom = -1;
        for (const std::vector<int>& row : Rows(pBar)) {
            int x = 10;
            for (int iId : row) {
                const CRect rc = pBar->FindButton(iId)->GetRect();
                EXPECT_EQ(rc.left, x) << iId;
                x = rc.right + 9;
                if (iPrevBottom >= 0) {
                    EXPECT_EQ(rc.top, iPrevBottom + 12) << iId;
                }
            }
            iPrevBottom = pBar->FindButton(row.front())->GetRect().bottom;
        }
        EXPECT_EQ(pBar->FindButton(c.rows[0][0])->GetRect().top, 17);
        pBar->DestroyWindow();
        pt::Pump();
    }
}

// The bar shows at the active view's top-right corner, 25 pixels down; the second call hides it,
// the third shows it again at the corner of the view active then.
TEST_F(DrawLineBars, TheFrameCommandTogglesTheBarAtTheActiveViewsCorner)
{
    CIoViewKLine* pKLine = ShowKLine();
    ASSERT_NE(pKLine, nullptr);
    CDlgSDBar* pBar = OpenBar();
    ASSERT_NE(pBar, nullptr);
    auto expectAtCorner = [&](CWnd* pView) {
        CRect rcView, rcBar;
        pView->GetWindowRect(&rcView);
        pBar->GetWindowRect(&rcBar);
        EXPECT_EQ(rcBar.right, rcView.right);
        EXPECT_EQ(rcBar.top, rcView.top + 25);
    };
    EXPECT_TRUE(pBar->IsWindowVisible());
    expectAtCorner(pKLine);
    CString StrTitle;
    pBar->GetWindowText(StrTitle);
    EXPECT_EQ(StrTitle, CString(L"画线工具"));
    CRect rcFirst;
    pBar->GetWindowRect(&rcFirst);
    EXPECT_EQ(OpenBar(), pBar);
    EXPECT_FALSE(pBar->IsWindowVisible());
    pBar->MoveWindow(5, 5, rcFirst.Width(), rcFirst.Height());
    EXPECT_EQ(OpenBar(), pBar);
    EXPECT_TRUE(pBar->IsWindowVisible());
    expectAtCorner(pKLine);
    CRect rc;
    pBar->GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), rcFirst.Size()) << "the bar keeps its size";
    // The chart's own button and the tool bars reach the same bar.
    frame->ShowSelfDrawBarChecked();
    pt::Pump();
    EXPECT_FALSE(pBar->IsWindowVisible());
}

// A skin change gives every button the new skin's picture in its place; a hidden bar shown again
// reloads them too.
TEST_F(DrawLineBars, ASkinChangeReloadsThePicturesInPlace)
{
    ShowKLine();
    CDlgSDBar* pBar = OpenBar();
    ASSERT_NE(pBar, nullptr);
    const int iSkin = CSkinManager::GetSkinType();
    std::map<int, std::pair<Gdiplus::Image*, CRect>> before;
    for (const auto& [iId, Btn] : pBar->GetButtons())
        before[iId] = {Btn.GetImage(), Btn.GetRect()};
    ASSERT_EQ(before.size(), 35u);
    CSkinManager::Ins()->ChangeSkinType(1 - iSkin, L"drawuser");
    pt::Pump();
    for (const auto& [iId, Btn] : pBar->GetButtons()) {
        EXPECT_NE(Btn.GetImage(), before[iId].first) << iId;
        EXPECT_EQ(Btn.GetRect(), before[iId].second) << iId;
    }
    CSkinManager::Ins()->ChangeSkinType(iSkin, L"drawuser");
    pt::Pump();
    OpenBar();  // hidden
    Gdiplus::Image* pShown = pBar->FindButton(33500)->GetImage();
    OpenBar();  // shown again
    EXPECT_NE(pBar->FindButton(33500)->GetImage(), pShown);
}

TEST_F(DrawLineBars, ClosingTheBarSwitchesTheLockOffAndCancelsTheTool)
{
    CIoViewKLine* pKLine = ShowKLine();
    ASSERT_NE(pKLine, nullptr);
    for (UINT nClose : {UINT(IDCANCEL), UINT(IDOK)}) {
        CDlgSDBar* pBar = OpenBar();
        ASSERT_NE(pBar, nullptr);
        ClickButton(pBar, 33496);
        ClickButton(pBar, 33502);
        ASSERT_TRUE(CChartRegion::IsSeffLock());
        ASSERT_EQ(CChartRegion::GetSelfDrawValue(), ESDTArc);
        pBar->SendMessage(WM_COMMAND, nClose, 0);
        pt::Pump();
        EXPECT_EQ(CDlgSDBar::GetBar(), nullptr);
        EXPECT_FALSE(CChartRegion::IsSeffLock());
        EXPECT_EQ(CChartRegion::GetSelfDrawValue(), ESDTNone);
        EXPECT_EQ(CChartRegion::GetSelfDrawRegionData(), nullptr);
    }
    // A new bar's lock starts from the chart regions' lock.
    CChartRegion::SetSelfDrawLock(true);
    CDlgSDBar* pBar = OpenBar();
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(CheckedButtons(pBar), std::set<int>{33496});
}

// Both bars' title bars carry a close button (their templates have no system menu); a click
// on it closes the bar as Escape does.
TEST_F(DrawLineBars, TheCloseButtonOnEachBarsTitleClosesIt)
{
    CIoViewKLine* pKLine = ShowKLine();
    ASSERT_NE(pKLine, nullptr);
    struct Bar {
        UINT nCommand;
        std::function<CDrawLineBar*()> get;
    };
    const Bar bars[] = {{2338, [] { return static_cast<CDrawLineBar*>(CDlgSDBar::GetBar()); }},
                        {2306, [] { return static_cast<CDrawLineBar*>(CDlgDrawAlarmBar::GetBar()); }}};
    for (const Bar& b : bars) {
        SCOPED_TRACE(b.nCommand);
        frame->SendMessage(WM_COMMAND, b.nCommand, 0);
        pt::Pump();
        CDrawLineBar* pBar = b.get();
        ASSERT_NE(pBar, nullptr);
        ASSERT_TRUE(pBar->IsCloseBtnShown());
        const CRect rcClose = pBar->GetCaptionButtonRect(HTCLOSE);
        ASSERT_FALSE(rcClose.IsRectEmpty());
        EXPECT_TRUE(pBar->GetCaptionButtonRect(HTMINBUTTON).IsRectEmpty());
        CRect rcWnd;
        pBar->GetWindowRect(&rcWnd);
        const CPoint pt(rcWnd.left + rcClose.CenterPoint().x, rcWnd.top + rcClose.CenterPoint().y);
        EXPECT_EQ(UINT(pBar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y))), UINT(HTCLOSE));
        pt::MouseDownScreen(pBar->GetSafeHwnd(), pt.x, pt.y);
        pt::MouseUpScreen(pBar->GetSafeHwnd(), pt.x, pt.y);
        pt::Pump();
        EXPECT_EQ(b.get(), nullptr);
    }
}

// A tool chosen on the bar draws its kind of line with the mouse; with the lock each drag
// draws another.
TEST_F(DrawLineBars, AChosenToolDrawsItsLineWithTheMouse)
{
    CIoViewKLine* pKLine = ShowKLine();
    ASSERT_NE(pKLine, nullptr);
    CDlgSDBar* pBar = OpenBar();
    ASSERT_NE(pBar, nullptr);
    CSelfDrawCurve* pLine = DrawWithMouse(pBar, pKLine, 33498);
    ASSERT_NE(pLine, nullptr);
    EXPECT_EQ(pLine->GetNode()->m_eType, ESDTSegment);
    EXPECT_EQ(CChartRegion::GetSelfDrawValue(), ESDTNone) << "without the lock the tool is used once";
    ClickButton(pBar, 33496);
    ASSERT_NE(DrawWithMouse(pBar, pKLine, 33520), nullptr);
    EXPECT_EQ(CChartRegion::GetSelfDrawValue(), ESDTHorizontal);
    EXPECT_EQ(pKLine->m_pRegionMain->m_aSelfDrawCurves.back()->GetNode()->m_eType, ESDTHorizontal);
}

// 设置颜色, 设置线型 and 删除全部 act on the active chart's lines, with a toast where nothing can
// be set.
TEST_F(DrawLineBars, TheLineCommandsActOnTheActiveChart)
{
    struct MenuSeen {
        int iCount = 0;
        std::vector<std::wstring> items;
    } menu;
    UINT nPick = 63081;  // 虚线
    platform::ui::SetMenuTrackHook([&](HMENU hMenu, HWND) {
        ++menu.iCount;
        menu.items.clear();
        for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i)
            menu.items.push_back(std::wstring(CMPIChildFrame::GetMenuItemText(CMenu::FromHandle(hMenu), i).GetString()));
        return nPick;
    });
    COLORREF offered = 0;
    int iColourDialogs = 0;
    auto oldDialogHook = platform::ui::SetCommonDialogHook([&](int kind, void* data) {
        if (kind != platform::ui::kColorDialog)
            return false;
        auto* cc = static_cast<CHOOSECOLORW*>(data);
        offered = cc->rgbResult;
        cc->rgbResult = RGB(10, 200, 30);
        ++iColourDialogs;
        return true;
    });

    // No chart: a toast for the colour; nothing for the style and delete all.
    ShowNoChart();
    CDlgSDBar* pBar = OpenBar();
    ASSERT_NE(pBar, nullptr);
    for (int iId : {33528, 33529, 33530})
        ClickButton(pBar, iId);
    EXPECT_EQ(toasts, std::vector<std::wstring>{L"没有激活视图可以设置"});
    EXPECT_EQ(menu.iCount, 0);
    EXPECT_EQ(iColourDialogs, 0);

    // The intraday chart: no line selected, no line-style menu; delete all empties it.
    toasts.clear();
    CIoViewTrend* pTrend = ShowTrend();
    ASSERT_NE(pTrend, nullptr);
    ASSERT_NE(DrawWithMouse(pBar, pTrend, 33498), nullptr);
    pTrend->SetSelectedCurve(nullptr);
    for (int iId : {33528, 33529})
        ClickButton(pBar, iId);
    EXPECT_EQ(toasts, std::vector<std::wstring>{L"请选中需要设置的自画线"});
    EXPECT_EQ(menu.iCount, 0);
    ClickButton(pBar, 33530);
    EXPECT_TRUE(pTrend->m_pRegionMain->m_aSelfDrawCurves.empty());

    // The K-line chart: the selected line takes the chosen colour and style; delete all keeps
    // the alarm lines.
    toasts.clear();
    CIoViewKLine* pKLine = ShowKLine();
    ASSERT_NE(pKLine, nullptr);
    CSelfDrawCurve* pLine = DrawWithMouse(pBar, pKLine, 33499);
    ASSERT_NE(pLine, nullptr);
    pLine->GetNode()->m_clr = RGB(1, 2, 3);
    pKLine->SetSelectedCurve(pLine);
    ClickButton(pBar, 33528);
    EXPECT_EQ(iColourDialogs, 1);
    EXPECT_EQ(offered, RGB(1, 2, 3)) << "the dialog starts at the line's colour";
    pt::Pump();
    EXPECT_EQ(pLine->GetNode()->m_clr, RGB(10, 200, 30));
    EXPECT_EQ(CSelfDrawNode::m_sClrDefault, RGB(10, 200, 30)) << "new lines take it too";
    EXPECT_TRUE(toasts.empty());
    pKLine->SetSelectedCurve(pLine);
    ClickButton(pBar, 33529);
    EXPECT_EQ(menu.iCount, 1);
    EXPECT_EQ(menu.items, (std::vector<std::wstring>{L"实线", L"虚线", L"正常", L"偏粗", L"粗线"}));
    EXPECT_EQ(pLine->GetNode()->m_iLineStyle, 1);
    auto* pAlarm = new CSelfDrawCurve(pKLine->m_pRegionMain);
    auto* pAlarmNode = new CSelfDrawNode();
    pAlarmNode->m_eType = ESDTAlarmLine;
    pAlarm->SetNode(pAlarmNode);
    pKLine->m_pRegionMain->AddSelfDrawCurve(pAlarm);
    ClickButton(pBar, 33530);
    EXPECT_EQ(pKLine->m_pRegionMain->m_aSelfDrawCurves, std::vector<CSelfDrawCurve*>{pAlarm});
    // A cancelled colour dialog changes nothing.
    platform::ui::SetCommonDialogHook([&](int, void*) { return false; });
    ASSERT_NE(pLine = DrawWithMouse(pBar, pKLine, 33499), nullptr);
    const COLORREF clrBefore = pLine->GetNode()->m_clr;
    pKLine->SetSelectedCurve(pLine);
    ClickButton(pBar, 33528);
    pt::Pump();
    EXPECT_EQ(pLine->GetNode()->m_clr, clrBefore);
    platform::ui::SetCommonDialogHook(oldDialogHook);
    platform::ui::SetMenuTrackHook(nullptr);
}

// The alarm-line bar chooses kinds 33 and 34 for the active chart; closing it leaves the kind.
TEST_F(DrawLineBars, TheAlarmBarChoosesTheAlarmKindsAndItsClosingLeavesThem)
{
    CIoViewKLine* pKLine = ShowKLine();
    ASSERT_NE(pKLine, nullptr);
    frame->SendMessage(WM_COMMAND, 2306, 0);
    pt::Pump();
    CDlgDrawAlarmBar* pBar = CDlgDrawAlarmBar::GetBar();
    ASSERT_NE(pBar, nullptr);
    EXPECT_TRUE(pBar->IsWindowVisible());
    CString StrTitle;
    pBar->GetWindowText(StrTitle);
    EXPECT_EQ(StrTitle, CString(L"画线预警"));
    EXPECT_EQ(Rows(pBar), (std::vector<std::vector<int>>{{33575, 33576}}));
    EXPECT_EQ(pBar->FindButton(33575)->GetRect().left, 14);
    EXPECT_EQ(pBar->FindButton(33576)->GetRect().left, pBar->FindButton(33575)->GetRect().right + 10);
    CRect rcView, rcBar;
    pKLine->GetWindowRect(&rcView);
    pBar->GetWindowRect(&rcBar);
    EXPECT_EQ(rcBar.right, rcView.right);
    EXPECT_EQ(rcBar.top, rcView.top + 25);
    struct Case {
        int iButton;
        int iKind;
    } const cases[] = {{33575, ESDTAlarmLine}, {33576, ESDTAlarmChannel}};
    for (const Case& c : cases) {
        ClickButton(pBar, c.iButton);
        EXPECT_EQ(CChartRegion::GetSelfDrawValue(), c.iKind);
        EXPECT_EQ(CChartRegion::GetSelfDrawRegionData(), static_cast<IChartRegionData*>(pKLine));
        EXPECT_TRUE(CheckedButtons(pBar).empty());
    }
    EXPECT_EQ(pBar->GetTipText(33575), CString(L"画线预警-直线"));
    EXPECT_EQ(pBar->GetTipText(33576), CString(L"画线预警-价格通道线"));
    pBar->SendMessage(WM_COMMAND, IDCANCEL, 0);
    pt::Pump();
    EXPECT_EQ(CDlgDrawAlarmBar::GetBar(), nullptr);
    EXPECT_EQ(CChartRegion::GetSelfDrawValue(), ESDTAlarmChannel);
    EXPECT_EQ(CChartRegion::GetSelfDrawRegionData(), static_cast<IChartRegionData*>(pKLine));
    // With no chart active the kind goes with no chart.
    ShowNoChart();
    frame->SendMessage(WM_COMMAND, 2306, 0);
    pt::Pump();
    ASSERT_NE(pBar = CDlgDrawAlarmBar::GetBar(), nullptr);
    ClickButton(pBar, 33575);
    EXPECT_EQ(CChartRegion::GetSelfDrawValue(), ESDTAlarmLine);
    EXPECT_EQ(CChartRegion::GetSelfDrawRegionData(), nullptr);
}

// The tip shows the button's text while the mouse moves over it, changes with the button and
// hides two seconds after the last move.
TEST_F(DrawLineBars, TheTipNamesTheButtonAndHidesTwoSecondsAfterTheLastMove)
{
    ShowKLine();
    CDlgSDBar* pBar = OpenBar();
    ASSERT_NE(pBar, nullptr);
    pt::FreezeClock(true);
    // Two moves over the button: the first onto it, the second within it.
    auto moveOver = [&](int iId) {
        const CPoint c = pBar->FindButton(iId)->GetRect().CenterPoint();
        pt::MouseMove(pBar->GetSafeHwnd(), c.x, c.y);
        pt::Pump();
        pt::MouseMove(pBar->GetSafeHwnd(), c.x + 1, c.y);
        pt::Pump();
    };
    moveOver(33500);
    EXPECT_EQ(pBar->GetHoveredId(), 33500);
    EXPECT_TRUE(pBar->GetTipWnd().IsShowing());
    EXPECT_EQ(pBar->GetTipWnd().GetShowText(), CString(L"价格通道线"));
    moveOver(33496);
    EXPECT_TRUE(pBar->GetTipWnd().IsShowing());
    EXPECT_EQ(pBar->GetTipWnd().GetShowText(), CString(L"锁定"));
    pt::AdvanceClock(1500);
    pt::Pump();
    EXPECT_TRUE(pBar->GetTipWnd().IsShowing());
    moveOver(33496);
    pt::AdvanceClock(1500);
    pt::Pump();
    EXPECT_TRUE(pBar->GetTipWnd().IsShowing()) << "each move restarts the two seconds";
    pt::AdvanceClock(600);
    pt::Pump();
    EXPECT_FALSE(pBar->GetTipWnd().IsShowing());
    EXPECT_EQ(pBar->GetHoveredId(), 33496) << "the button stays hovered";
    pt::FreezeClock(false);
}

} // namespace
