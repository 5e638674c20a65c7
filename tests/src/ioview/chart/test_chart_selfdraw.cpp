// User-drawn lines and indicator menus: the drawn-line menu per kind, each command's effect on
// the node, deletion of one, a region's and all lines, saved lines restored, line alarms handed
// to the alarm store, the indicator menu, deletion, title buttons and usage notes, the picture.
#include "chart_test_view.h"

#include "app/AppServices.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "dialog/alarm/AlarmCenter.h"
#include "dialog/alarm/DlgDrawAlarmTip.h"
#include "ctrlpack/NewMenu.h"
#include "indicalc/FormulaLib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace pt = platform::test;

namespace {

// The menu flattened: items by text joined with "|", pop-ups as "text{...}", separators "-".
std::wstring Flatten(CNewMenu* pMenu)
{
    // Positions are walked, not ids, so separators and pop-ups take their turn too. A menu with
    // the items A and B, a separator and a pop-up C holding D gives "A|B|-|C{D}"; an empty menu
    // gives an empty string.
    std::wstring s;
    const int n = int(pMenu->GetMenuItemCount());
    for (int i = 0; i < n; ++i) {
        if (i)
            s += L"|";
        // The lookup has to be by position: separators share the id 0 and a pop-up has no command
        // id, so a lookup by id could not reach them.
        CNewMenuItemData* d = pMenu->FindMenuItem(UINT(i), MF_BYPOSITION);
        CNewMenu* pSub = pMenu->GetSubMenu(i);
        // This test comes before the id test because GetMenuItemID returns UINT(-1) for a pop-up.
        // It would otherwise pass for a plain item and lose what it holds.
        if (pSub) {
            s += std::wstring(d ? d->GetString().GetString() : L"?") + L"{" + Flatten(pSub) + L"}";
            continue;
        }
        // Id 0 is taken as a separator, so a command that carried the id 0 would show as "-" as
        // well.
        if (pMenu->GetMenuItemID(i) == 0) {
            s += L"-";
            continue;
        }
        s += d ? d->GetString().GetString() : L"?";
    }
    return s;
}

// A chart view that answers for the user. Its overrides record what the chart asked for and hand
// back the answers set in the fields below, so a command runs to its end without waiting for
// input. bRealEditor and bRealDialogs send two of the calls on to CIoViewChart instead.
class CDrawView : public charttest::CTestChartView {
public:
    CDrawView() : CTestChartView(1) {}
    void TrackChartMenu(CNewMenu* pPopup, CPoint ptScreen) override
    {
        // The text is taken while the menu is open. aMenus grows with each menu, so tests can
        // count them, while aIds starts afresh and describes the last menu alone.
        aMenus.push_back(Flatten(pPopup));
        aIds.clear();
        // Top-level entries only: a pop-up adds UINT(-1) here and the ids inside it are not
        // listed.
        for (int i = 0; i < int(pPopup->GetMenuItemCount()); ++i)
            aIds.push_back(pPopup->GetMenuItemID(i));
        ptMenu = ptScreen;
    }
    bool ChooseDrawingColor(COLORREF& clr) override
    {
        // Kept before the answer is chosen, so a test can check the starting colour of a cancelled
        // dialog as well.
        clrStart = clr;
        if (!bChooseOk)
            return false;
        clr = clrChoose;
        return true;
    }
    int RunFormulaEditorOn(CFormularContent* pFormula, bool bEditable, CFormularContent& Result, int& iChanged) override
    {
        if (bRealEditor)
            return CIoViewChart::RunFormulaEditorOn(pFormula, bEditable, Result, iChanged);
        // The name is noted before the answer, so a cancelled edit is recorded too. A null formula
        // is recorded as an empty name.
        aEdited.push_back(pFormula ? std::wstring(pFormula->name.GetString()) : L"");
        bEditorEditable = bEditable;
        if (!bEditorOk)
            return IDCANCEL;
        // The result is a full copy with a changed description. That text turning up in the stored
        // content shows that the edited result was taken over, not just the button noticed.
        Result.Assign(*pFormula);
        Result.descripion = L"改过的说明";
        iChanged = iEditorChange;
        return IDOK;
    }
    bool RunSelfDrawParamDialog(float a[10]) override
    {
        if (bRealDialogs)
            return CIoViewChart::RunSelfDrawParamDialog(a);
        // A negative value plays the Cancel button, which is the default. Zero counts as an
        // accepted level, since 0 is a legal percentage.
        if (fPercent0 < 0)
            return false;
        // Just the first of the ten levels is changed; the others go back as they came in.
        a[0] = fPercent0;
        return true;
    }
    // This handler and the next record the id and do not call the base class, so a test sees where
    // a button was sent without its effect.
    void HandleChartRegionIndexBnt(int i) override { aIndexBtns.push_back(i); }
    void HandleChartRegionOverlayMerchBnt(int i) override { aOverlayBtns.push_back(i); }
    void NotifyViewsFormulaChanged(int iType, const CString& StrName) override
    {
        // Type and name are joined to one string, as "2:MACD", so one comparison checks both.
        aNotified.push_back(std::to_wstring(iType) + L":" + StrName.GetString());
    }
    using CIoViewChart::DeleteCurrentIndex;

    std::vector<std::wstring> aMenus;
    std::vector<UINT> aIds;
    CPoint ptMenu;
    bool bChooseOk = true;
    COLORREF clrChoose = RGB(10, 200, 30), clrStart = 0;
    bool bEditorOk = true, bEditorEditable = false;
    bool bRealEditor = false;  // the program's formula editor instead of the script
    bool bRealDialogs = false;  // the program's line dialogs, driven by the fixture's fnDrive
    // Handed to the chart as iChanged. The tests below expect 1 to be announced to the views as
    // type 2 and 2 as type 0.
    int iEditorChange = 1;
    std::vector<std::wstring> aEdited, aNotified;
    float fPercent0 = -1;
    std::vector<int> aIndexBtns, aOverlayBtns;
};

// Gives each test a parent window with a chart of 80 bars, a main region and one sub region. Modal
// dialogs are answered by a hook, because an open one would stop the run.
class ChartSelfDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store is a single instance shared by the tests, so alarm lines left by an earlier
        // one would upset the counts here.
        CDrawAlarmManager::Instance()->Clear();
        // The tip that follows a drawn alarm line is answered here ("我知道了"), never left open.
        oldModal = platform::ui::SetModalHook([this](HWND h) {
            // The caption is read first, since the window may be gone once it has been answered.
            wchar_t szCaption[64] = {};
            ::GetWindowTextW(h, szCaption, 64);
            aModals.push_back(szCaption);
            // A driver set by the test replaces the standard answers below altogether, including
            // the tick.
            if (fnDrive) {
                fnDrive(h);
                // If the driver left the dialog open, it is cancelled here so that the run goes
                // on. IsWindow comes first because the handle may already be dead.
                if (::IsWindow(h) && ::IsWindowVisible(h))
                    ::EndDialog(h, IDCANCEL);
                return false;
            }
            // The box is ticked before the button is pressed, as the click may close the dialog.
            if (bTickNoMore)
                ::CheckDlgButton(h, CDlgDrawAlarmTip::IDC_NO_MORE, BST_CHECKED);
            ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(CDlgDrawAlarmTip::IDC_GOT_IT, BN_CLICKED), 0);
            // A dialog without the tip's button is still open at this point and gets a Cancel
            // instead.
            if (::IsWindow(h) && ::IsWindowVisible(h))
                ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return false;
        });
        merch = center.Add(0, 0, L"600001", L"测试股份");
        // The modal hook is installed before the first ASSERT. TearDown runs even when SetUp
        // fails, and it puts oldModal back, so oldModal must hold the earlier hook by then.
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 800, 500, nullptr, nullptr));
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent, 1));
        view.SetCenterManager(&center);
        pt::Pump();
        // An ASSERT, since Sub() reads m_SubRegions[0] without a check and most of the tests would
        // go on to use it.
        ASSERT_EQ(view.AddSubRegion(0, 0, 0, 130), 1);
        // Eighty bars give the indexes 0 to 79. The bar numbers passed to Draw must stay in that
        // range, because they are not checked there.
        bars = charttest::MakeBars(80);
        view.ShowBars(merch, bars);
        view.RefreshRegion();
        // Works off the posted messages, so a test that counts later effects starts with none
        // waiting.
        pt::Pump();
    }
    void TearDown() override
    {
        // The child window goes before its parent, and the hook is put back after both, so a
        // dialog raised while they close is still answered. The hook holds this fixture and must
        // not outlive it.
        view.DestroyWindow();
        parent.DestroyWindow();
        platform::ui::SetModalHook(std::move(oldModal));
        CDrawAlarmManager::Instance()->Clear();
    }
    // A line of the kind from bar i1 to bar i2 (closing prices) on the region.
    CSelfDrawCurve* Draw(CChartRegion* pRegion, int iKind, int i1 = 20, int i2 = 60)
    {
        // The node is filled in, handed to the curve, and the curve to the region. The fixture
        // keeps no list of them and frees neither.
        auto* n = new CSelfDrawNode;
        n->m_eType = iKind;
        // Merchandise, market and code are set as for a line drawn by hand. A line of another
        // merchandise is not shown, not hit and not removed by DelAllSelfDrawCurves.
        n->m_pMerch = merch;
        n->m_iMarketId = merch->GetMarketId();
        n->m_StrMerchCode = merch->GetCode();
        // Despite its name the field holds the cycle the line was drawn on; a line drawn with the
        // mouse on this chart has ENTIDay here.
        n->m_iFirst = view.GetSelfDrawCycleKey();
        // Anchors are stored as times, not bar numbers, so bars 20 and 60 become the times of
        // those two bars, narrowed to 32 bits.
        n->m_iTime1 = int32_t(bars[size_t(i1)].m_TimeCurrent.GetTime());
        n->m_iTime2 = int32_t(bars[size_t(i2)].m_TimeCurrent.GetTime());
        n->m_fPrice1 = bars[size_t(i1)].m_fPriceClose;
        n->m_fPrice2 = bars[size_t(i2)].m_fPriceClose;
        auto* c = new CSelfDrawCurve(pRegion);
        c->SetNode(n);
        pRegion->AddSelfDrawCurve(c);
        return c;
    }
    CChartRegion* Sub() { return view.m_SubRegions[0].m_pSubRegionMain; }
    // An indicator set of the main record with a library copy of the formula and its curves.
    T_IndexParam* AddSet(CChartRegion* pRegion, const wchar_t* pszName, int iLines)
    {
        auto* p = new T_IndexParam;
        wcsncpy(p->strIndexName, pszName, 255);
        p->id = 7001;
        p->pContent = CFormulaLib::instance()->AllocContent(p->id, pszName);
        p->pRegion = pRegion;
        for (int i = 0; i < iLines; ++i) {
            // Each line gets an empty node sequence, a curve made by the region and a drawer. The
            // curves therefore count in GetCurveNum but have no values to show.
            auto* l = new CIndexNodeList;
            l->m_pNodesShow = new CNodeSequence;
            l->m_pCurve = pRegion->CreateCurve(ECFIndexBase);
            l->m_pCurve->AttatchNodes(l->m_pNodesShow);
            l->m_pCurve->AttatchDrawer(new CIndexDrawer(&view, indicalc::EIDSLine, indicalc::EIDSENone, 1, -1, 0));
            p->aIndexLines.Add(l);
        }
        // The set is entered in the main record even when its curves lie on a sub region.
        // FindIndexParamByName finds it from there.
        view.m_MerchParamArray[0]->AddIndexParam(&view, p);
        return p;
    }
    // Counts the slots of the list, so a null entry counts as well.
    size_t Count(CChartRegion* p) const { return p->m_aSelfDrawCurves.size(); }

    // Members are destroyed in reverse order: the view goes before the parent, the bars and the
    // centre whose merchandise it points at. Moving the view above them would turn that round.
    charttest::CMerchCenter center;
    CMerch* merch = nullptr;
    std::vector<CKLine> bars;
    CWnd parent;
    CDrawView view;
    platform::ui::ModalHook oldModal;
    std::vector<std::wstring> aModals;  // captions of the modal dialogs answered
    std::function<void(HWND)> fnDrive;  // drives the modal dialogs instead, when set
    bool bTickNoMore = false;
};

// ---- names and the menu ---------------------------------------------------------------------------

TEST(ChartSelfDrawNames, KindsAreNamedAndUnknownKindsAreDrawnLines)
{
    // 7 and 9 lie between named kinds, 40 above them and -1 below. All four must fall back to the
    // general name instead of failing or borrowing a neighbour's.
    const struct {
        int iKind;
        const wchar_t* pszName;
    } cases[] = {{0, L"箭头"},          {1, L"线段"},        {6, L"黄金分割线"},       {7, L"自画线"},
                 {9, L"自画线"},        {19, L"江恩角度线"}, {20, L"45°向上"},         {31, L"设置颜色"},
                 {32, L"高低线"},       {33, L"画线预警-直线"}, {34, L"画线预警-价格通道线"}, {40, L"自画线"},
                 {-1, L"自画线"}};
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(CIoViewChart::GetSelfDrawName(c.iKind).GetString()), c.pszName) << c.iKind;
}

TEST_F(ChartSelfDraw, TheMenuOfEachKindHoldsItsItems)
{
    // The line-style pop-up is the same text in each row that has it, so it is written once. kHead
    // ends in "|-|", which lets a row add its own items straight after it.
    const std::wstring kStyle = L"设置线型{实线|虚线|-|正常|偏粗|粗线}";
    const std::wstring kHead = L"设置颜色|设置坐标|" + kStyle + L"|-|";
    // Kind 19 reads the extend flag the other way round. With 0 it offers 取消延伸 and with 1 延伸画线,
    // whereas kinds 1 and 13 offer 取消延伸 at 1. The rows pin both directions, so one common rule for
    // the three kinds would fail.
    const struct {
        int iKind;
        int iExtend;
        bool bShowData;
        std::wstring menu;
    } cases[] = {
        {6, 0, false, kHead + L"设置参数|删除[黄金分割线]"},
        {1, 1, false, kHead + L"取消延伸|复制线段|显示数据|删除[线段]"},
        {1, 0, true, kHead + L"延伸线段|复制线段|隐藏数据|删除[线段]"},
        {0, 0, false, kHead + L"延伸线段|复制线段|显示数据|删除[箭头]"},
        {13, 0, false, kHead + L"延伸画线|删除[矩形回归带]"},
        {13, 1, false, kHead + L"取消延伸|删除[矩形回归带]"},
        {19, 1, false, kHead + L"延伸画线|删除[江恩角度线]"},
        {19, 0, false, kHead + L"取消延伸|删除[江恩角度线]"},
        {32, 0, false, L"设置颜色|" + kStyle + L"|-|删除[高低线]"},
        {2, 0, false, kHead + L"删除[直线]"},
        {40, 0, false, kHead + L"删除[自画线]"},
        {33, 0, false, L"删除[画线预警-直线]"},
        {34, 0, false, L"删除[画线预警-价格通道线]"},
    };
    // The lines of earlier rows stay on the region at the same place. That does no harm, because
    // the curve is passed to the menu call and not found by a hit test.
    for (const auto& c : cases) {
        CSelfDrawCurve* p = Draw(view.m_pRegionMain, c.iKind);
        // The node is set before the menu opens, since the wording of the extend and data items is
        // chosen from it.
        p->GetNode()->m_iExtend = c.iExtend;
        p->GetNode()->m_bShowData = c.bShowData;
        // Cleared here, so a size of one below means that this call opened exactly one menu.
        view.aMenus.clear();
        view.DoRegionMenu2(view.m_pRegionMain, p, 100, 120);
        ASSERT_EQ(view.aMenus.size(), 1u) << c.iKind;
        EXPECT_EQ(view.aMenus[0], c.menu) << c.iKind;
        EXPECT_EQ(view.m_pSelectedCurve, p);
        EXPECT_EQ(view.m_pRegionCurrent, view.m_pRegionMain);
        // Deletion is the last entry for each kind listed, the short menus of 33 and 34 included.
        EXPECT_EQ(view.aIds.back(), UINT(CIoViewChart::kCmdSdDelete));
    }
    // The menu opens at the screen point of the client point.
    CPoint pt(100, 120);
    view.ClientToScreen(&pt);
    EXPECT_EQ(view.ptMenu, pt);
}

TEST_F(ChartSelfDraw, NoMenuWithoutACurveOrANode)
{
    view.DoRegionMenu2(view.m_pRegionMain, nullptr, 10, 10);
    auto* bare = new CSelfDrawCurve(view.m_pRegionMain);
    view.m_pRegionMain->AddSelfDrawCurve(bare);
    // Sub() is passed although the curve lies on the main region. The call before passed the main
    // region, so finding Sub() afterwards can only come from this call.
    view.DoRegionMenu2(Sub(), bare, 10, 10);
    EXPECT_TRUE(view.aMenus.empty());
    EXPECT_EQ(view.m_pRegionCurrent, Sub()) << "the region is kept before the node is looked at";
}

// ---- commands -------------------------------------------------------------------------------------

TEST_F(ChartSelfDraw, EachCommandChangesTheSelectedNode)
{
    struct Case {
        int iKind;
        UINT nId;
        std::function<bool(const CSelfDrawNode&)> check;
        bool bChanged;
    };
    // 33481 turns the extension on for all three kinds, but kind 19 is expected to stay unmarked:
    // its row has m_iExtend at 1 and m_bChanged false.
    const Case cases[] = {
        {1, 63080, [](const CSelfDrawNode& n) { return n.m_iLineStyle == 0; }, true},
        {1, 63081, [](const CSelfDrawNode& n) { return n.m_iLineStyle == 1; }, true},
        {1, 63082, [](const CSelfDrawNode& n) { return n.m_iLineThick == 1; }, true},
        {1, 63083, [](const CSelfDrawNode& n) { return n.m_iLineThick == 2; }, true},
        {1, 63084, [](const CSelfDrawNode& n) { return n.m_iLineThick == 3; }, true},
        {1, 33481, [](const CSelfDrawNode& n) { return n.m_iExtend == 1; }, true},
        {13, 33481, [](const CSelfDrawNode& n) { return n.m_iExtend == 1; }, true},
        {19, 33481, [](const CSelfDrawNode& n) { return n.m_iExtend == 1; }, false},
        {1, 33483, [](const CSelfDrawNode& n) { return n.m_bShowData; }, true},
    };
    for (const Case& c : cases) {
        CSelfDrawCurve* p = Draw(view.m_pRegionMain, c.iKind);
        // The style starts opposite to the one wanted. For 63081 it is 1 - 1 = 0 and for the other
        // commands 1 - 0 = 1, so 63080 has to bring it from 1 to 0. A command that did nothing
        // would fail its check.
        p->GetNode()->m_iLineStyle = 1 - int(c.nId == 63081);
        // Opening the menu is what selects the curve; the command that follows takes its target
        // from there.
        view.DoRegionMenu2(view.m_pRegionMain, p, 100, 120);
        EXPECT_TRUE(view.OnSelfDrawCommand(c.nId));
        EXPECT_TRUE(c.check(*p->GetNode())) << c.nId << " kind " << c.iKind;
        EXPECT_EQ(p->GetNode()->m_bChanged, c.bChanged) << c.nId << " kind " << c.iKind;
    }
    // Extending twice takes the extension back.
    CSelfDrawCurve* p = Draw(view.m_pRegionMain, 1);
    view.DoRegionMenu2(view.m_pRegionMain, p, 100, 120);
    // One menu serves both commands, as the selection outlasts the first. The flag goes from 0 to
    // 1 and back to 0.
    view.OnSelfDrawCommand(33481);
    view.OnSelfDrawCommand(33481);
    EXPECT_EQ(p->GetNode()->m_iExtend, 0);
    EXPECT_FALSE(view.OnSelfDrawCommand(34020)) << "not a drawn-line command";
}

TEST_F(ChartSelfDraw, TheColourArrivesByMessageAndACancelledDialogChangesNothing)
{
    CSelfDrawCurve* p = Draw(view.m_pRegionMain, 2);
    p->GetNode()->m_clr = RGB(1, 2, 3);
    view.DoRegionMenu2(view.m_pRegionMain, p, 100, 120);
    view.bChooseOk = false;
    view.OnSelfDrawCommand(33478);
    // The colour is set through a posted message. Without this pump the check below would hold
    // even if the cancelled dialog had posted one.
    pt::Pump();
    EXPECT_EQ(view.clrStart, RGB(1, 2, 3)) << "the dialog starts from the node's colour";
    EXPECT_EQ(p->GetNode()->m_clr, RGB(1, 2, 3));
    view.bChooseOk = true;
    view.OnSelfDrawCommand(33478);
    EXPECT_EQ(p->GetNode()->m_clr, RGB(1, 2, 3)) << "applied when the posted message arrives";
    pt::Pump();
    EXPECT_EQ(p->GetNode()->m_clr, view.clrChoose);
    EXPECT_TRUE(p->GetNode()->m_bChanged);
}

TEST_F(ChartSelfDraw, CopyingPutsACopyOnTheRegionThatFollowsTheMouse)
{
    CSelfDrawCurve* p = Draw(view.m_pRegionMain, 1);
    // An unusual colour, so that a copied node can be told from a fresh one.
    p->GetNode()->m_clr = RGB(9, 9, 9);
    view.DoRegionMenu2(view.m_pRegionMain, p, 150, 90);
    EXPECT_EQ(view.m_ptSelfDrawMenu, CPoint(150, 90));
    ASSERT_TRUE(view.OnSelfDrawCommand(33482));
    ASSERT_EQ(Count(view.m_pRegionMain), 2u);
    CSelfDrawCurve* pCopy = view.m_pRegionMain->m_aSelfDrawCurves[1];
    // The copy needs a node of its own, or dragging it would move the first line as well.
    EXPECT_NE(pCopy->GetNode(), p->GetNode());
    EXPECT_EQ(pCopy->GetNode()->m_clr, RGB(9, 9, 9));
    EXPECT_EQ(pCopy->GetNode()->m_iTime1, p->GetNode()->m_iTime1);
    // The copy is held by its body and the region is in its moving state, as if the user had
    // pressed on it, so the next mouse move carries it along.
    EXPECT_EQ(pCopy->m_iHitState, int(ESDHBody));
    EXPECT_TRUE(view.m_pRegionMain->GetFlag() & ECRFMovingSelfDraw);
    ::ReleaseCapture();

    // A negative menu point copies nothing.
    view.m_ptSelfDrawMenu = CPoint(-1, 5);
    // Only x is negative here, so one bad coordinate is enough to refuse the copy. The command
    // still runs, but the count stays at 2.
    view.OnSelfDrawCommand(33482);
    EXPECT_EQ(Count(view.m_pRegionMain), 2u);
}

TEST_F(ChartSelfDraw, DeletingTheSelectedLineAndCommandsAfterwardsDoNothing)
{
    // A second line stands by to show that later commands without a selection do not fall on
    // whatever line is left.
    CSelfDrawCurve* keep = Draw(view.m_pRegionMain, 2);
    CSelfDrawCurve* p = Draw(view.m_pRegionMain, 3);
    view.DoRegionMenu2(view.m_pRegionMain, p, 100, 120);
    ASSERT_TRUE(view.OnSelfDrawCommand(33480));
    ASSERT_EQ(Count(view.m_pRegionMain), 1u);
    EXPECT_EQ(view.m_pRegionMain->m_aSelfDrawCurves[0], keep);
    // The pointer has to be cleared with the deletion, or the next command would work on a curve
    // that is gone.
    EXPECT_EQ(view.m_pSelectedCurve, nullptr);
    const int iStyle = keep->GetNode()->m_iLineStyle;
    // True means that the id belongs to the drawn lines, not that something was changed. With
    // nothing selected each of these is still claimed and has no effect.
    for (UINT nId : {63081u, 63084u, 33481u, 33482u, 33483u, 33478u, 33480u})
        EXPECT_TRUE(view.OnSelfDrawCommand(nId));
    pt::Pump();
    EXPECT_EQ(Count(view.m_pRegionMain), 1u);
    EXPECT_EQ(keep->GetNode()->m_iLineStyle, iStyle);
    EXPECT_FALSE(keep->GetNode()->m_bChanged);
}

// A chosen menu item arrives as a command to the chart's window.
TEST_F(ChartSelfDraw, MenuCommandsReachTheChartAsWindowCommands)
{
    Draw(view.m_pRegionMain, 2);
    CSelfDrawCurve* p = Draw(view.m_pRegionMain, 3);
    view.DoRegionMenu2(view.m_pRegionMain, p, 100, 120);
    // SendMessage returns after the command has been handled, so no pump is needed before the
    // checks.
    view.SendMessage(WM_COMMAND, CIoViewChart::kCmdSdDelete, 0);
    EXPECT_EQ(Count(view.m_pRegionMain), 1u);
    EXPECT_EQ(view.m_pSelectedCurve, nullptr);
    T_IndexParam* pSet = AddSet(Sub(), L"MACD", 3);
    ASSERT_NE(pSet, nullptr);
    // Set by hand in place of opening the indicator menu, which would keep the curve here.
    view.m_pCurveCurrent = pSet->aIndexLines[0]->m_pCurve;
    view.SendMessage(WM_COMMAND, CIoViewChart::kCmdIndexDelete, 0);
    EXPECT_EQ(view.FindIndexParamByName(L"MACD"), nullptr);
}

TEST_F(ChartSelfDraw, GoldenSectionParametersAreClassWideAndMarkAGoldenLine)
{
    // The percentages are static and outlive the test, so the first is saved here and put back at
    // the end.
    const float old0 = CSelfDrawNode::m_saHjfgPercent[0];
    CSelfDrawCurve* p = Draw(view.m_pRegionMain, 6);
    CSelfDrawCurve* seg = Draw(view.m_pRegionMain, 1);
    view.DoRegionMenu2(view.m_pRegionMain, p, 100, 120);
    EXPECT_TRUE(view.OnSelfDrawCommand(8801));  // cancelled: nothing changes
    EXPECT_EQ(CSelfDrawNode::m_saHjfgPercent[0], old0);
    EXPECT_FALSE(p->GetNode()->m_bChanged);
    // 0.25 and 0.5 are exact in a float, which is why the levels can be compared for equality
    // here.
    view.fPercent0 = 0.25f;
    EXPECT_TRUE(view.OnSelfDrawCommand(8801));
    EXPECT_EQ(CSelfDrawNode::m_saHjfgPercent[0], 0.25f);
    EXPECT_TRUE(p->GetNode()->m_bChanged);
    // Another kind selected: the percentages change, the line is not marked.
    view.DoRegionMenu2(view.m_pRegionMain, seg, 100, 120);
    view.fPercent0 = 0.5f;
    view.OnSelfDrawCommand(8801);
    EXPECT_EQ(CSelfDrawNode::m_saHjfgPercent[0], 0.5f);
    EXPECT_FALSE(seg->GetNode()->m_bChanged);
    CSelfDrawNode::m_saHjfgPercent[0] = old0;
}

// The chart keeps the golden-section levels as fractions; its dialog shows them as percentages
// (the first level may be 0) and gives them back sorted, divided by 100.
TEST_F(ChartSelfDraw, TheGoldenSectionDialogEditsTheLevelsAsPercentages)
{
    float saved[10];
    std::copy(std::begin(CSelfDrawNode::m_saHjfgPercent), std::end(CSelfDrawNode::m_saHjfgPercent), saved);
    const float start[10] = {0.0f, 0.236f, 0.382f, 0.5f, 0.618f, 0.809f, 1.0f, 1.618f, 0, 0};
    std::copy(std::begin(start), std::end(start), CSelfDrawNode::m_saHjfgPercent);
    view.bRealDialogs = true;
    std::vector<std::wstring> shown;
    // Nine fields face ten stored levels. The tenth has no field, and 0 is expected in it after
    // OK.
    const int kEdits[9] = {1983, 1984, 1985, 1986, 1987, 1988, 1989, 1990, 1440};
    // A null entry leaves its field as shown. After typing, the fields hold 61.8, 23.6, 38.2, 50,
    // 61.8, 80.9, 100, 161.8 and 0.
    const wchar_t* const typed[9] = {L"61.8", L"23.6", L"38.2", nullptr, nullptr, nullptr, nullptr, nullptr, L"0"};
    fnDrive = [&](HWND h) {
        for (int i = 0; i < 9; ++i) {
            wchar_t buf[32] = {};
            ::GetDlgItemTextW(h, kEdits[i], buf, 32);
            // The shown text is kept before the field is overwritten, so the list describes what
            // the dialog opened with.
            shown.push_back(buf);
            if (typed[i])
                ::SetDlgItemTextW(h, kEdits[i], typed[i]);
        }
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    EXPECT_TRUE(view.OnSelfDrawCommand(8801));
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"0", L"23.6", L"38.2", L"50", L"61.8", L"80.9", L"100", L"161.8", L"0"}));
    // Sorted, the nine fields are 0, 23.6, 38.2, 50, 61.8, 61.8, 80.9, 100 and 161.8. The value
    // entered twice is kept twice, and 161.8 lands at index 8 as 1.618.
    const float want[10] = {0, 0.236f, 0.382f, 0.5f, 0.618f, 0.618f, 0.809f, 1.0f, 1.618f, 0};
    // Compared with a tolerance, since the levels pass through percentages and text and need not
    // come back bit for bit.
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(CSelfDrawNode::m_saHjfgPercent[i], want[i], 1e-6) << i;
    // Cancelled: the levels stay.
    fnDrive = [](HWND h) { ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); };
    view.OnSelfDrawCommand(8801);
    // Index 8 was 0 at the start and got 1.618 from the accepted run, so it shows that the cancel
    // kept that run's result.
    EXPECT_NEAR(CSelfDrawNode::m_saHjfgPercent[8], 1.618f, 1e-6);
    std::copy(std::begin(saved), std::end(saved), CSelfDrawNode::m_saHjfgPercent);
}

// 设置坐标 opens the anchor dialog over the chart's bars, with the prices of the main region's
// value axis as the range: a value above it is stored as its highest price.
TEST_F(ChartSelfDraw, TheAnchorDialogMovesALineWithinTheShownPrices)
{
    view.bRealDialogs = true;
    CSelfDrawCurve* p = Draw(view.m_pRegionMain, ESDTPriceChannel);
    view.DoRegionMenu2(view.m_pRegionMain, p, 100, 120);
    CPriceToAxisYObject& axis = view.m_pRegionMain->GetAxisCurve()->GetAxisYCalcObject();
    float fHigh = 0;
    // The top of the axis is turned back into a price, which gives the highest value the dialog is
    // expected to accept.
    ASSERT_TRUE(axis.AxisYToPriceY(axis.GetAxisYMax(), fHigh));
    int iBars = 0;
    // The driver picks entry 30 of the bar list and types a price far above the axis. CB_SETCURSEL
    // does not notify the dialog, so CBN_SELCHANGE is sent by hand; without it the dialog would
    // not hear of the new bar.
    fnDrive = [&](HWND h) {
        iBars = int(::SendDlgItemMessageW(h, 1048, CB_GETCOUNT, 0, 0));
        ::SendDlgItemMessageW(h, 1048, CB_SETCURSEL, 30, 0);
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(1048, CBN_SELCHANGE), LPARAM(::GetDlgItem(h, 1048)));
        ::SetDlgItemTextW(h, 1211, L"99999");
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    EXPECT_TRUE(view.OnSelfDrawCommand(CIoViewChart::kCmdSdCoord));
    // The list is built from the bars the chart shows, so index 30 counts in this sequence and not
    // in the fixture's bars.
    CNodeSequence* pShown = view.m_MerchParamArray[0]->m_pKLinesShow;
    ASSERT_NE(pShown, nullptr);
    EXPECT_EQ(iBars, pShown->GetSize());
    EXPECT_EQ(p->GetNode()->m_iTime2, int32_t(pShown->GetNodes()[30].m_iID));
    // The 99999 typed in is cut to the top of the axis, and the third price is the one this field
    // feeds.
    EXPECT_FLOAT_EQ(p->GetNode()->m_fPrice3, fHigh);
    EXPECT_TRUE(p->GetNode()->m_bChanged);
}

// ---- deletion and restoring ------------------------------------------------------------------------

TEST_F(ChartSelfDraw, ARegionLosesItsLinesButKeepsAlarmLines)
{
    Draw(view.m_pRegionMain, 1);
    // The alarm line stands between two plain ones, so the deletion has to step over it and still
    // remove the neighbour behind it.
    CSelfDrawCurve* alarm = Draw(view.m_pRegionMain, 33);
    CSelfDrawCurve* p = Draw(view.m_pRegionMain, 2);
    // The list may hold null entries. The region must cope with one, and the count of 1 below
    // shows that it is dropped too.
    view.m_pRegionMain->m_aSelfDrawCurves.push_back(nullptr);
    CSelfDrawCurve* sub = Draw(Sub(), 12);
    // Selecting a line that is about to go shows that the selection is cleared along with it.
    view.DoRegionMenu2(view.m_pRegionMain, p, 100, 120);
    view.DelRegionSelfDrawCurves(view.m_pRegionMain);
    ASSERT_EQ(Count(view.m_pRegionMain), 1u);
    EXPECT_EQ(view.m_pRegionMain->m_aSelfDrawCurves[0], alarm);
    EXPECT_EQ(view.m_pSelectedCurve, nullptr);
    ASSERT_EQ(Count(Sub()), 1u) << "other regions keep theirs";
    EXPECT_EQ(Sub()->m_aSelfDrawCurves[0], sub);

    CSelfDrawCurve* last = Draw(view.m_pRegionMain, 4);
    view.DoRegionMenu2(view.m_pRegionMain, last, 100, 120);
    // Reaches the sub region as well, unlike the call above, but leaves the alarm line too.
    view.DelAllSelfDrawCurves();
    EXPECT_EQ(view.m_pSelectedCurve, nullptr);
    EXPECT_EQ(Count(Sub()), 0u);
    ASSERT_EQ(Count(view.m_pRegionMain), 1u);
    EXPECT_EQ(view.m_pRegionMain->m_aSelfDrawCurves[0], alarm);
}

TEST_F(ChartSelfDraw, SavedLinesAreRestoredOnTheirRegionsWhenTheMerchandiseIsKnown)
{
    // Builds a node as it stands after loading: market and code are known, while m_pMerch is left
    // for the restoring to look up.
    auto node = [](const wchar_t* pszCode, int iMarket, int iKind) {
        auto* n = new CSelfDrawNode;
        n->m_eType = iKind;
        n->m_StrMerchCode = pszCode;
        n->m_iMarketId = iMarket;
        return n;
    };
    CSelfDrawNode* known = node(L"600001", 0, 2);
    CSelfDrawNode* unknown = node(L"999999", 0, 3);
    CSelfDrawNode* onSub = node(L"600001", 0, 12);
    // The key is the region: 0 for the main one, 1 for the first sub region. Key 5 has no region
    // on this chart.
    view.m_mapSelfDrawXml[0] = {known, unknown};
    view.m_mapSelfDrawXml[1] = {onSub};
    view.m_mapSelfDrawXml[5] = {node(L"600001", 0, 4)};  // no fifth sub region
    view.RestoreSelfDrawCurves();
    ASSERT_EQ(Count(view.m_pRegionMain), 1u);
    // The same node is handed on, not a copy, and it leaves the saved list, so one node is not
    // held in both places.
    EXPECT_EQ(view.m_pRegionMain->m_aSelfDrawCurves[0]->GetNode(), known);
    EXPECT_EQ(known->m_pMerch, merch);
    ASSERT_EQ(Count(Sub()), 1u);
    EXPECT_EQ(Sub()->m_aSelfDrawCurves[0]->GetNode(), onSub);
    ASSERT_EQ(view.m_mapSelfDrawXml[0].size(), 1u) << "the unknown one stays saved, undrawn";
    EXPECT_EQ(view.m_mapSelfDrawXml[0][0], unknown);
    EXPECT_EQ(view.m_mapSelfDrawXml[5].size(), 1u);
}

TEST_F(ChartSelfDraw, ALineBelongsToTheMerchandiseAndCycleItWasDrawnOn)
{
    // Drawn with the mouse: the tool, a press and a drag on the main region.
    const CRect rc = view.m_pRegionMain->GetRectCurves();
    // The line runs from a quarter to three quarters of the width and from a third to half of the
    // height, well inside the region at both ends.
    const CPoint a(rc.left + rc.Width() / 4, rc.top + rc.Height() / 3), b(rc.left + rc.Width() * 3 / 4, rc.top + rc.Height() / 2);
    // The drawing tool is class-wide, so the earlier one is kept and set again, or a press in a
    // later test would draw too.
    const int iOld = CChartRegion::GetSelfDrawValue();
    CChartRegion::SetSelfDrawType(1, &view);
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.x, a.y));
    view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(b.x, b.y));
    view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(b.x, b.y));
    CChartRegion::SetSelfDrawType(iOld, nullptr);
    ASSERT_EQ(Count(view.m_pRegionMain), 1u);
    CSelfDrawCurve* line = view.m_pRegionMain->m_aSelfDrawCurves[0];
    const CSelfDrawNode* n = line->GetNode();
    EXPECT_EQ(n->m_pMerch, merch);
    EXPECT_EQ(n->m_iMarketId, 0);
    EXPECT_EQ(std::wstring(n->m_StrMerchCode.GetString()), L"600001");
    EXPECT_EQ(n->m_iFirst, int(ENTIDay));
    // Halfway between the two ends, so the point lies on the segment up to rounding and a hit test
    // there must find it.
    const CPoint mid((a.x + b.x) / 2, (a.y + b.y) / 2);
    int iHit = 0;
    EXPECT_EQ(view.m_pRegionMain->HitTestSelfDraw(mid, iHit), line);
    EXPECT_NE(view.ToXml().Find(L"MerchCode=\"600001\""), -1) << "saved with its merchandise";

    // Another merchandise in the chart: the line is kept but neither drawn nor hit, and
    // 删除全部 leaves it alone.
    CMerch* other = center.Add(0, 0, L"600002", L"别的股份");
    // The same bars are shown again, so the line's place would not change. The failed hit below is
    // therefore due to the merchandise and not to the geometry.
    view.ShowBars(other, bars);
    EXPECT_FALSE(view.m_pRegionMain->IsSelfDrawShown(line));
    EXPECT_EQ(view.m_pRegionMain->HitTestSelfDraw(mid, iHit), nullptr);
    view.DelAllSelfDrawCurves();
    ASSERT_EQ(Count(view.m_pRegionMain), 1u);
    // Back on its own merchandise it shows again; on a week chart it does not.
    view.ShowBars(merch, bars);
    EXPECT_TRUE(view.m_pRegionMain->IsSelfDrawShown(line));
    // Only the cycle is switched, with no new bars loaded, which tests that condition alone. It is
    // set back before the last deletion, because a hidden line would survive that.
    view.m_MerchParamArray[0]->m_eTimeIntervalFull = ENTIWeek;
    EXPECT_FALSE(view.m_pRegionMain->IsSelfDrawShown(line));
    view.m_MerchParamArray[0]->m_eTimeIntervalFull = ENTIDay;
    view.DelAllSelfDrawCurves();
    EXPECT_EQ(Count(view.m_pRegionMain), 0u) << "the shown lines are the ones 删除全部 deletes";
}

// ---- line alarms -----------------------------------------------------------------------------------

TEST_F(ChartSelfDraw, AlarmLinesAreAddedChangedAndDeletedInTheStore)
{
    CDrawAlarmManager* store = CDrawAlarmManager::Instance();
    CSelfDrawCurve* line = Draw(view.m_pRegionMain, 33, 10, 30);
    CSelfDrawCurve* channel = Draw(view.m_pRegionMain, 34, 40, 70);
    // In these calls 9000 enters a new line in the store and 9001 changes one already there.
    view.OnDrawAlarmCurve(1, line, 9000);
    EXPECT_EQ(view.m_iDrawAlarmJustDrawn, 1);
    view.OnDrawAlarmCurve(1, channel, 9000);
    std::vector<_DrawAlarmCurve> a;
    store->GetDrawAlarmCurve(a);
    ASSERT_EQ(a.size(), 2u) << "a second line is not refused as a copy";
    const _DrawAlarmCurve* r = nullptr;
    // Kind 33 is stored as type 0 and kind 34 as type 1. The pointer leads into a, so it must not
    // be used once a is filled again further down.
    for (const _DrawAlarmCurve& x : a)
        if (x.m_Condition.m_iType == 0)
            r = &x;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_Condition.m_iMarketId, 0);
    EXPECT_EQ(r->m_Condition.m_StrCode, CString(L"600001"));
    EXPECT_EQ(r->m_Condition.m_iPeriod, int(view.m_MerchParamArray[0]->m_eTimeIntervalFull));
    EXPECT_EQ(r->m_aTime[0], line->GetNode()->m_iTime1);
    EXPECT_EQ(r->m_aTime[1], line->GetNode()->m_iTime2);
    EXPECT_FLOAT_EQ(r->m_aPrice[1], line->GetNode()->m_fPrice2);
    // The store's id is also kept on the node, which ties the drawn curve to its record.
    EXPECT_EQ(r->m_iId, line->GetNode()->m_iAlarmId);
    EXPECT_EQ(Count(view.m_pRegionMain), 2u) << "the store's notification finds the drawn curves";

    // 99.5 is exact in a float, so the stored price can be compared with == below.
    line->GetNode()->m_fPrice2 = 99.5f;
    view.OnDrawAlarmCurve(1, line, 9001);
    store->GetDrawAlarmCurve(a);
    bool bMoved = false;
    for (const _DrawAlarmCurve& x : a)
        bMoved |= x.m_Condition.m_iType == 0 && x.m_aPrice[1] == 99.5f;
    EXPECT_TRUE(bMoved);

    // The menu offers only deletion; the store deletes and its notification removes the curve.
    view.DoRegionMenu2(view.m_pRegionMain, line, 100, 100);
    EXPECT_EQ(view.aMenus.back(), L"删除[画线预警-直线]");
    // The curve leaves the region during this command by way of the store's notification, so line
    // must not be used after it.
    view.OnSelfDrawCommand(33480);
    store->GetDrawAlarmCurve(a);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].m_Condition.m_iType, 1);
    ASSERT_EQ(Count(view.m_pRegionMain), 1u);
    EXPECT_EQ(view.m_pRegionMain->m_aSelfDrawCurves[0], channel);
    EXPECT_EQ(view.m_pSelectedCurve, nullptr) << "no selection left on the removed curve";
}

TEST_F(ChartSelfDraw, ADrawnAlarmLineBringsTheExpiryTipUntilTheUserStopsIt)
{
    CDrawAlarmManager* store = CDrawAlarmManager::Instance();
    // The steps build on one another: nTips is the running total of dialogs, because aModals is
    // not cleared between them. It goes 1, 2, 2.
    struct Step {
        const char* what;
        bool bTick;
        size_t nTips;  // tips seen after the drawing
        bool bShowAfter;
    } aSteps[] = {
        {"\"我知道了\" keeps the tip coming", false, 1, true},
        {"\"不再提醒\" ticked: shown once more, then off", true, 2, false},
        {"no tip after \"不再提醒\"", false, 2, false},
    };
    int i1 = 10;
    for (const Step& s : aSteps) {
        bTickNoMore = s.bTick;
        // The count is compared before and after the call to show that the tip waits for the
        // message queue. A dialog opened inside the call would hold up the drawing.
        const size_t nBefore = aModals.size();
        view.OnDrawAlarmCurve(1, Draw(view.m_pRegionMain, 33, i1, i1 + 20), 9000);
        EXPECT_EQ(aModals.size(), nBefore) << s.what << ": nothing modal while the line is being drawn";
        pt::Pump();
        EXPECT_EQ(aModals.size(), s.nTips) << s.what;
        EXPECT_EQ(store->BeShowExpireTip(), s.bShowAfter) << s.what;
        // Shifts the next line by five bars, so the three run from 10 to 30, 15 to 35 and 20 to 40
        // and no two are alike.
        i1 += 5;
    }
    ASSERT_FALSE(aModals.empty());
    EXPECT_EQ(aModals[0], L"提示");
    // Modifying a line brings no tip.
    store->SetShowExpireTip(true);
    // The tip was switched on again just before, so its absence here is due to the change command
    // and not to the setting the user turned off.
    view.OnDrawAlarmCurve(1, view.m_pRegionMain->m_aSelfDrawCurves[0], 9001);
    pt::Pump();
    EXPECT_EQ(aModals.size(), 2u);
}

TEST_F(ChartSelfDraw, ADrawnAlarmLineOffersToSwitchAlarmsOn)
{
    CPlexarApp app;
    app.m_pDocument = new CPlexarDoc;
    CAlarmCenterNew centre;
    // The centre lives on the stack and is only lent to the document. The pointer is taken out
    // again before the document is deleted.
    app.m_pDocument->m_pAlarmCenter = &centre;
    std::vector<std::wstring> aAsked;
    int iAnswer = IDNO;
    // The answer is captured by reference, so each case can set it without installing the sink
    // again.
    auto oldBox = app_services::SetTipsBoxSink([&](HWND, std::wstring text, std::wstring, int, bool, std::wstring) {
        aAsked.push_back(text);
        return iAnswer;
    });
    CDrawAlarmManager::Instance()->SetShowExpireTip(false);  // the question alone
    struct Case {
        const char* what;
        unsigned uFlag;
        int iAnswer;
        bool bAsked;
        unsigned uFlagAfter;
    } aCases[] = {
        {"alarms off, No", 0, IDNO, true, 0},
        {"alarms off, Yes", 0, IDYES, true, 1},
        {"alarms on: not asked", 1, IDYES, false, 1},
    };
    for (const Case& c : aCases) {
        centre.SetAlarmFlag(c.uFlag);
        iAnswer = c.iAnswer;
        aAsked.clear();
        view.ShowDrawAlarmTips();
        ASSERT_EQ(aAsked.size(), c.bAsked ? 1u : 0u) << c.what;
        if (c.bAsked) {
            EXPECT_EQ(aAsked[0], CDrawAlarmManager::Instance()->GetAlarmNoOpenTipInfo().GetString()) << c.what;
        }
        // The flag is compared as zero or not zero, so the 1 in the table means switched on and
        // not an exact value.
        EXPECT_EQ(centre.GetAlarmFlag() != 0, c.uFlagAfter != 0) << c.what;
    }
    app_services::SetTipsBoxSink(std::move(oldBox));
    EXPECT_TRUE(aModals.empty());
    app.m_pDocument->m_pAlarmCenter = nullptr;
    delete app.m_pDocument;
    app.m_pDocument = nullptr;
}

TEST_F(ChartSelfDraw, AlarmLinesAreLeftAloneWhenOffOrIncomplete)
{
    CSelfDrawCurve* line = Draw(view.m_pRegionMain, 33);
    std::vector<_DrawAlarmCurve> a;
    // Each call misses one condition: a first argument of 0, no curve, an unknown command, a node
    // without merchandise and, last, alarm lines switched off.
    view.OnDrawAlarmCurve(0, line, 9000);
    view.OnDrawAlarmCurve(1, nullptr, 9000);
    view.OnDrawAlarmCurve(1, line, 1234);
    line->GetNode()->m_pMerch = nullptr;
    view.OnDrawAlarmCurve(1, line, 9000);
    // Put back so that the last call can fail for one reason alone, the switch.
    line->GetNode()->m_pMerch = merch;
    view.m_bShowDrawAlarm = false;
    view.OnDrawAlarmCurve(1, line, 9000);
    CDrawAlarmManager::Instance()->GetDrawAlarmCurve(a);
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(view.m_iDrawAlarmJustDrawn, 0);
}

// ---- the indicator menu ----------------------------------------------------------------------------

TEST_F(ChartSelfDraw, TheIndicatorMenuNeedsASelectedCurve)
{
    CChartCurve* c = Sub()->GetCurve(0);
    ASSERT_NE(c, nullptr);
    // An unselected curve opens no menu and is not kept, yet the region is, just as with the
    // drawn-line menu.
    view.DoRegionIndexMenu(Sub(), c, 50, 300);
    EXPECT_TRUE(view.aMenus.empty());
    EXPECT_EQ(view.m_pRegionCurrent, Sub());
    EXPECT_EQ(view.m_pCurveCurrent, nullptr);
    c->SetSelected(true);
    view.DoRegionIndexMenu(Sub(), c, 50, 300);
    ASSERT_EQ(view.aMenus.size(), 1u);
    EXPECT_EQ(view.aMenus[0], L"编辑指标公式|指标用法注释|调整指标参数|删除当前指标");
    // The ids stand in the order of the texts above, so 32784 is the deletion and 32786 the
    // formula editor.
    EXPECT_EQ(view.aIds, (std::vector<UINT>{32786, 32813, 32814, 32784}));
    EXPECT_EQ(view.m_pCurveCurrent, c);
}

TEST_F(ChartSelfDraw, DeletingTheCurrentIndicatorRemovesItsSetAndCurves)
{
    CFormulaLib* pLib = CFormulaLib::instance();
    ASSERT_NE(pLib->GetFomular(L"MACD"), nullptr);
    T_IndexParam* p = AddSet(Sub(), L"MACD", 3);
    ASSERT_NE(p->pContent, nullptr);
    CChartCurve* c = p->aIndexLines[0]->m_pCurve;
    // Counted after the set was added, so three fewer afterwards means that its three curves went
    // and the region's others stayed.
    const int iCurves = Sub()->GetCurveNum();
    c->SetSelected(true);
    view.DoRegionIndexMenu(Sub(), c, 50, 300);
    EXPECT_TRUE(view.OnIndexMenuCommand(32784));
    EXPECT_EQ(view.FindIndexParamByName(L"MACD"), nullptr);
    EXPECT_EQ(Sub()->GetCurveNum(), iCurves - 3);
    // A curve that is no indicator is not deleted by the command.
    view.m_pCurveCurrent = view.m_pCandles;
    // The candles belong to no indicator set. They must still be on the main region after the
    // command.
    view.OnIndexMenuCommand(32784);
    EXPECT_EQ(view.m_pCandles->GetChartRegion(), view.m_pRegionMain);
}

TEST_F(ChartSelfDraw, TitleButtonsKeepTheRegionAndCurveAndDispatch)
{
    CChartCurve* c = Sub()->GetCurve(0);
    // Set to null so that the call without a curve can be seen to leave it alone.
    view.m_pRegionCurrent = nullptr;
    view.OnRegionButtonCommand(Sub(), nullptr, 8890);
    EXPECT_EQ(view.m_pRegionCurrent, nullptr) << "nothing without a curve";
    // The six ids are split by range: 8890 and 8891 go to the indicator handler, 8893 and 8896 to
    // the overlay handler. 8897 and 8887 reach neither, which marks the edges.
    for (int id : {8890, 8891, 8893, 8896, 8897, 8887})
        view.OnRegionButtonCommand(Sub(), c, id);
    EXPECT_EQ(view.aIndexBtns, (std::vector<int>{8890, 8891}));
    EXPECT_EQ(view.aOverlayBtns, (std::vector<int>{8893, 8896}));
    EXPECT_EQ(view.m_pRegionCurrent, Sub());
    EXPECT_EQ(view.m_pCurveCurrent, c);
}

TEST_F(ChartSelfDraw, UsageNotesShowTheHelpOrSayThereIsNone)
{
    std::vector<std::wstring> aBoxes;
    std::vector<int> aTypes;
    app_services::SetTipsBoxSink([&](HWND, std::wstring text, std::wstring caption, int type, bool, std::wstring extra) {
        // Caption, text and extra text are joined by slashes, so a missing part shows as nothing
        // after its slash.
        aBoxes.push_back(caption + L"/" + text + L"/" + extra);
        aTypes.push_back(type);
        return IDOK;
    });
    T_IndexParam* p = AddSet(Sub(), L"MACD", 2);
    ASSERT_NE(p->pContent, nullptr);
    // Both texts are emptied, because the formula from the library may bring its own and the first
    // box has to be the one for missing help.
    p->pContent->help = L"";
    p->pContent->explainBrief = L"";
    view.m_pCurveCurrent = p->aIndexLines[0]->m_pCurve;
    view.ShowIndexHelp();
    p->pContent->help = L"快慢线交叉";
    p->pContent->explainBrief = L"补充";
    // The second box is asked for by the title button, which shows that 8888 leads to the same
    // help as the direct call.
    view.OnRegionButtonCommand(Sub(), view.m_pCurveCurrent, 8888);
    // Taken out before the first ASSERT, since that may leave the test early while the sink still
    // refers to local lists.
    app_services::SetTipsBoxSink(nullptr);
    ASSERT_EQ(aBoxes.size(), 2u);
    EXPECT_EQ(aBoxes[0], L"指标说明-MACD/未找到帮助文字./");
    EXPECT_EQ(aTypes[0], 0);
    EXPECT_EQ(aBoxes[1], L"指标说明-MACD/快慢线交叉/补充");
    EXPECT_EQ(aTypes[1], 1000);
}

TEST_F(ChartSelfDraw, EditingAFormulaStoresItAndTellsTheViews)
{
    T_IndexParam* p = AddSet(Sub(), L"MACD", 1);
    ASSERT_NE(p->pContent, nullptr);
    // Without a curve the region's first set is taken.
    view.m_pCurveCurrent = nullptr;
    view.m_pRegionCurrent = Sub();
    EXPECT_EQ(view.FindIndexParamToEdit(), p);

    view.bEditorOk = false;
    // A cancelled edit returns 0, tells no view and leaves the region without an edited copy.
    EXPECT_EQ(view.EditIndexFormula(), 0);
    EXPECT_TRUE(view.aNotified.empty());
    EXPECT_EQ(view.GetEditedContent(Sub()), nullptr) << "a cancelled edit stores nothing";

    view.bEditorOk = true;
    view.iEditorChange = 1;
    EXPECT_EQ(view.EditIndexFormula(), 1);
    EXPECT_EQ(view.aEdited.back(), L"MACD");
    EXPECT_FALSE(view.bEditorEditable) << "a system formula's text is read-only";
    EXPECT_EQ(p->pContent->descripion, CString(L"改过的说明"));
    // The set and the region's edited copy are one object afterwards, so a later edit starts from
    // the changed text.
    EXPECT_EQ(view.GetEditedContent(Sub()), p->pContent);
    ASSERT_EQ(view.aNotified.size(), 1u);
    EXPECT_EQ(view.aNotified[0], L"2:MACD");

    // The region's edited copy is what the editor opens next; parameters only: type 0.
    view.iEditorChange = 2;
    EXPECT_EQ(view.EditIndexFormula(), 1);
    ASSERT_EQ(view.aNotified.size(), 2u);
    EXPECT_EQ(view.aNotified[1], L"0:MACD");
    // The library's stores go back to the shipped formula for the other tests.
    CFormulaLib* pLib = CFormulaLib::instance();
    // An accepted edit reaches the shared library, so the name is taken out of both stores, or a
    // later test would find the edited MACD.
    pLib->m_pUserIndex->Del(L"MACD");
    pLib->m_pModifyIndex->Del(L"MACD");
}

TEST_F(ChartSelfDraw, TheFormulaEditorChangesAnIndicatorsDefaults)
{
    T_IndexParam* p = AddSet(Sub(), L"MACD", 1);
    ASSERT_NE(p->pContent, nullptr);
    // The editor needs at least one parameter here, as the test changes the first default.
    ASSERT_GT(p->pContent->numPara, 0);
    view.m_pCurveCurrent = nullptr;
    view.m_pRegionCurrent = Sub();
    view.bRealEditor = true;
    bool bNameReadOnly = false, bTextReadOnly = false;
    // Replaces the fixture's hook for this edit. It refers to local variables, so the fixture's
    // hook is put back as soon as the editor returns and before a check can end the test.
    auto old = platform::ui::SetModalHook([&](HWND h) {
        // Messages posted while the dialog opened are handled before its fields are read or
        // changed.
        platform::test::Pump();
        // A system formula: its name and text stay; the first default changes.
        bNameReadOnly = (::GetWindowLongW(::GetDlgItem(h, 1065), GWL_STYLE) & ES_READONLY) != 0;
        bTextReadOnly = (::GetWindowLongW(::GetDlgItem(h, 1060), GWL_STYLE) & ES_READONLY) != 0;
        ::SetDlgItemTextW(h, 1043, L"13");
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(::GetDlgItem(h, IDOK)));
        // Reached with the dialog still open if OK was refused. It is then cancelled, and the
        // result below fails instead of the run hanging.
        if (::IsWindow(h) && ::IsWindowVisible(h))
            ::EndDialog(h, IDCANCEL);
        return false;
    });
    const int iResult = view.EditIndexFormula();
    platform::ui::SetModalHook(std::move(old));
    EXPECT_EQ(iResult, 1);
    EXPECT_TRUE(bNameReadOnly);
    EXPECT_TRUE(bTextReadOnly);
    // The 13 typed into field 1043 arrives as the first default of the set's own content, without
    // the set being added anew.
    EXPECT_FLOAT_EQ(p->pContent->defaultVal[0], 13.f);
    // The definition changed with its default: the views hear that the formula changed.
    ASSERT_EQ(view.aNotified.size(), 1u);
    EXPECT_EQ(view.aNotified[0], L"2:MACD");
    CFormulaLib* pLib = CFormulaLib::instance();
    pLib->m_pUserIndex->Del(L"MACD");
    pLib->m_pModifyIndex->Del(L"MACD");
}

// ---- the picture -----------------------------------------------------------------------------------

TEST_F(ChartSelfDraw, AChartWithDrawnLinesRenders)
{
    CSelfDrawCurve* seg = Draw(view.m_pRegionMain, 1, 10, 50);
    seg->GetNode()->m_clr = RGB(255, 255, 0);
    seg->GetNode()->m_iLineThick = 2;
    // Both anchors are on the same bar, so this kind gets one time and one price.
    CSelfDrawCurve* hz = Draw(view.m_pRegionMain, 23, 30, 30);
    hz->GetNode()->m_clr = RGB(0, 200, 255);
    hz->GetNode()->m_iLineStyle = 1;
    view.m_pRegionMain->SetDrawFlag(0x70000000);
    view.RefreshRegion();
    pt::Pump();
    EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath("chart_selfdraw.png")));
    // Captured apart from the picture file, so the pixel check does not depend on reading that
    // file back.
    const pt::Capture shot = pt::CaptureWindow(parent.m_hWnd);
    // The rectangle is in the view's coordinates. It fits the parent's picture because the view
    // starts at the parent's top left corner.
    const CRect rc = view.m_pRegionMain->GetRectCurves();
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            n += shot.at(x, y) == RGB(255, 255, 0);
    // Only pixels of exactly the node's colour count; blended edge pixels do not. The line spans
    // 40 of the 80 bars, so the limit of 50 leaves ample room for that.
    EXPECT_GT(n, 50) << "the yellow segment is drawn";
}

}  // namespace
