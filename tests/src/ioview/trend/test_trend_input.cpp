// The intraday view's input side: keys, the commands of its menus, the limit prices, the
// cross-hair's data window, information-mine tips, menu 416 and interval statistics.
#include "tick_test_support.h"

#include "commonlib/EtcConfig.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/trend/IoViewTrend.h"
#include "trend_test_support.h"
#include "quotemodel/Market.h"
#include "quotemodel/MerchManager.h"
#include "plotcore/ChartCurve.h"
#include "plotcore/ChartRegion.h"
#include "plotcore/Drawers.h"
#include "commonlib/NumberFormat.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace pt = platform::test;
using ticktest::At;
using ticktest::kToday;

namespace {

// Fills the title alone; the tests that use it look up and compare mines by key and title text.
T_LandMineTitle MineTitle(const wchar_t* pszTitle)
{
    T_LandMineTitle t;
    t.m_StrTitle = pszTitle;
    return t;
}

// Turns wide text into UTF-8 so it can be compared with the narrow literals below and printed in
// failure messages. The comparisons with Chinese text hold only while narrow literals are compiled
// as UTF-8 too.
std::string U8(const CString& s)
{
    // The converter is a temporary that owns its buffer, so the text is copied into the string
    // before the expression ends and the buffer goes.
    return std::string(CW2A(s, CP_UTF8));
}

// Overrides the view's virtual hooks so that a call is recorded and answered from a scripted
// member, and no dialog, chooser or menu loop waits for a user. The using declarations lift
// protected members to public, which lets a test set up a state directly instead of reaching it
// through data and mouse input.
class CTestTrendView : public CIoViewTrend {
public:
    // One recorded call of SetTrendMultiDay. The time-period flag is sampled at the moment of the
    // call, so a test can prove that the display was switched off before the days changed and not
    // after.
    struct T_Days {
        int iDays;
        unsigned long a, b;
        bool bTimePeriod;  // the time-period display when the days were set
    };
    std::vector<T_Days> aDays;
    int iDialogs = 0;
    std::vector<CMerch*> aFlashCharts;
    std::vector<ticktest::T_MenuItem> aMenu;
    // Passes a list of just this one kind. Tests change it between calls, and the expected title
    // or menu of a sub-chart follows the kind set last.
    void SetSelectedKind(int iKind) { trendtest::SetTrendButtons(*this, {iKind}, 0); }

    using CIoViewTrend::CreateMerchNodeUserData;
    using CIoViewTrend::m_MerchParamArray;
    using CIoViewTrend::m_pMerchXml;
    using CIoViewTrend::m_TimeIntervalBegin;
    using CIoViewTrend::m_TimeIntervalEnd;
    using CIoViewTrend::m_pRegionMain;
    using CIoViewTrend::m_bShowTopToolBar;
    using CIoViewTrend::m_bShowIndexToolBar;
    using CIoViewTrend::m_iTopMerchBarHeight;
    using CIoViewTrend::m_iChartType;
    using CIoViewTrend::LayoutFloatCtrl;
    using CIoViewTrend::m_SubRegions;
    using CIoViewTrend::m_uiChartState;
    using CIoViewTrend::m_iAutoAddCmpExp;
    // The scripted answer and the counters of the hooks below. The counters are not reset by the
    // class, so within a test they add up and later expectations are running totals.
    int iAnswer = IDYES, iAsked = 0, iChosen = 0, iRemovedAll = 0;
    CMerch* pToChoose = nullptr;
    std::vector<CMerch*> aAdded;
    int AskCancelAutoAddCmpExp() override
    {
        ++iAsked;
        return iAnswer;
    }
    // A null pToChoose plays the user leaving the chooser without a choice; the count shows
    // whether the command got this far at all.
    CMerch* ChooseCmpMerch() override
    {
        ++iChosen;
        return pToChoose;
    }
    // A call counts only with the arguments 1 and 0. With other values the merchandise is missing
    // from aAdded and the comparison in the test fails.
    int AddCmpMerch(CMerch* pMerch, unsigned long a, unsigned long b) override
    {
        if (a == 1 && b == 0)
            aAdded.push_back(pMerch);
        return 1;
    }
    void RemoveAllCmpMerch() override { ++iRemovedAll; }
    std::vector<int64_t> aNotePads;
    int iForwarded = 0;
    void ShowMineNotePad(const CGmtTime& Time) override { aNotePads.push_back(Time.GetTime()); }
    // Only the fact of forwarding is kept; the point and the node index are not checked.
    void ForwardChartDoubleClick(CPoint pt, int iNodeIndex) override
    {
        (void)pt, (void)iNodeIndex;
        ++iForwarded;
    }

    // Does not call the base class, but does keep the day count up to date, because later steps in
    // the view read it. Tests that walk through several starting counts must therefore set
    // m_iTrendDayCount again before each key.
    void SetTrendMultiDay(int iDays, unsigned long a, unsigned long b) override
    {
        aDays.push_back({iDays, a, b, m_bTimePeriod != FALSE});
        m_iTrendDayCount = iDays;
    }
    void RunIntervalDialog() override { ++iDialogs; }
    void OpenFlashChart(CMerch* pMerch) override { aFlashCharts.push_back(pMerch); }
    // Flattens the menu into aMenu instead of showing it. The items are copied, so a test may
    // destroy the menu right afterwards. Entries of a submenu carry their parent's text in front,
    // as in "多日分时/10日分时". Clearing first means aMenu describes the last menu alone.
    void TrackChartMenu(CNewMenu* pPopup, CPoint ptScreen) override
    {
        (void)ptScreen;
        aMenu.clear();
        ticktest::WalkMenu(pPopup, CString(), aMenu);
    }
    bool HasItem(UINT nId) const
    {
        for (const auto& m : aMenu)
            if (m.nId == nId)
                return true;
        return false;
    }
    // Ids come back in menu order, so tests search the result instead of relying on a position.
    std::vector<UINT> Checked() const
    {
        std::vector<UINT> a;
        for (const auto& m : aMenu)
            if (m.bChecked)
                a.push_back(m.nId);
        return a;
    }
};

// The first merchandise of a market of that report type; null when the market has none.
CMerch* FindMerchOfType(CAbsCenterManager* pCenter, E_ReportType eType)
{
    // The array holds plain pointers, so its end frees no merchandise and the returned one still
    // belongs to the manager. Repeated calls with one type give the same object while the
    // manager's list is unchanged, which SetQuote's undo order has to cope with.
    CArray<CMerch*, CMerch*> aAll;
    pCenter->GetMerchManager()->GetAllMerchs(aAll);
    for (INT_PTR i = 0; i < aAll.GetSize(); ++i)
        if (aAll[i]->GetReportType() == eType)
            return aAll[i];
    return nullptr;
}

// A minute bar of today at hh:mm.
CKLine Bar(int hhmm, float fClose)
{
    // The time is written as a decimal hhmm, so 931 means 09:31. Open, high, low, close and
    // average are all the same number, which leaves a test with one price per bar to reason about.
    CKLine k;
    k.m_TimeCurrent = At(kToday, hhmm);
    k.m_fPriceOpen = k.m_fPriceHigh = k.m_fPriceLow = k.m_fPriceClose = fClose;
    k.m_fPriceAvg = fClose;
    k.m_fVolume = 100;
    return k;
}

// Gives each test a real view inside a hidden-from-nobody popup of 900 by 600, showing the first
// mainland stock. Changes to shared objects go on the restore list, since merchandise belongs to
// the center and the view's regions belong to the view; TearDown plays that list back before it
// destroys anything.
class TrendInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The configuration gets 14:00 of the test day, later than all bar and mine times used
        // below, the latest of which is 11:00.
        center = CreateCenterManager(ticktest::TickCenterConfig("trend-input", At(kToday, 1400).GetTime()));
        ASSERT_NE(center, nullptr);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 900, 600, nullptr,
                                    nullptr));
        // The child fills the parent exactly. The tool bar test depends on this size: its expected
        // rectangles are cut from 900 by 600.
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), &parent, 1));
        // Set before the pump, so that messages left over from creating the windows are handled
        // with the center already in place.
        view.SetCenterManager(center);
        pt::Pump();
        stock = FindMerchOfType(center, ERTStockCn);
        // A fatal failure in SetUp skips the test body, but TearDown still runs. That is why
        // TearDown checks center before releasing it.
        ASSERT_NE(stock, nullptr);
        Show(stock);
    }
    void TearDown() override
    {
        for (auto it = restore.rbegin(); it != restore.rend(); ++it)
            (*it)();
        // Comes after the undo loop, so the view has its own regions back when its window goes
        // down. The child is destroyed before its parent.
        view.DestroyWindow();
        parent.DestroyWindow();
        pt::Pump();
        // The view is a member of the fixture and outlives this function, so it must let go of the
        // center before the reference is released.
        view.SetCenterManager(nullptr);
        if (center)
            center->Release();
    }
    // The test puts regions of its own in the view's place: the view's own come back at the end.
    void UseStandInRegions()
    {
        // Call this before assigning m_pRegionMain, because the pointer found here is the one that
        // comes back. The main region itself is left in place. Since the undo runs in TearDown,
        // after the test's locals are gone, a test must also take its stack regions out of the
        // view before it returns.
        CChartRegion* pMain = view.m_pRegionMain;
        // Copies the records by value, as the array is emptied two lines on. With no sub regions
        // both pointers are equal and the vector is simply empty.
        std::vector<T_SubRegionParam> aSubs(view.m_SubRegions.GetData(),
                                            view.m_SubRegions.GetData() + view.m_SubRegions.GetSize());
        view.m_SubRegions.RemoveAll();
        restore.push_back([this, pMain, aSubs] {
            view.m_pRegionMain = pMain;
            view.m_SubRegions.RemoveAll();
            for (const T_SubRegionParam& r : aSubs)
                view.m_SubRegions.Add(r);
        });
    }
    // The merchandise becomes the view's main record.
    void Show(CMerch* pMerch)
    {
        // The order matters: the view's merchandise is set first, then the record is created for
        // it, and the record at index 0 is tied to it. Helpers such as SetBars use index 0 without
        // checking. The assertion leaves only this function, not the calling test, when it fails.
        view.m_pMerchXml = pMerch;
        view.CreateMerchNodeUserData(pMerch, true, nullptr);
        ASSERT_GT(view.m_MerchParamArray.GetSize(), 0);
        view.m_MerchParamArray[0]->m_pMerchNode = pMerch;
    }
    // A name and a previous close for the merchandise, put back after the test.
    void SetQuote(CMerch* pMerch, const wchar_t* pszName, float fPrevClose)
    {
        // A copy of the name, not a reference, because the member is overwritten a few lines below
        // and the undo needs the old text.
        const CString StrName = pMerch->m_MerchInfo.m_StrMerchCnName;
        CRealtimePrice* pOld = pMerch->m_pRealtimePrice;
        prices.push_back(std::make_unique<CRealtimePrice>());
        prices.back()->m_fPricePrevClose = fPrevClose;
        pMerch->m_pRealtimePrice = prices.back().get();
        pMerch->m_MerchInfo.m_StrMerchCnName = pszName;
        // Captures by value, since the parameters and locals are gone by the time TearDown runs
        // this.
        restore.push_back([=] {
            pMerch->m_pRealtimePrice = pOld;
            pMerch->m_MerchInfo.m_StrMerchCnName = StrName;
        });
    }
    // Hands the message straight to PreTranslateMessage, so nothing passes through the queue and
    // the result tells whether the view consumed the key. Modifier keys are not part of the
    // message; a test that needs Ctrl has to press it beforehand.
    BOOL Key(UINT message, WPARAM w)
    {
        MSG msg{};
        msg.hwnd = view.m_hWnd;
        msg.message = message;
        msg.wParam = w;
        return view.PreTranslateMessage(&msg);
    }
    // The command posted to the view by the last key, 0 when none.
    UINT PostedCommand()
    {
        // Removes all waiting WM_COMMAND messages and returns the id of the last one. Calling it
        // and ignoring the result therefore empties the queue before a key is tested, and other
        // kinds of messages stay where they are.
        MSG msg{};
        UINT nId = 0;
        while (::PeekMessage(&msg, view.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE))
            nId = UINT(LOWORD(msg.wParam));
        return nId;
    }
    // Replaces the main record's full bar list and chooses which part counts as shown. With four
    // bars, position 1 and count 3, the shown bars are the second to the fourth, and the first
    // stays available as the bar before the range. The caller keeps position and count within the
    // list.
    void SetBars(std::initializer_list<CKLine> aBars, int iShowPos, int iShowCount)
    {
        T_MerchNodeUserData* p = view.m_MerchParamArray[0];
        p->m_aKLinesFull.RemoveAll();
        for (const CKLine& k : aBars)
            p->m_aKLinesFull.Add(k);
        p->m_iShowPosInFullList = iShowPos;
        p->m_iShowCountInFullList = iShowCount;
    }

    CAbsCenterManager* center = nullptr;
    CWnd parent;
    CTestTrendView view;
    CMerch* stock = nullptr;
    std::vector<std::unique_ptr<CRealtimePrice>> prices;
    // Undo steps, in the order the changes were made.
    std::vector<std::function<void()>> restore;
};

TEST_F(TrendInput, LimitPricesByKindAndName)
{
    // A plain mainland stock moves 10 percent either way, so 10.00 gives 11.00 and 9.00; a name
    // starting with *ST moves 5 percent, giving 10.50 and 9.50. An index goes by 10 percent as
    // well: 3000 gives 3300 and 2700. A name starting with N, an empty name, Hong Kong stocks and
    // futures have no limits.
    struct T_Case {
        E_ReportType eType;
        const wchar_t* pszName;
        float fPrev;
        bool bHas;
        float fHigh, fLow;
    } aCases[] = {
        {ERTStockCn, L"浦发银行", 10.0f, true, 11.0f, 9.0f},
        {ERTStockCn, L"*ST海润", 10.0f, true, 10.5f, 9.5f},
        {ERTStockCn, L"N新股", 10.0f, false, 0, 0},
        {ERTStockCn, L"", 10.0f, false, 0, 0},
        {ERTExp, L"上证指数", 3000.0f, true, 3300.0f, 2700.0f},
        {ERTStockHk, L"长和", 50.0f, false, 0, 0},
        {ERTFuturesCn, L"螺纹钢", 3500.0f, false, 0, 0},
    };
    for (const T_Case& c : aCases) {
        CMerch* pMerch = FindMerchOfType(center, c.eType);
        // Reports the missing kind and goes on, so one gap in the market data does not hide the
        // results of the other kinds.
        if (!pMerch) {
            ADD_FAILURE() << "no merchandise of report type " << int(c.eType);
            continue;
        }
        SetQuote(pMerch, c.pszName, c.fPrev);
        view.m_pMerchXml = pMerch;
        // Starting at -1 shows that both outputs are written even when the answer is no: the
        // expected value is then 0, not the starting value.
        float fHigh = -1, fLow = -1;
        EXPECT_EQ(view.CalcRiseFallMaxPrice(fHigh, fLow), c.bHas) << U8(c.pszName);
        EXPECT_NEAR(fHigh, c.fHigh, 1e-3) << U8(c.pszName);
        EXPECT_NEAR(fLow, c.fLow, 1e-3) << U8(c.pszName);
    }
    CRealtimePrice* pSaved = stock->m_pRealtimePrice;
    stock->m_pRealtimePrice = nullptr;
    view.m_pMerchXml = stock;
    float fHigh = -1, fLow = -1;
    EXPECT_FALSE(view.CalcRiseFallMaxPrice(fHigh, fLow)) << "no realtime price";
    EXPECT_EQ(fHigh, 0.0f);
    stock->m_pRealtimePrice = pSaved;
}

TEST_F(TrendInput, AltKeysChooseTheDaysAndTheTimePeriod)
{
    // WM_SYSCHAR is what Windows sends for a character typed with Alt. The digit is the number of
    // days, except that 0 stands for ten.
    struct T_Case {
        WPARAM ch;
        int iDays;  // 0: the time-period display is toggled instead
    } aCases[] = {{'5', 5}, {'0', 10}, {'1', 1}, {'-', 0}};
    for (const T_Case& c : aCases) {
        // Switched on before each key, so that both effects can be seen: a day key has to turn it
        // off before it sets the days, and '-' has to toggle it off without setting any.
        view.m_bTimePeriod = true;
        view.aDays.clear();
        EXPECT_TRUE(Key(WM_SYSCHAR, c.ch)) << char(c.ch);
        if (c.iDays) {
            ASSERT_EQ(view.aDays.size(), 1u) << char(c.ch);
            EXPECT_EQ(view.aDays[0].iDays, c.iDays);
            // The keys pass 0 and 1 here, while the day commands of the menu pass 1 as the first
            // of the two.
            EXPECT_EQ(view.aDays[0].a, 0u);
            EXPECT_EQ(view.aDays[0].b, 1u);
            EXPECT_FALSE(view.aDays[0].bTimePeriod) << "the time-period display goes off first";
        } else {
            EXPECT_TRUE(view.aDays.empty());
            EXPECT_FALSE(view.m_bTimePeriod);
        }
    }
    // Starts with the display off, so a toggle would show as a change to on. Whether the key is
    // consumed is left open here.
    view.m_bHistoryTrend = true;
    view.m_bTimePeriod = false;
    Key(WM_SYSCHAR, '-');
    EXPECT_FALSE(view.m_bTimePeriod) << "a past day has no time-period display";
}

TEST_F(TrendInput, CtrlUpAndDownStepTheDaysAndAreConsumedAtTheEnds)
{
    // The message built by Key carries no Ctrl state, so the key is pressed for real and the pump
    // lets the thread see it before the first case.
    pt::KeyDown(VK_CONTROL);
    pt::Pump();
    // With Ctrl, Up adds a day and Down takes one away, within 1 to 10. At either end the key is
    // still consumed but no days are set, so the chart does not get it as a plain arrow.
    struct T_Case {
        int iFrom;
        WPARAM vk;
        int iTo;  // -1: nothing set
    } aCases[] = {{1, VK_UP, 2}, {9, VK_UP, 10}, {10, VK_UP, -1}, {2, VK_DOWN, 1}, {1, VK_DOWN, -1}};
    for (const T_Case& c : aCases) {
        view.m_iTrendDayCount = c.iFrom;
        view.aDays.clear();
        EXPECT_TRUE(Key(WM_KEYDOWN, c.vk)) << c.iFrom;
        if (c.iTo < 0) {
            EXPECT_TRUE(view.aDays.empty()) << c.iFrom;
        } else {
            ASSERT_EQ(view.aDays.size(), 1u);
            EXPECT_EQ(view.aDays[0].iDays, c.iTo);
        }
    }
    // Released before the plain arrows are tried, and so that the pressed state does not carry
    // over into later tests.
    pt::KeyUp(VK_CONTROL);
    pt::Pump();
    // Without Ctrl, Up and Down step one day through the chart's key handling.
    struct T_Plain {
        // The direction is the reverse of the Ctrl case: Up goes from 3 to 2 and Down from 4 to 5.
        // The ends differ too, since going past 1 or 10 sets the same count once more instead of
        // setting nothing.
        int iFrom;
        bool bUp;
        int iTo;
    } aPlain[] = {{1, true, 1}, {3, true, 2}, {10, false, 10}, {4, false, 5}};
    for (const T_Plain& c : aPlain) {
        view.m_iTrendDayCount = c.iFrom;
        view.aDays.clear();
        c.bUp ? view.OnKeyUp() : view.OnKeyDown();
        ASSERT_EQ(view.aDays.size(), 1u);
        EXPECT_EQ(view.aDays[0].iDays, c.iTo) << c.iFrom;
        EXPECT_EQ(view.aDays[0].a, 1u);
    }
}

TEST_F(TrendInput, SemicolonAndF8PostTheirCommands)
{
    // The ';' key works only for merchandise with limit prices, so the stock needs a known name
    // and a previous close; 10.00 gives it 11.00 and 9.00.
    SetQuote(stock, L"浦发银行", 10.0f);
    // Empties the queue, so a command left from the set-up cannot be taken for the key's own.
    PostedCommand();
    EXPECT_TRUE(Key(WM_KEYDOWN, VK_OEM_1));
    EXPECT_EQ(PostedCommand(), 46007u);
    EXPECT_TRUE(Key(WM_KEYDOWN, VK_F8));
    EXPECT_EQ(PostedCommand(), 46058u);
    CMerch* pHk = FindMerchOfType(center, ERTStockHk);
    ASSERT_NE(pHk, nullptr);
    // Hong Kong stocks have no limits, as the limit price test shows, so the same key must post
    // nothing now. Its return value is not checked, because the chart behind decides about it.
    view.m_pMerchXml = pHk;
    Key(WM_KEYDOWN, VK_OEM_1);
    EXPECT_EQ(PostedCommand(), 0u) << "without limit prices ';' goes on to the chart";
}

TEST_F(TrendInput, OptionCommandsToggleRedrawAndPersist)
{
    const CString StrSection = CIoViewManager::GetIoViewString(&view);
    EXPECT_EQ(U8(StrSection), "IoViewTrend");
    // The value is read through a function and not stored, because each case needs it three times:
    // before, after the first command and after the second.
    struct T_Case {
        UINT nId;
        const wchar_t* pszKey;  // null: not persisted
        std::function<bool()> value;
    } aCases[] = {
        {46006, L"ShowRiseFallMax", [&] { return view.m_bShowRiseFallMax != FALSE; }},
        {46802, L"ShowAvgPrice", [&] { return view.IsShowAvgPrice(); }},
        {46007, nullptr, [&] { return view.m_bRiseFallAxis != FALSE; }},
        {46076, nullptr, [&] { return CIoViewChart::IsShowVolBuySellColor() != FALSE; }},
    };
    for (const T_Case& c : aCases) {
        const bool bBefore = c.value();
        // SendMessage returns after the command has been handled, so the new state can be read on
        // the next line.
        view.SendMessage(WM_COMMAND, c.nId);
        EXPECT_NE(c.value(), bBefore) << c.nId;
        if (c.pszKey) {
            // The stored text is compared with the state after the toggle, which proves the
            // command writes the new value and not the old one.
            CString StrValue;
            ASSERT_TRUE(CEtcXmlConfig::Instance()->ReadEtcConfig(StrSection, c.pszKey, nullptr, StrValue)) << c.nId;
            EXPECT_EQ(_wtoi(StrValue) != 0, c.value()) << c.nId;
        }
        // The second command proves it is a true toggle and also puts the option back. That
        // matters for 46076, whose state is read through the class and not through this view, so a
        // change would outlast the test.
        view.SendMessage(WM_COMMAND, c.nId);
        EXPECT_EQ(c.value(), bBefore) << c.nId;
    }
    // A new view takes the limit-price display from the settings.
    CEtcXmlConfig::Instance()->WriteEtcConfig(StrSection, L"ShowRiseFallMax", L"1");
    // Needs no center or merchandise, because the option is read while the window is created. The
    // setting must be written before that.
    CTestTrendView other;
    ASSERT_TRUE(other.Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 300, 200), &parent, 2));
    EXPECT_TRUE(other.IsShowRiseFallMax());
    other.DestroyWindow();
    // Leaves the option off for views created later.
    CEtcXmlConfig::Instance()->WriteEtcConfig(StrSection, L"ShowRiseFallMax", L"0");
}

TEST_F(TrendInput, DayCommandsAndCommandsThatDoNothing)
{
    // The id is 35151 plus the number of days: 35155 gives 4 and 35161 gives 10. The id 35151
    // itself sets no days and toggles the time-period display, which is tried separately below.
    struct T_Case {
        UINT nId;
        int iDays;
    } aCases[] = {{35152, 1}, {35155, 4}, {35161, 10}};
    for (const T_Case& c : aCases) {
        view.m_bTimePeriod = true;
        view.aDays.clear();
        view.SendMessage(WM_COMMAND, c.nId);
        ASSERT_EQ(view.aDays.size(), 1u) << c.nId;
        EXPECT_EQ(view.aDays[0].iDays, c.iDays);
        EXPECT_EQ(view.aDays[0].a, 1u);
        EXPECT_FALSE(view.aDays[0].bTimePeriod);
    }
    view.m_bTimePeriod = false;
    view.SendMessage(WM_COMMAND, 35151);
    EXPECT_TRUE(view.m_bTimePeriod);
    // Emptied once before the loop, so a day change by an earlier id would keep failing the checks
    // of the following ones.
    view.aDays.clear();
    for (UINT nId : {34200u, 34401u, 33531u, 32790u, 34020u, 49900u}) {
        view.SendMessage(WM_COMMAND, nId);
        EXPECT_TRUE(view.aDays.empty()) << nId;
        EXPECT_EQ(view.iDialogs, 0) << nId;
    }
    view.SendMessage(WM_COMMAND, 46058);
    // Comparing whole vectors checks three things at once: the chart was opened, it was opened one
    // time, and for the merchandise shown.
    EXPECT_EQ(view.aFlashCharts, std::vector<CMerch*>{stock});
}

TEST_F(TrendInput, AddingAComparisonMerchandiseAsksToEndTheAutomaticOverlay)
{
    CMerch* pOther = FindMerchOfType(center, ERTExp);
    view.pToChoose = pOther;
    // The automatic overlay is on, the one state in which the command asks first. Refusing must
    // leave this flag and the overlays as they are.
    view.m_iAutoAddCmpExp = 1;
    view.iAnswer = IDNO;
    view.SendMessage(WM_COMMAND, 46003);
    EXPECT_EQ(view.iAsked, 1);
    EXPECT_EQ(view.iChosen, 0) << "a refusal ends the command";
    EXPECT_EQ(view.m_iAutoAddCmpExp, 1);
    view.iAnswer = IDYES;
    view.SendMessage(WM_COMMAND, 46003);
    EXPECT_EQ(view.m_iAutoAddCmpExp, 0);
    EXPECT_EQ(view.aAdded, std::vector<CMerch*>{pOther});
    // Overlay already off: no question, and the same merchandise is added again. The list now has
    // two entries, which is the count the null choice below must leave unchanged.
    view.SendMessage(WM_COMMAND, 46003);
    EXPECT_EQ(view.iAsked, 2) << "asked only while the automatic overlay is on";
    view.pToChoose = nullptr;
    view.SendMessage(WM_COMMAND, 46003);
    EXPECT_EQ(view.aAdded.size(), 2u) << "nothing chosen: nothing added";
    // Compared with the count so far and not with 1, because the earlier commands are free to
    // remove overlays themselves.
    const int iRemoved = view.iRemovedAll;
    view.SendMessage(WM_COMMAND, 46005);
    EXPECT_EQ(view.iRemovedAll, iRemoved + 1);
    EXPECT_EQ(view.iAsked, 2) << "deleting all overlays does not ask";
}

TEST_F(TrendInput, IntervalStatisticsOfTheShownBars)
{
    // Position 1 and count 3 leave 09:31 to 09:33 shown. The bar of 09:30 is outside the range but
    // gives the reference price: 10.00.
    SetBars({Bar(930, 10.0f), Bar(931, 10.2f), Bar(932, 10.1f), Bar(933, 10.4f)}, 1, 3);
    view.m_iTrendDayCount = 2;
    // An old entry left in the list. The command has to empty it even when it then refuses because
    // two days are shown.
    view.m_aIntervalKLines.Add(Bar(930, 1));
    view.SendMessage(WM_COMMAND, 46051);
    EXPECT_EQ(view.m_aIntervalKLines.GetSize(), 0);
    EXPECT_EQ(view.iDialogs, 0) << "two days shown: nothing opens";

    view.m_iTrendDayCount = 1;
    view.SendMessage(WM_COMMAND, 46051);
    ASSERT_EQ(view.m_aIntervalKLines.GetSize(), 3);
    EXPECT_FLOAT_EQ(view.m_aIntervalKLines[0].m_fPriceClose, 10.2f);
    EXPECT_FLOAT_EQ(view.m_fIntervalPrePrice, 10.0f) << "the close of the bar before the range";
    EXPECT_EQ(view.iDialogs, 1);

    // From position 0 there is no earlier bar, so the first bar's own close of 10.00 is the
    // reference.
    SetBars({Bar(930, 10.0f), Bar(931, 10.2f)}, 0, 2);
    view.SendMessage(WM_COMMAND, 46051);
    EXPECT_FLOAT_EQ(view.m_fIntervalPrePrice, 10.0f) << "from bar 0 its own close";

    // Command 9999 marks the interval on the chart and opens the dialog again.
    view.SendMessage(WM_COMMAND, 9999);
    // The marks are the times of the first and last bar collected by the previous command. The
    // dialog count is 3 because the two successful statistics commands each opened it once before.
    EXPECT_EQ(view.m_TimeIntervalBegin.GetTime(), At(kToday, 930).GetTime());
    EXPECT_EQ(view.m_TimeIntervalEnd.GetTime(), At(kToday, 931).GetTime());
    EXPECT_EQ(view.iDialogs, 3);
}

TEST_F(TrendInput, ARectangleSelectionTakesTwoBarsOrMore)
{
    // All four bars are shown from position 0, so a shown index and an index in the full list mean
    // the same bar.
    SetBars({Bar(930, 10.0f), Bar(931, 10.2f), Bar(932, 10.1f), Bar(933, 10.4f)}, 0, 4);
    // In the clipped case 2..9 becomes 2..3: two bars, 10.10 and 10.40, measured against the 10.20
    // of bar 1. Equal indexes and a last index before the first leave the list empty.
    struct T_Case {
        int iFirst, iLast;
        int iBars;
        float fPre;
    } aCases[] = {
        {1, 2, 2, 10.0f},  // the close before the first bar
        {0, 3, 4, 10.0f},  // from bar 0: its own close
        {2, 9, 2, 10.2f},  // the last clipped to the shown bars
        {2, 2, 0, 0},      // one minute is no interval
        {3, 1, 0, 0},
    };
    for (const T_Case& c : aCases) {
        // Reset for each case, so that a price left by the case before cannot satisfy the check.
        // Where no bars are expected the price is not looked at.
        view.m_fIntervalPrePrice = 0;
        view.OnRectIntervalStatistics(c.iFirst, c.iLast);
        EXPECT_EQ(view.m_aIntervalKLines.GetSize(), c.iBars) << c.iFirst << ".." << c.iLast;
        if (c.iBars) {
            EXPECT_FLOAT_EQ(view.m_fIntervalPrePrice, c.fPre) << c.iFirst;
        }
    }
    view.m_iTrendDayCount = 3;
    view.OnRectIntervalStatistics(0, 3);
    EXPECT_EQ(view.m_aIntervalKLines.GetSize(), 0) << "several days: no selection";
}

TEST_F(TrendInput, SpaceWithASingleMinuteClearsTheSelection)
{
    SetBars({Bar(930, 10.0f), Bar(931, 10.2f), Bar(932, 10.1f)}, 0, 3);
    // Begin and end on the same minute: a selection was started but spans no interval. Space then
    // drops it instead of opening the dialog, and a begin time of zero or less means there is no
    // selection.
    view.m_TimeIntervalBegin = At(kToday, 931);
    view.m_TimeIntervalEnd = At(kToday, 931);
    view.OnKeySpace();
    EXPECT_EQ(view.iDialogs, 0);
    EXPECT_LE(view.m_TimeIntervalBegin.GetTime(), 0) << "the selection is cleared";

    // Both ends belong to the interval, so 09:30 to 09:32 gives three bars.
    view.m_TimeIntervalBegin = At(kToday, 930);
    view.m_TimeIntervalEnd = At(kToday, 932);
    view.OnKeySpace();
    EXPECT_EQ(view.iDialogs, 1);
    EXPECT_EQ(view.m_aIntervalKLines.GetSize(), 3);
}

TEST_F(TrendInput, ArrowKeysWalkTheCrossAndWrapAtTheEnds)
{
    UseStandInRegions();
    CChartRegionViewParam Param;
    CChartRegion Region(&Param, nullptr, L"main", 0);
    view.OnKeyLeft();  // no main region: nothing happens
    view.m_pRegionMain = &Region;
    view.OnKeyRight();
    EXPECT_FALSE(Region.IsActiveCross()) << "no dependent curve: nothing happens";
    // The keys look for the dependent curve to walk along. Creating it is the step that turns them
    // from doing nothing into moving the cross.
    Region.CreateCurve(ECFDependent);
    CNodeSequence* pNodes = view.m_MerchParamArray[0]->m_pKLinesShow;
    ASSERT_NE(pNodes, nullptr);
    // Four empty nodes are enough, because only indexes 0 to 3 matter here. Last is therefore 3 in
    // the table below.
    for (int i = 0; i < 4; ++i)
        pNodes->Add(CNodeData());
    // With the cross off, Left starts at the last node and Right at the first. When it is on, they
    // wrap around: Left from 0 goes to 3 and Right from 3 goes to 0.
    struct T_Case {
        void (CIoViewTrend::*pKey)();
        int iFrom;  // -1: the cross is off
        int iTo;
    } aCases[] = {
        {&CIoViewTrend::OnKeyLeft, -1, 3},  {&CIoViewTrend::OnKeyLeft, 0, 3},  {&CIoViewTrend::OnKeyLeft, 2, 1},
        {&CIoViewTrend::OnKeyRight, -1, 0}, {&CIoViewTrend::OnKeyRight, 3, 0}, {&CIoViewTrend::OnKeyRight, 1, 2},
        {&CIoViewTrend::OnKeyHome, 2, 0},   {&CIoViewTrend::OnKeyEnd, 1, 3},
    };
    for (const T_Case& c : aCases) {
        // Sets both the on state and the node before each key, so a case does not depend on where
        // the one before left the cross.
        Region.ActiveCross(c.iFrom >= 0);
        Region.m_iNodeCross = c.iFrom;
        (view.*c.pKey)();
        EXPECT_TRUE(Region.IsActiveCross());
        EXPECT_EQ(Region.m_iNodeCross, c.iTo) << "from " << c.iFrom;
    }
    // The region is a local and dies at the end of the test, so the view must not keep its
    // address.
    view.m_pRegionMain = nullptr;
}

TEST_F(TrendInput, TheRegionsLeaveRoomForTheToolBars)
{
    // The top is 33, the merchandise bar height set below, plus 24 for the tool bar: 57. The index
    // tool bar takes 23 from the bottom, 600 to 577. With chart type 7 it takes nothing even
    // though its flag is set.
    struct T_Case {
        bool bTop, bBottom;
        int iChartType;
        CRect rc;
    } aCases[] = {
        {false, false, 1, CRect(0, 0, 900, 600)},
        {true, false, 1, CRect(0, 57, 900, 600)},
        {true, true, 1, CRect(0, 57, 900, 577)},
        {false, true, 7, CRect(0, 0, 900, 600)},
    };
    view.m_iTopMerchBarHeight = 33;
    for (const T_Case& c : aCases) {
        view.m_bShowTopToolBar = c.bTop;
        view.m_bShowIndexToolBar = c.bBottom;
        view.m_iChartType = c.iChartType;
        CRect rc;
        EXPECT_TRUE(view.GetViewRegionRect(&rc));
        EXPECT_EQ(rc, c.rc) << c.bTop << c.bBottom << c.iChartType;
    }
    // A top of more than 700 lies below the view's bottom edge of 600. The bottom is then moved to
    // the top, giving an empty rectangle and a false result, not a negative height.
    view.m_iTopMerchBarHeight = 700;
    view.m_bShowTopToolBar = true;
    CRect rc;
    EXPECT_FALSE(view.GetViewRegionRect(&rc)) << "nothing left";
    EXPECT_EQ(rc.bottom, rc.top) << "the bottom never above the top";
}

TEST_F(TrendInput, TheMainValueRangeIsSymmetricAboutTheReferencePrice)
{
    UseStandInRegions();
    CChartRegionViewParam Param;
    CChartRegion Region(&Param, nullptr, L"main", 0);
    Region.SetRectView(CRect(0, 0, 600, 40));  // room for little more than one row: a small half-span
    CChartCurve* pCurve = Region.CreateCurve(ECFDependent);
    CNodeSequence Nodes;
    for (float f : {10.1f, 10.3f, 10.2f}) {
        CNodeData n;
        n.m_fOpen = n.m_fHigh = n.m_fLow = n.m_fClose = f;
        Nodes.Add(n);
    }
    // Marks the nodes as belonging to the main record, whose previous close is the reference for
    // the percentages.
    Nodes.SetUserData(view.m_MerchParamArray[0]);  // the main record's price nodes
    pCurve->AttatchNodes(&Nodes);
    pCurve->AttatchDrawer(new CChartDrawer(&view, 0));
    view.m_pRegionMain = &Region;
    // Percentages would need a division by this price, so zero has to be refused and no axis is
    // set up.
    view.m_MerchParamArray[0]->m_TrendTradingDayInfo.m_fPricePrevClose = 0;
    EXPECT_FALSE(view.ApplyAxisYType(true)) << "no reference price: no range";
    view.m_MerchParamArray[0]->m_TrendTradingDayInfo.m_fPricePrevClose = 10.0f;
    // The farthest price decides the span: 10.30 is 3 percent above 10.00. The lowest is 10.10,
    // still above the reference, yet the axis goes down to -3 so that the reference line stays in
    // the middle.
    ASSERT_TRUE(view.ApplyAxisYType(true));
    const CPriceToAxisYObject& Axis = pCurve->GetAxisYCalcObject();
    EXPECT_NEAR(Axis.GetAxisYMax(), 3.0f, 1e-3) << "10.30 is 3 % above 10.00";
    EXPECT_NEAR(Axis.GetAxisYMin(), -3.0f, 1e-3) << "the other side as far";
    EXPECT_EQ(view.GetAxisYType(), 1);
    view.m_pRegionMain = nullptr;
    // Locals are destroyed in reverse order, so the nodes go before the region with its curve.
    // Detaching keeps the curve from holding a pointer to dead nodes.
    pCurve->AttatchNodes(nullptr);
}

TEST_F(TrendInput, SpecialSubChartsShowTheirValueInTheTitle)
{
    UseStandInRegions();
    CChartRegionViewParam Param;
    CChartRegion Sub1(&Param, nullptr, L"Sub0", 0), Sub2(&Param, nullptr, L"Sub1", 0);
    T_SubRegionParam a, b;
    a.m_pSubRegionMain = &Sub1;
    b.m_pSubRegionMain = &Sub2;
    view.m_SubRegions.Add(a);
    view.m_SubRegions.Add(b);
    // The curve under test sits in the second sub region. A curve in the first one uses the same
    // nodes, so a missing title there can come only from its place.
    CChartCurve* pCurve = Sub2.CreateCurve(0);
    CChartCurve* pFirst = Sub1.CreateCurve(0);
    CNodeSequence Nodes;
    Nodes.SetName(L"量比");
    CNodeData n;
    n.m_fClose = 1.25f;
    Nodes.Add(n);
    n.m_fClose = 3.5f;
    Nodes.Add(n);
    pCurve->AttatchNodes(&Nodes);
    pFirst->AttatchNodes(&Nodes);
    // The value is that of the last node, 3.50, and not the 1.25 before it. Kinds 7 and 3 show two
    // decimals, kinds 8 and 5 a rounded whole number, so 3.5 becomes 4. Kind 2 adds nothing.
    struct T_Case {
        int iKind;
        CChartCurve* pCurve;
        bool bHas;
        const char* pszText;
    } aCases[] = {
        {7, pCurve, true, ":3.50"}, {3, pCurve, true, ":3.50"}, {8, pCurve, true, ":4"},
        {5, pCurve, true, ":4"},    {2, pCurve, false, ""},     {7, pFirst, false, ""},
    };
    for (const T_Case& c : aCases) {
        view.SetSelectedKind(c.iKind);
        CString Str;
        EXPECT_EQ(view.OnGetCurveTitlePostfixString(c.pCurve, CPoint(), true, Str), c.bHas) << c.iKind;
        if (c.bHas) {
            EXPECT_EQ(U8(Str), c.pszText) << c.iKind;
        }
    }
    // A minute without data shows a zero value.
    n.m_dwFlag = 1;
    Nodes.SetAt(1, n);
    view.SetSelectedKind(7);
    CString Str;
    EXPECT_TRUE(view.OnGetCurveTitlePostfixString(pCurve, CPoint(), true, Str));
    EXPECT_EQ(U8(Str), ":0.00");
    // The nodes are destroyed before the regions, being declared later, so both curves are
    // detached first. The sub region records hold addresses of locals and are removed for the same
    // reason.
    pCurve->AttatchNodes(nullptr);
    pFirst->AttatchNodes(nullptr);
    view.m_SubRegions.RemoveAll();
}

TEST(TrendAxis, TheLeastHalfSpanOfTheValueAxis)
{
    // The numbers follow from rows = height / (2 * text height) + 1 and half of that, both in
    // whole numbers. 300 / 24 is 12, plus 1 is 13, half is 6; a tick of 0.01 gives 0.06. For a
    // height of 10 there is one row, half of it is 0 and so is the span.
    struct T_Case {
        int iHeight, iText, iDec;
        float fRefer, fSpan;
    } aCases[] = {
        {300, 12, 2, 10.0f, 0.06f},   // 13 rows, 12, half: 6 ticks of 0.01
        {288, 12, 2, 10.0f, 0.06f},   // 12 + 1 = 13 rows
        {264, 12, 2, 10.0f, 0.06f},   // 11 + 1 = 12 rows
        {300, 12, 2, 1200.0f, 6.0f},  // from 1000 on in whole units
        {300, 12, 0, 10.0f, 6.0f},    // no decimals: whole units
        {300, 12, 3, 2.0f, 0.006f},
        {10, 12, 2, 10.0f, 0.0f},     // one row: none
    };
    for (const T_Case& c : aCases)
        EXPECT_NEAR(CIoViewTrend::CalcMinHalfSpan(c.iHeight, c.iText, c.iDec, c.fRefer), c.fSpan, 1e-6)
            << c.iHeight << " " << c.iDec << " " << c.fRefer;
}

TEST_F(TrendInput, ADoubleClickOnAMineOpensTheNotePadElseGoesToTheFrame)
{
    UseStandInRegions();
    CChartRegionViewParam Param;
    CChartRegion Region(&Param, nullptr, L"main", 0);
    view.m_pRegionMain = &Region;
    // Three nodes make 0 to 2 the valid indexes. That is why a click with index 2 is forwarded
    // below and one with index 3 is ignored.
    for (int i = 0; i < 3; ++i)
        view.m_MerchParamArray[0]->m_pKLinesShow->Add(CNodeData());
    // The rectangles and the titles are joined by the same key, a time written without leading
    // zeros. The view has to read it back as a time to open the note pad: "10:5:0" must come out
    // as 10:05.
    view.m_mapLandMineRect.insert({L"2024-6-3 10:5:0", CRect(0, 0, 10, 10)});
    view.m_mapLandMineRect.insert({L"bad key", CRect(20, 0, 30, 10)});
    view.m_mapLandMine[L"2024-6-3 10:5:0"].push_back(MineTitle(L"公告"));
    view.m_mapLandMine[L"bad key"].push_back(MineTitle(L"公告"));
    view.OnChartDBClick(CPoint(5, 5), 1);
    EXPECT_EQ(view.aNotePads, std::vector<int64_t>{At(kToday, 1005).GetTime()});
    // This click does hit a rectangle, but its key cannot be read as a time, so it is treated like
    // a click beside the mines and forwarded.
    view.OnChartDBClick(CPoint(25, 5), 1);
    view.OnChartDBClick(CPoint(50, 50), 2);
    EXPECT_EQ(view.iForwarded, 2) << "a key that is no time and a place without mines";
    view.OnChartDBClick(CPoint(50, 50), 3);
    // Repeats the very click that opened the note pad at the start; the past-day flag is now the
    // only difference.
    view.m_bHistoryTrend = true;
    view.OnChartDBClick(CPoint(5, 5), 1);
    EXPECT_EQ(view.iForwarded, 2) << "outside the nodes and in a past day nothing happens";
    EXPECT_EQ(view.aNotePads.size(), 1u);
    view.m_pRegionMain = nullptr;
}

// A key shows the cross with its data window at once, as a mouse move does: the minute under
// the cross, and the next one after the next key.
TEST_F(TrendInput, TheCrossOfAKeyShowsTheDataWindowOfItsMinute)
{
    UseStandInRegions();
    CChartRegionViewParam Param;
    CChartRegion Region(&Param, nullptr, L"main", 0);
    Region.CreateCurve(ECFDependent);
    view.m_pRegionMain = &Region;
    CNodeSequence* pNodes = view.m_MerchParamArray[0]->m_pKLinesShow;
    ASSERT_NE(pNodes, nullptr);
    for (int hhmm : {931, 932, 933}) {
        CNodeData node;
        // The id of a node is its time in seconds, and the data window takes the minute it shows
        // from it.
        node.m_iID = At(kToday, hhmm).GetTime();
        node.m_fClose = node.m_fAvg = 10.0f;
        pNodes->Add(node);
    }
    CGridCtrlSys* pGrid = view.GetFloatGrid();
    ASSERT_NE(pGrid, nullptr);
    // The cross is still off, so the first Left starts at the last node, 09:33. The second one
    // moves it to 09:32, and the window must follow without any mouse message.
    view.OnKeyLeft();
    EXPECT_TRUE(pGrid->IsWindowVisible());
    EXPECT_NE(pGrid->GetItemText(0, 1).Find(L"09:33"), -1) << U8(pGrid->GetItemText(0, 1));
    view.OnKeyLeft();
    EXPECT_NE(pGrid->GetItemText(0, 1).Find(L"09:32"), -1) << U8(pGrid->GetItemText(0, 1));
    view.m_pRegionMain = nullptr;
}

TEST_F(TrendInput, TheCrossFillsTheDataWindowOnlyOverTheMainRegion)
{
    UseStandInRegions();
    CChartRegionViewParam Param;
    CChartRegion Region(&Param, nullptr, L"main", 0), Sub(&Param, nullptr, L"Sub0", 0);
    view.m_pRegionMain = &Region;
    view.m_MerchParamArray[0]->m_TrendTradingDayInfo.m_fPricePrevClose = 10.0f;
    CNodeData node;
    node.m_iID = At(kToday, 1005).GetTime();
    node.m_fClose = 10.5f;
    view.m_MerchParamArray[0]->m_pKLinesShow->Add(node);
    CGridCtrlSys* pGrid = view.GetFloatGrid();
    view.OnCrossData(&Sub, 0, node, 0, true, true);
    // The grid may not have been built yet, and a cell is read only if it has its seven rows.
    // Either way the result must be empty: no grid contents or a blank price cell.
    EXPECT_EQ(pGrid->GetRowCount() == 7 ? pGrid->GetItemText(1, 1) : CString(), CString()) << "a sub region fills nothing";
    view.OnCrossData(&Region, 0, node, 0, true, true);
    ASSERT_EQ(pGrid->GetRowCount(), 7);
    EXPECT_NE(pGrid->GetItemText(1, 1).Find(L"10.50"), -1) << U8(pGrid->GetItemText(1, 1));
    // 10.50 against the previous close of 10.00 is a rise of 5.00 percent. The reference comes
    // from the main record, as the node holds just its own prices.
    EXPECT_NE(pGrid->GetItemText(4, 1).Find(L"5.00"), -1) << "against the day's reference price";
    EXPECT_TRUE(pGrid->IsWindowVisible());
    // The message goes to the first row with a space after it, and the value rows become a single
    // space, so the numbers of the last minute do not stay on screen.
    view.OnCrossNoData(L"无数据", true);
    EXPECT_EQ(U8(pGrid->GetItemText(0, 1)), "无数据 ");
    EXPECT_EQ(U8(pGrid->GetItemText(3, 1)), " ");
    // Same region and node as before; the last argument alone makes the window disappear.
    view.OnCrossData(&Region, 0, node, 0, true, false);
    EXPECT_FALSE(pGrid->IsWindowVisible());
    view.m_pRegionMain = nullptr;
}

TEST_F(TrendInput, TheContextMenuByRegion)
{
    UseStandInRegions();
    CChartRegionViewParam Param;
    CChartRegion Region(&Param, nullptr, L"main", 0), Sub1(&Param, nullptr, L"Sub0", 0),
        Sub2(&Param, nullptr, L"Sub1", 0), Other(&Param, nullptr, L"x", 0);
    view.m_pRegionMain = &Region;
    T_SubRegionParam a, b;
    a.m_pSubRegionMain = &Sub1;
    b.m_pSubRegionMain = &Sub2;
    view.m_SubRegions.Add(a);
    view.m_SubRegions.Add(b);
    // The short menu below depends on this indicator curve and on the selected kind together.
    Sub2.CreateCurve(ECFIndexBase);
    // Empties the recorded menu first, so a size of 0 means that no menu was brought up by this
    // call, not that an old one was small.
    auto open = [&](CChartRegion* p) {
        view.aMenu.clear();
        view.OnRegionMenu(p, nullptr, nullptr, nullptr, 10, 10);
        return view.aMenu.size();
    };
    // Bit 8 of the chart state tells that the regions are split. Clearing and setting just this
    // bit leaves the others as the view had them.
    view.m_uiChartState &= ~8u;
    EXPECT_EQ(open(&Region), 0u) << "the regions are not split yet";
    view.m_uiChartState |= 8;
    EXPECT_GT(open(&Region), 20u);
    EXPECT_EQ(open(&Other), 0u) << "a region of no one's";
    view.SetSelectedKind(2);
    ASSERT_EQ(open(&Sub2), 3u) << "an indicator sub-chart has its short menu";
    EXPECT_EQ(view.aMenu[0].nId, 32813u);
    EXPECT_EQ(U8(view.aMenu[2].StrPath), "编辑指标公式");
    // The same kind is selected, but the first sub region gets a longer menu than the three items
    // of the indicator.
    EXPECT_GT(open(&Sub1), 3u);
    view.m_bHistoryTrend = true;
    EXPECT_EQ(open(&Region), 0u) << "a past day has no menu";
    view.m_pRegionMain = nullptr;
    view.m_SubRegions.RemoveAll();
}

// ---- the data window ----

class TrendDataWindow : public TrendInput {
protected:
    // Asks the view each time instead of keeping a pointer, so the helpers need no set-up of their
    // own.
    CGridCtrlSys* Grid() { return view.GetFloatGrid(); }
    CString Cell(int r, int c) { return Grid()->GetItemText(r, c); }
    void Fill(float fClose, float fRefer, float fAmount = 123456.0f, float fHold = 0)
    {
        CKLine k = Bar(1005, fClose);
        // The average sits 0.05 below the close, which keeps the two rows apart. A zero close gets
        // a zero average, standing for a minute without any price.
        k.m_fPriceAvg = fClose ? fClose - 0.05f : 0;
        k.m_fVolume = 1200;
        k.m_fAmount = fAmount;
        k.m_fHold = fHold;
        // The two label texts are joined in the first row, giving "06/03一10:05".
        view.SetFloatData(Grid(), k, fRefer, 0, L"06/03一", L"10:05", 2);
    }
};

TEST_F(TrendDataWindow, TheFirstFillBuildsTheGridAndRetitlesThePriceRows)
{
    ASSERT_NE(Grid(), nullptr);
    view.InitFloatGridTitles(Grid());
    // As first built, the titles begin with a space. The first fill replaces those of rows 1 and 2
    // with titles lacking it, which is how the test can tell that it happened.
    const char* aTitles[] = {" 时间", " 价格", " 均价", " 涨跌", " 涨幅", " 成交量", " 成交额"};
    ASSERT_EQ(Grid()->GetRowCount(), 7);
    for (int r = 0; r < 7; ++r)
        EXPECT_EQ(U8(Cell(r, 0)), aTitles[r]) << r;
    Fill(10.5f, 10.0f);
    EXPECT_EQ(U8(Cell(1, 0)), "价格");
    EXPECT_EQ(U8(Cell(2, 0)), "均价");
    EXPECT_EQ(U8(Cell(0, 1)), "06/03一10:05");
    EXPECT_NE(Cell(4, 1).Find(L"5.00"), -1) << U8(Cell(4, 1));
    EXPECT_EQ(GetSymbolStringMark(Cell(1, 1)), 1) << "above the reference: a rise";
    EXPECT_TRUE(Grid()->IsWindowVisible());
    // Row 0 holds the time and is left out; the value rows need the cell class that can show a
    // symbol. dynamic_cast gives null for any other class.
    for (int r = 1; r < 7; ++r) {
        auto* pCell = dynamic_cast<CGridCellSymbol*>(Grid()->GetCell(r, 1));
        EXPECT_NE(pCell, nullptr) << r;
    }
    // The limit counts all characters of the stored text, including a leading space or mark.
    for (int r = 1; r < 7; ++r)
        EXPECT_LE(Cell(r, 1).GetLength(), 9) << r;
}

TEST_F(TrendDataWindow, ZeroPricesShowADash)
{
    // A zero close makes both the change and the percentage a dash. A zero reference still allows
    // a difference to be shown, but no percentage, since that would divide by zero.
    struct T_Case {
        float fClose, fRefer;
        bool bChangeDash, bPercentDash;
    } aCases[] = {{0, 10.0f, true, true}, {10.5f, 0, false, true}, {10.5f, 10.0f, false, false}};
    for (const T_Case& c : aCases) {
        Fill(c.fClose, c.fRefer);
        EXPECT_EQ(Cell(3, 1) == L" -", c.bChangeDash) << c.fClose << " " << c.fRefer;
        EXPECT_EQ(Cell(4, 1) == L" -", c.bPercentDash) << c.fClose << " " << c.fRefer;
    }
}

TEST_F(TrendDataWindow, TitlesAndLastRowByKindOfMerchandise)
{
    // Indexes get their own titles for rows 1 and 2, and futures show the holding of 777 in the
    // last row instead of the amount. The piece "12" fits the amount 123456 whether or not it is
    // abbreviated.
    struct T_Case {
        E_ReportType eType;
        const char* pszRow1;
        const char* pszRow2;
        const char* pszRow6;
        int iColor;
        const wchar_t* pszValue6;  // a piece of row 6's value
    } aCases[] = {
        {ERTStockCn, "价格", "均价", " 成交额", ESCAmount, L"12"},
        {ERTExp, "最新价", "领先", " 成交额", ESCAmount, L"12"},
        {ERTFuturesCn, "价格", "均价", " 持仓", ESCSpecialText, L"777"},
        {ERTStockHk, "价格", "均价", " 成交额", ESCAmount, L"12"},
    };
    for (const T_Case& c : aCases) {
        CMerch* pMerch = FindMerchOfType(center, c.eType);
        ASSERT_NE(pMerch, nullptr) << int(c.eType);
        Show(pMerch);
        // Builds the titles again for each merchandise, so that what is left from the previous
        // kind cannot pass for the new one.
        view.InitFloatGridTitles(Grid());
        Fill(10.5f, 10.0f, 123456.0f, 777.0f);
        EXPECT_EQ(U8(Cell(1, 0)), c.pszRow1) << int(c.eType);
        EXPECT_EQ(U8(Cell(2, 0)), c.pszRow2) << int(c.eType);
        EXPECT_EQ(U8(Cell(6, 0)), c.pszRow6) << int(c.eType);
        EXPECT_NE(Cell(6, 1).Find(c.pszValue6), -1) << U8(Cell(6, 1));
        auto* pCell = dynamic_cast<CGridCellSys*>(Grid()->GetCell(6, 1));
        ASSERT_NE(pCell, nullptr);
        EXPECT_EQ(pCell->GetDefaultTextColorIndex(), c.iColor) << int(c.eType);
    }
    // Hong Kong amounts follow the abbreviated-number option; others keep within six characters.
    Fill(10.5f, 10.0f, 123456789.0f);
    EXPECT_NE(Cell(6, 1).Find(L"亿"), -1) << U8(Cell(6, 1));
    view.SetShortShow(FALSE);
    // 123456000 is used because a float holds it exactly, while 123456789 would be stored as
    // 123456792 and spoil the comparison of all digits.
    Fill(10.5f, 10.0f, 123456000.0f);
    EXPECT_NE(Cell(6, 1).Find(L"123,456,000"), -1) << U8(Cell(6, 1));
    // The option is still off at this point, yet a mainland stock keeps its amount short.
    Show(stock);
    Fill(10.5f, 10.0f, 123456789.0f);
    EXPECT_LE(Cell(6, 1).GetLength(), 7) << U8(Cell(6, 1));
}

TEST_F(TrendDataWindow, PicturesInBothSkins)
{
    // The skin is shared by the whole process, so the old one is remembered and set again after
    // the loop.
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        view.InitFloatGridTitles(Grid());
        Fill(10.5f, 10.0f);
        // Laid out and pumped before the capture, so the window has its final size and its paint
        // messages have been handled.
        view.LayoutFloatCtrl();
        pt::Pump();
        const std::string name = std::string("trend_datawindow_") + (skin ? "white" : "black") + ".png";
        EXPECT_TRUE(pt::RenderToPng(Grid()->m_hWnd, pt::OutputPath(name)));
        const pt::Capture shot = pt::CaptureWindow(Grid()->m_hWnd);
        std::set<COLORREF> colours;
        CRect rc;
        Grid()->GetClientRect(&rc);
        // Takes every second pixel of each row, which is enough to find text colours. More than
        // three different colours must turn up, so a blank or single-coloured window fails.
        for (int y = 0; y < rc.Height(); ++y)
            for (int x = 0; x < rc.Width(); x += 2)
                colours.insert(shot.at(x, y));
        EXPECT_GT(colours.size(), 3u) << name << ": titles and coloured values";
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

TEST_F(TrendDataWindow, AViewWithoutMerchandiseKeepsItsFirstTitles)
{
    // With no merchandise there is no kind to choose titles by, so the update has to leave the
    // leading-space titles alone and must not reach through the null pointer.
    view.m_pMerchXml = nullptr;
    view.InitFloatGridTitles(Grid());
    view.UpdateFloatPriceTitles();
    EXPECT_EQ(U8(Cell(1, 0)), " 价格");
    EXPECT_EQ(U8(Cell(6, 0)), " 成交额");
}

// ---- tips and the menu ----

TEST_F(TrendInput, OverlappingMinesOfOneKeyAreListedOnce)
{
    CString StrTitle, StrText;
    EXPECT_FALSE(view.GetTips(CPoint(5, 5), StrText, StrTitle)) << "no markers";
    // Two rectangles of one key both cover the point (5, 5), and the key has two titles. Listing
    // them per rectangle would give four lines; the expected text has two, the title added last
    // coming first.
    view.m_mapLandMineRect.insert({L"2024-6-3 10:5:0", CRect(0, 0, 10, 10)});
    view.m_mapLandMineRect.insert({L"2024-6-3 10:5:0", CRect(2, 2, 12, 12)});
    view.m_mapLandMineRect.insert({L"2024-6-3 11:0:0", CRect(100, 0, 110, 10)});
    view.m_mapLandMine[L"2024-6-3 10:5:0"].push_back(MineTitle(L"公告一"));
    view.m_mapLandMine[L"2024-6-3 10:5:0"].push_back(MineTitle(L"公告二"));
    view.m_mapLandMine[L"2024-6-3 11:0:0"].push_back(MineTitle(L"公告三"));
    ASSERT_TRUE(view.GetTips(CPoint(5, 5), StrText, StrTitle));
    EXPECT_EQ(U8(StrTitle), "实时信息地雷(双击查看)");
    EXPECT_EQ(U8(StrText), "公告二\r\n公告一\r\n");
    // The text is deliberately not emptied here: it still holds the tip found above, and the miss
    // has to clear it.
    StrTitle.Empty();
    EXPECT_FALSE(view.GetTips(CPoint(50, 50), StrText, StrTitle));
    EXPECT_TRUE(StrText.IsEmpty());
}

TEST_F(TrendInput, NodeTipTexts)
{
    struct T_Case {
        uint32_t uFlag;
        const wchar_t* pszCurveTitle;
        const char* pszText;
        const char* pszTitle;
    } aCases[] = {
        {0x100, L"均线", "收: 10.50", "名"},
        {0x100, L"成交量", "量: 1200", "名"},
        {0x100, L"量比", "量: 1200", "量比"},
        {ECFIndexBase, L"MA5", "名: 10.50", "名"},
    };
    CChartRegionViewParam Param;
    CChartRegion Region(&Param, nullptr, L"main", 0);
    for (const T_Case& c : aCases) {
        CChartCurve* pCurve = Region.CreateCurve(c.uFlag);
        pCurve->SetTitle(c.pszCurveTitle);
        // Passed to the call directly and not attached to the curve, so it may end with each round
        // while the curve stays in the region.
        CNodeSequence Nodes;
        Nodes.SetName(L"名");
        CNodeData Node;
        Node.m_iID = At(kToday, 1005).GetTime();
        Node.m_fClose = 10.5f;
        Node.m_fVolume = 1200;
        CString StrTitle;
        const CString Str = view.GetNodeTipText(pCurve, &Nodes, Node, StrTitle);
        EXPECT_NE(U8(Str).find(c.pszText), std::string::npos) << U8(Str);
        // rfind with position 0 can match at the start alone, so this checks that the text begins
        // with the time.
        EXPECT_EQ(U8(Str).rfind("时: ", 0), 0u) << U8(Str);
        EXPECT_EQ(U8(StrTitle), c.pszTitle) << U8(c.pszCurveTitle);
    }
}

TEST_F(TrendInput, Menu416FollowsTheViewsOptions)
{
    // The limit price item appears only if limits can be worked out, which takes a name and a
    // previous close.
    SetQuote(stock, L"浦发银行", 10.0f);
    CNewMenu Menu;
    CNewMenu* pPopup = view.BuildTrendMenu(Menu);
    ASSERT_NE(pPopup, nullptr);
    view.TrackChartMenu(pPopup, CPoint());
    Menu.DestroyMenu();
    EXPECT_EQ(view.aMenu.front().nId, 34015u);
    EXPECT_EQ(view.aMenu.back().nId, 32780u);
    // Entries that share an id overwrite one another, so look up only ids that occur once.
    std::map<UINT, CString> byId;
    for (const auto& m : view.aMenu)
        byId[m.nId] = m.StrPath;
    // The path is the submenu's text, a slash and the item's text, with the shortcut after a tab.
    // It is the same Alt+0 that the key test maps to ten days.
    EXPECT_EQ(U8(byId[35161]), "多日分时/10日分时 \tAlt+0");
    EXPECT_EQ(U8(byId[46003]), "叠加品种/添加指定品种\tCtrl+O");
    EXPECT_TRUE(view.HasItem(46006)) << "a stock has limit prices";
    EXPECT_FALSE(view.HasItem(46051)) << "a stock has no interval statistics";
    EXPECT_FALSE(view.HasItem(46076));
    std::vector<UINT> aChecked = view.Checked();
    EXPECT_NE(std::find(aChecked.begin(), aChecked.end(), 35152u), aChecked.end());
    EXPECT_NE(std::find(aChecked.begin(), aChecked.end(), 46008u), aChecked.end()) << "the percentage axis is on";

    // An index over three days: the day is checked, no interval statistics.
    CMerch* pIndex = FindMerchOfType(center, ERTExp);
    ASSERT_NE(pIndex, nullptr);
    Show(pIndex);
    // Three days belong to id 35154, that is 35151 plus 3. No quote has been set for the index
    // here, so the limit price item is absent although an index can have limits.
    view.m_iTrendDayCount = 3;
    CNewMenu Menu2;
    view.TrackChartMenu(view.BuildTrendMenu(Menu2), CPoint());
    Menu2.DestroyMenu();
    aChecked = view.Checked();
    EXPECT_NE(std::find(aChecked.begin(), aChecked.end(), 35154u), aChecked.end());
    EXPECT_FALSE(view.HasItem(46051));
    EXPECT_FALSE(view.HasItem(46006)) << "no quote: no limit prices";
    EXPECT_TRUE(view.HasItem(46076));

    // The day count is the one thing changed from the menu before. Interval statistics therefore
    // need both conditions: an index, and a single day shown.
    view.m_iTrendDayCount = 1;
    CNewMenu Menu3;
    view.TrackChartMenu(view.BuildTrendMenu(Menu3), CPoint());
    Menu3.DestroyMenu();
    EXPECT_TRUE(view.HasItem(46051)) << "one day of an index";
}

}  // namespace
