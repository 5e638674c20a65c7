// The smart stock picker over the embedded market: its input checks and bar count, a whole
// run through the center manager's K-line replies and the frame's reply route, the result grid
// (equal neighbours once), export, stop, the double click into a K-line view, and pictures of
// the dialog idle, running and with results in both skins.
#include "dialog/screening/DlgIndexChooseStock.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/session_support.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/UserBlockManager.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/kline/IoViewKLine.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "platform_test.h"
#include "../../picture_checks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

// The real data path, with short pauses and at most four merchandise a block.
class SdCore : public CIndexChsStkMideCore {
protected:
    // The real lookup runs first and only its result is cut: a block of 50 keeps its first 4,
    // while a block of 3 or an empty one stays as it is.
    void GetBlockMerchs(const CString& StrName, CArray<CMerch*, CMerch*>& a) override
    {
        CIndexChsStkMideCore::GetBlockMerchs(StrName, a);
        if (a.GetSize() > 4)
            a.SetSize(4);
    }
    int GetPause(int) const override { return 1; }
};

// Replaces the points where the dialog would wait for a user with answers taken from its fields,
// so that starting, stopping and exporting open no further window. It also makes the dialog work
// with SdCore, which keeps runs short.
class SdPicker : public CDlgIndexChooseStock {
public:
    explicit SdPicker(CWnd* parent) : CDlgIndexChooseStock(parent) {}
    // Read through AskDataMode, so a test that wants a local run has to change it before OnStart.
    int mode = EICSMFull;
    bool stopAnswer = true;
    int stopAsked = 0;
    CString exportBlock;
    void PostNcDestroy() override {}  // the test owns it

protected:
    int AskDataMode() override { return mode; }
    // An empty exportBlock plays the user who cancels the choice of a block, so a test must set a
    // name before an export can get past this step.
    bool ChooseExportBlock(CString& s) override
    {
        s = exportBlock;
        return !s.IsEmpty();
    }
    // Counts each question, which lets a test tell a stop that was refused from one that never
    // asked.
    bool AskStop() override
    {
        ++stopAsked;
        return stopAnswer;
    }
    std::unique_ptr<CIndexChsStkMideCore> MakeCore() override { return std::make_unique<SdCore>(); }
};

// Counts the K-line replies on top of the real route: the base call still passes each one on, so a
// run behaves as with the plain frame. The using lines let the tests call those two members
// directly.
class SdFrame : public CMainFrame {
public:
    using CMainFrame::RebuildMarketMenuInfos;
    using CMainFrame::ShowIndexChooseStockDlg;
    int routed = 0;  // K-line replies handed to the core through 0xBC6

protected:
    void PassIndexPickMerch(int iMarketId, const CString& StrCode, LPARAM lRequestId) override
    {
        ++routed;
        CMainFrame::PassIndexPickMerch(iMarketId, StrCode, lRequestId);
    }
};

// Opens a frame over the embedded market and a visible SdPicker on it, and records toast texts
// instead of showing them. The helpers change controls the way a user would, notification
// included, and RunToEnd pumps messages until a run is over.
struct SmartPickDialog : ::testing::Test {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    SdFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    std::filesystem::path home;
    // Grows over the whole test, so a test clears it just before the step whose toasts it checks.
    std::vector<std::wstring> toasts;
    app_services::ToastSink oldSink;
    SdPicker* dlg = nullptr;

    void SetUp() override
    {
        home = apptest::MakeTestHome("smartpick-dialog");
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"picker", center, frame, hFrame, page, host));
        // The sink captures this fixture, which is why TearDown has to put the old one back before
        // the fixture is destroyed.
        oldSink = app_services::SetToastSink([this](HWND, HWND, std::vector<std::wstring> t, int, bool, int, bool) {
            toasts.insert(toasts.end(), t.begin(), t.end());
        });
        frame->RebuildMarketMenuInfos(center);  // the block tree's entries
        dlg = new SdPicker(frame);
        ASSERT_TRUE(dlg->Create(frame));
        dlg->ShowWindow(SW_SHOW);
        pt::Pump();
    }
    void TearDown() override
    {
        // The picker goes before the frame that is its parent. Its PostNcDestroy is empty, so
        // destroying the window leaves the object alive, and the delete that follows is its only
        // release; after a SetUp that ended early the pointer is still null and nothing happens.
        if (dlg && ::IsWindow(dlg->GetSafeHwnd()))
            dlg->DestroyWindow();
        delete dlg;
        app_services::SetToastSink(oldSink);
        CSkinManager::Ins()->ChangeSkinType(ESTBlack, CString(), true);
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
    }

    // Setting the text of an edit control makes it notify its parent by itself, so no message is
    // sent by hand here, unlike in Check and SelectCycle.
    void SetText(int id, const wchar_t* s)
    {
        dlg->SetDlgItemText(id, s);
        pt::Pump();
    }
    // CheckDlgButton changes the tick without telling the dialog, so the click notification is
    // sent separately; without it the dialog's handler would not run.
    void Check(int id, bool on)
    {
        dlg->CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
        dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(dlg->GetDlgItem(id)->GetSafeHwnd()));
    }
    // The cycle value serves directly as the index in the box, so the box must list its entries in
    // the order of those values. SetCurSel sends no CBN_SELCHANGE, hence the message by hand.
    void SelectCycle(int cycle)
    {
        CComboBox* box = static_cast<CComboBox*>(dlg->GetDlgItem(CDlgIndexChooseStock::IDC_CYCLE));
        box->SetCurSel(cycle);
        dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgIndexChooseStock::IDC_CYCLE, CBN_SELCHANGE), LPARAM(box->GetSafeHwnd()));
    }
    // Ticks the first block of the first group; its name.
    CString TickFirstBlock()
    {
        // With no group, or a first group without blocks, the result is an empty string and
        // nothing is ticked; callers assert on that before they start a run.
        CTreeCtrl& tree = dlg->GetTree();
        HTREEITEM root = tree.GetRootItem();
        HTREEITEM child = root ? tree.GetChildItem(root) : nullptr;
        if (!child)
            return CString();
        tree.SetCheck(child, TRUE);
        return tree.GetItemText(child);
    }
    // A run moves on through window messages, so waiting has to pump rather than sleep. The limit,
    // 90 seconds by default, turns a run that never ends into a false result instead of a hanging
    // test.
    bool RunToEnd(int ms = 90000)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (dlg->IsRunning() && std::chrono::steady_clock::now() < until)
            pt::Pump();
        return !dlg->IsRunning();
    }
    CString Label(int id)
    {
        CString s;
        dlg->GetDlgItemText(id, s);
        return s;
    }
};

}  // namespace

// The shown count is the largest among the ticked conditions, and 200 when none is ticked. Ticking
// buy with 5 and clear with 12 shows 12; with buy at 7 ticked and sell at 90 unticked it stays 7.
TEST_F(SmartPickDialog, TheBarCountFollowsTheTickedConditions)
{
    struct Case {
        const char* name;
        bool buy, sell, clean;
        const wchar_t *nBuy, *nSell, *nClean;
        const wchar_t* shown;
    } cases[] = {
        {"nothing ticked", false, false, false, L"5", L"30", L"12", L"200"},
        {"buy 5 and clear 12", true, false, true, L"5", L"30", L"12", L"12"},
        {"sell alone", false, true, false, L"5", L"30", L"12", L"30"},
        {"an unticked larger count is not used", true, false, false, L"7", L"90", L"12", L"7"},
    };
    for (const Case& c : cases) {
        // All rows share one dialog, so each row sets all three counts and all three ticks; a
        // control left out would keep the value of the row before.
        SetText(CDlgIndexChooseStock::IDC_BUY_COUNT, c.nBuy);
        SetText(CDlgIndexChooseStock::IDC_SELL_COUNT, c.nSell);
        SetText(CDlgIndexChooseStock::IDC_CLEAN_COUNT, c.nClean);
        Check(CDlgIndexChooseStock::IDC_BUY, c.buy);
        Check(CDlgIndexChooseStock::IDC_SELL, c.sell);
        Check(CDlgIndexChooseStock::IDC_CLEAN, c.clean);
        EXPECT_EQ(Label(CDlgIndexChooseStock::IDC_BAR_COUNT), c.shown) << c.name;
    }
}

// Each refused row breaks a single rule, so exactly one toast is expected. The rows sit on the
// edges: 719 minutes pass and 720 do not, 0 and 365 days are refused, and of 0, 200 and 201 bars
// only 200 is accepted.
TEST_F(SmartPickDialog, InputChecksRefuseWithTheirToastsInOrder)
{
    struct Case {
        const char* name;
        int cycle;
        const wchar_t* multiple;
        bool tickBlock, tickRootOnly;
        const wchar_t* buyCount;  // null: buy-open unticked
        const wchar_t* toast;     // null: accepted
    } cases[] = {
        {"minutes of 720", ENTIMinuteUser, L"720", true, false, nullptr, L"请选择正确周期!"},
        {"minutes of 719", ENTIMinuteUser, L"719", true, false, nullptr, nullptr},
        {"days of 365", ENTIDayUser, L"365", true, false, nullptr, L"请选择正确周期!"},
        {"days of 0", ENTIDayUser, L"0", true, false, nullptr, L"请选择正确周期!"},
        {"only a group root", ENTIDay, L"10", false, true, nullptr, L"请选择板块!"},
        {"nothing ticked", ENTIDay, L"10", false, false, nullptr, L"请选择板块!"},
        {"0 bars", ENTIDay, L"10", true, false, L"0", L"K 线根数应在 1 - 200 之间!"},
        {"201 bars", ENTIDay, L"10", true, false, L"201", L"K 线根数应在 1 - 200 之间!"},
        {"200 bars", ENTIDay, L"10", true, false, L"200", nullptr},
    };
    for (const Case& c : cases) {
        // The clear button has to drop the block ticked by the previous row, or the rows that
        // expect the missing-block toast would find one.
        dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgIndexChooseStock::IDC_CLEAR, BN_CLICKED), 0);
        SelectCycle(c.cycle);
        SetText(CDlgIndexChooseStock::IDC_USER_VALUE, c.multiple);
        if (c.tickBlock) {
            ASSERT_FALSE(TickFirstBlock().IsEmpty());
        }
        // Ticking the group's root by itself does not count as choosing a block, so this row
        // expects the same toast as no tick at all.
        if (c.tickRootOnly)
            dlg->GetTree().SetCheck(dlg->GetTree().GetRootItem(), TRUE);
        Check(CDlgIndexChooseStock::IDC_BUY, c.buyCount != nullptr);
        // A row without the buy condition still resets its count to 1, so that a refused number
        // from another row does not linger in the field.
        SetText(CDlgIndexChooseStock::IDC_BUY_COUNT, c.buyCount ? c.buyCount : L"1");
        toasts.clear();
        const bool ok = dlg->ValidateInput();
        EXPECT_EQ(ok, c.toast == nullptr) << c.name;
        if (c.toast) {
            // Asserted rather than expected, because the next line reads the first element.
            ASSERT_EQ(toasts.size(), 1u) << c.name;
            EXPECT_EQ(toasts[0], c.toast) << c.name;
        } else {
            EXPECT_TRUE(toasts.empty()) << c.name;
            EXPECT_EQ(dlg->GetCycle(), c.cycle) << c.name;
        }
    }
}

TEST_F(SmartPickDialog, TheUserDefinedMultipleIsOfferedOnlyForItsTwoCycles)
{
    CWnd* value = dlg->GetDlgItem(CDlgIndexChooseStock::IDC_USER_VALUE);
    // Starting from a plain cycle shows the field disabled first, so its being enabled afterwards
    // must come from the change of selection.
    SelectCycle(ENTIDay);
    EXPECT_FALSE(value->IsWindowEnabled());
    SelectCycle(ENTIMinuteUser);
    EXPECT_TRUE(value->IsWindowEnabled());
    EXPECT_EQ(Label(CDlgIndexChooseStock::IDC_USER_UNIT), L"分");
    SelectCycle(ENTIDayUser);
    EXPECT_EQ(Label(CDlgIndexChooseStock::IDC_USER_UNIT), L"日");
}

// The steps build on each other: the first run fetches the bars and gives the results to export,
// the second run needs the bars the first one kept, and the double click acts on the grid the
// second run filled.
TEST_F(SmartPickDialog, ARunOverTheEmbeddedMarketComesBackThroughTheFrameAndFillsTheGrid)
{
    const CString block = TickFirstBlock();
    ASSERT_FALSE(block.IsEmpty());
    for (int skin : {ESTBlack, ESTWhite}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), true);
        pt::Pump();
        EXPECT_TRUE(picture::SavedWithItsTexts(dlg->GetSafeHwnd(), skin == ESTWhite ? "smartpick_idle_white.png" : "smartpick_idle_black.png"));
    }
    dlg->OnStart();
    ASSERT_TRUE(dlg->IsRunning());
    // Start and stop swap their enabled states for the length of a run, which keeps a second start
    // from being clicked meanwhile.
    EXPECT_FALSE(dlg->GetDlgItem(CDlgIndexChooseStock::IDC_START)->IsWindowEnabled());
    EXPECT_TRUE(dlg->GetDlgItem(CDlgIndexChooseStock::IDC_STOP)->IsWindowEnabled());
    pt::Pump();
    EXPECT_TRUE(picture::SavedWithItsTexts(dlg->GetSafeHwnd(), "smartpick_running_white.png"));
    CSkinManager::Ins()->ChangeSkinType(ESTBlack, CString(), true);
    pt::Pump();
    EXPECT_TRUE(picture::SavedWithItsTexts(dlg->GetSafeHwnd(), "smartpick_running_black.png"));
    // Back to white before the run ends, because the first results picture is saved under the
    // white name with no further skin change.
    CSkinManager::Ins()->ChangeSkinType(ESTWhite, CString(), true);
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(dlg->GetDlgItem(CDlgIndexChooseStock::IDC_START)->IsWindowEnabled());
    // A copy, since the second run below replaces the dialog's own results while this list is
    // still needed for the comparison.
    const std::vector<T_IndexChsStkResult> results = dlg->GetResults();
    ASSERT_FALSE(results.empty());
    // Row 0 is the header, so three results make four rows and the first result stands in row 1.
    // The count fits only while no two neighbouring results are equal, as such a pair takes a
    // single row.
    EXPECT_EQ(dlg->GetGrid().GetRowCount(), int(results.size()) + 1);
    ASSERT_NE(results[0].m_pMerch, nullptr);
    EXPECT_EQ(dlg->GetGrid().GetItemText(1, 0), results[0].m_pMerch->m_MerchInfo.m_StrMerchCnName);
    // The K-line bar counted the replies, which reach the dialog only through the frame.
    EXPECT_EQ(dlg->GetProgress(1).GetPos(), 0);  // emptied at the end
    // Once the run is over the center manager must no longer hold a receiver for its replies.
    EXPECT_EQ(center->GetIndexChsStkReplies(), nullptr);
    pt::Pump();
    EXPECT_TRUE(picture::SavedWithItsTexts(dlg->GetSafeHwnd(), "smartpick_results_white.png"));
    CSkinManager::Ins()->ChangeSkinType(ESTBlack, CString(), true);
    pt::Pump();
    EXPECT_TRUE(picture::SavedWithItsTexts(dlg->GetSafeHwnd(), "smartpick_results_black.png"));

    // The results go into a user block.
    const CString target = CUserBlockManager::GetDefaultUserOptionsBlockName();
    dlg->exportBlock = target;
    dlg->OnExportBlock();
    CArray<CMerch*, CMerch*> inBlock;
    CUserBlockManager::Instance()->GetMerchsInBlock(target, inBlock);
    bool found = false;
    // Compares pointers, so the block has to return the very object the run found; other
    // merchandise in the block does not matter.
    for (INT_PTR i = 0; i < inBlock.GetSize(); ++i)
        found = found || inBlock[i] == results[0].m_pMerch;
    EXPECT_TRUE(found);

    // The run kept its bars: a run on the local data alone finds the same merchandise.
    dlg->mode = EICSMLocal;
    dlg->OnStart();
    ASSERT_TRUE(RunToEnd());
    const std::vector<T_IndexChsStkResult> local = dlg->GetResults();
    // (in the order their calculations ended, which may differ from the first run's)
    std::set<CMerch*> first, second;
    // Sets drop the order and any repeats, so only which merchandise was found is compared.
    for (const T_IndexChsStkResult& r : results)
        first.insert(r.m_pMerch);
    for (const T_IndexChsStkResult& r : local)
        second.insert(r.m_pMerch);
    EXPECT_EQ(second, first);

    // A double click shows the merchandise in a K-line view.
    dlg->OnResultDblClk(1);
    pt::Pump();
    CIoViewBase* kline = nullptr;
    // Goes through all the views and keeps the last K-line view; the pointer stays null if there
    // is none, which the assertion catches before it is used.
    for (INT_PTR i = 0; i < frame->m_aIoViews.GetSize(); ++i)
        if (frame->m_aIoViews[i]->IsKindOf(RUNTIME_CLASS(CIoViewKLine)))
            kline = frame->m_aIoViews[i];
    ASSERT_NE(kline, nullptr);
    // Compared with the second run's first result, because that run refilled the grid and its
    // order may differ from the first run's.
    EXPECT_EQ(kline->GetMerchXml(), local[0].m_pMerch);
}

TEST_F(SmartPickDialog, EveryKLineReplyReachesTheCoreThroughTheFrame)
{
    ASSERT_FALSE(TickFirstBlock().IsEmpty());
    dlg->OnStart();
    ASSERT_TRUE(dlg->IsRunning());
    const int count = int(dlg->GetCore()->GetMerchs().size());
    // Without this check a run over no merchandise would satisfy the equality below with zero
    // replies.
    ASSERT_GT(count, 0);
    ASSERT_TRUE(RunToEnd());
    // One reply for each merchandise: a block cut to four must be routed exactly four times,
    // neither skipped nor doubled.
    EXPECT_EQ(frame->routed, count);
    EXPECT_FALSE(dlg->GetResults().empty());
}

TEST_F(SmartPickDialog, EqualNeighboursShowOnceAndAnEmptyGridHasNothingToExport)
{
    toasts.clear();
    dlg->OnExportBlock();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0], L"没有可导出的商品");

    CMerch* a = center->GetMerchManager()->FindMerch(L"600000", 1);
    ASSERT_NE(a, nullptr);
    CMerch* b = a->m_Market.m_MerchsPtr[1];
    // The first two entries are equal and share a row. The fourth equals them too but follows b,
    // so it gets a row of its own, and the fifth differs in its first number. That leaves four
    // rows, five with the header.
    dlg->SetResults({{a, 0.6f, 0.1f}, {a, 0.6f, 0.1f}, {b, 0.4f, -0.05f}, {a, 0.6f, 0.1f}, {a, 0.5f, 0.1f}});
    dlg->FillResultGrid();
    CGridCtrlSys& grid = dlg->GetGrid();
    ASSERT_EQ(grid.GetRowCount(), 5);
    // The ratio is shown as a percentage with two decimals, so 0.6 becomes 60.00.
    EXPECT_EQ(grid.GetItemText(1, 1), L"60.00");
    // A COLORREF keeps red in its lowest byte, so 0x0000FF is pure red. The 0.6 of row 1 gets it,
    // while the 0.4 of row 2 gets the other colour.
    EXPECT_EQ(grid.GetItemFgColour(1, 1), COLORREF(0x0000FF));
    EXPECT_EQ(grid.GetItemFgColour(2, 1), COLORREF(0xE080E0));
    // Only the last five characters are compared, so the check leaves open what the cell shows in
    // front of the number.
    EXPECT_EQ(grid.GetItemText(2, 2).Right(5), L"-5.00");

    // Exporting again adds nothing and is no failure; a block that is gone is.
    dlg->exportBlock = CUserBlockManager::GetDefaultUserOptionsBlockName();
    toasts.clear();
    dlg->OnExportBlock();
    dlg->OnExportBlock();
    EXPECT_TRUE(toasts.empty());
    // The name is not empty, so ChooseExportBlock accepts it and the failure comes from adding to
    // a block that does not exist.
    dlg->exportBlock = L"不存在的板块";
    dlg->OnExportBlock();
    EXPECT_EQ(toasts, (std::vector<std::wstring>{L"加入板块失败!"}));
}

// Answers no first and yes second within the same run, so the question must be asked before
// anything is stopped.
TEST_F(SmartPickDialog, StoppingAsksFirstAndNoKeepsTheRunGoing)
{
    ASSERT_FALSE(TickFirstBlock().IsEmpty());
    dlg->OnStart();
    ASSERT_TRUE(dlg->IsRunning());
    dlg->stopAnswer = false;
    dlg->OnStopPicking();
    EXPECT_EQ(dlg->stopAsked, 1);
    EXPECT_TRUE(dlg->IsRunning());
    dlg->stopAnswer = true;
    dlg->OnStopPicking();
    // Nothing is pumped between the call and these checks, so the dialog, its core and the start
    // button must all be idle by the time OnStopPicking returns.
    EXPECT_FALSE(dlg->IsRunning());
    EXPECT_FALSE(dlg->GetCore()->IsRunning());
    EXPECT_TRUE(dlg->GetDlgItem(CDlgIndexChooseStock::IDC_START)->IsWindowEnabled());
    // Messages still on their way change nothing; a new run goes to its end.
    pt::Pump();
    dlg->OnStart();
    EXPECT_TRUE(RunToEnd());
}

TEST_F(SmartPickDialog, TheFrameKeepsOnePickerAndForgetsItWhenItCloses)
{
    // The picker here is the frame's own, reached through GetIndexChooseStockDlg, and not the
    // fixture's dlg.
    frame->ShowIndexChooseStockDlg();
    CWnd* first = frame->GetIndexChooseStockDlg();
    ASSERT_NE(first, nullptr);
    frame->ShowIndexChooseStockDlg();
    EXPECT_EQ(frame->GetIndexChooseStockDlg(), first);
    // After this the first pointer may refer to a deleted object, so only the frame's pointer is
    // read, and it must be null for a later call to open a new picker.
    first->SendMessage(WM_CLOSE);
    pt::Pump();
    EXPECT_EQ(frame->GetIndexChooseStockDlg(), nullptr);
}

TEST_F(SmartPickDialog, ARunThatCannotStartLeavesTheDialogIdleAndSaysSo)
{
    ASSERT_FALSE(TickFirstBlock().IsEmpty());
    dlg->mode = EICSMLocal;  // nothing is kept locally in a fresh home
    toasts.clear();
    dlg->OnStart();
    // Checked straight after OnStart with no pump, so the failure has to be known and undone
    // within that call, in the core as well as in the dialog.
    EXPECT_FALSE(dlg->IsRunning());
    EXPECT_FALSE(dlg->GetCore()->IsRunning());
    EXPECT_EQ(toasts, (std::vector<std::wstring>{L"选股失败!"}));
    EXPECT_TRUE(dlg->GetDlgItem(CDlgIndexChooseStock::IDC_START)->IsWindowEnabled());
}

// Plays the timer by hand, so the test does not wait for real time. With a limit of 60 ticks, 59
// would leave the run going without a toast and the 60th would end it.
TEST_F(SmartPickDialog, TheTimeOutStopsTheRunTellsItAndGivesTheControlsBack)
{
    ASSERT_FALSE(TickFirstBlock().IsEmpty());
    dlg->OnStart();
    ASSERT_TRUE(dlg->IsRunning());
    toasts.clear();
    // Sent, not posted: the run's own messages wait in the queue meanwhile.
    for (int i = 0; i < CDlgIndexChooseStock::kTimeoutTicks - 1; ++i)
        dlg->SendMessage(WM_TIMER, kIndexChsStkTimerId, 0);
    EXPECT_TRUE(dlg->IsRunning());
    EXPECT_TRUE(toasts.empty());
    dlg->SendMessage(WM_TIMER, kIndexChsStkTimerId, 0);
    EXPECT_FALSE(dlg->IsRunning());
    EXPECT_FALSE(dlg->GetCore()->IsRunning());
    EXPECT_EQ(toasts, (std::vector<std::wstring>{L"数据下载超时..."}));
    EXPECT_TRUE(dlg->GetDlgItem(CDlgIndexChooseStock::IDC_START)->IsWindowEnabled());
    pt::Pump();  // what the stopped run had posted changes nothing
    EXPECT_FALSE(dlg->IsRunning());
}

// The progress bars, the cycle box and the block tree wear the skin's field colours, from the
// start and after a skin change while the dialog is open, idle or running (the box then
// disabled); the text of each stays readable on its field.
TEST_F(SmartPickDialog, ProgressBarsTheCycleBoxAndTheBlockTreeFollowTheSkin)
{
    // Sums the differences of the three channels, so equal colours give 0 and black against white
    // gives 765.
    auto Distance = [](COLORREF a, COLORREF b) {
        return std::abs(int(GetRValue(a)) - int(GetRValue(b))) + std::abs(int(GetGValue(a)) - int(GetGValue(b))) +
               std::abs(int(GetBValue(a)) - int(GetBValue(b)));
    };
    // Whether some pixel of the rectangle stands out from the field (text is drawn there).
    auto HasInk = [&](const pt::Capture& cap, const CRect& rc, COLORREF field) {
        // More than 150 is needed: a pixel 51 away on every channel gives 153 and counts as text,
        // one 50 away gives exactly 150 and does not. Slight shading of the field is therefore not
        // taken for text.
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                if (Distance(cap.at(x, y), field) > 150)
                    return true;
        return false;
    };
    struct Case {
        const char* name;
        // The first skin is applied and pumped, then the second one is set on the open dialog; the
        // colours are checked against the second.
        int first, then;
        bool running;
    } cases[] = {
        {"black from the start", ESTBlack, ESTBlack, false},
        {"white to black while idle", ESTWhite, ESTBlack, false},
        {"black to white while idle", ESTBlack, ESTWhite, false},
        {"white to black while running", ESTWhite, ESTBlack, true},
    };
    ASSERT_FALSE(TickFirstBlock().IsEmpty());
    for (const Case& c : cases) {
        CSkinManager::Ins()->ChangeSkinType(c.first, CString(), true);
        pt::Pump();
        if (c.running) {
            dlg->OnStart();
            ASSERT_TRUE(dlg->IsRunning()) << c.name;
        }
        // While running nothing is pumped: the run's own messages would end it meanwhile.
        CSkinManager::Ins()->ChangeSkinType(c.then, CString(), true);
        if (!c.running)
            pt::Pump();
        // Read after the second change, so it is the field colour the controls should have now,
        // not the one they started with.
        const COLORREF field = CSkinManager::Ins()->GetOneColor(ESOCEditBk1);
        const std::string shot = std::string("smartpick_skin_") + (c.first == ESTBlack ? "black" : "white") + "_to_" +
                                 (c.then == ESTBlack ? "black" : "white") + (c.running ? "_running.png" : ".png");
        EXPECT_TRUE(picture::SavedWithItsTexts(dlg->GetSafeHwnd(), shot));

        for (int kind = 0; kind < 3; ++kind) {
            CTextProgressCtrl& bar = dlg->GetProgress(kind);
            // Position 1 of 4 fills the left quarter and leaves the rest empty, so the pixel near
            // the right edge must show the bare field colour.
            bar.SetRange32(0, 4);
            bar.SetPos(1);
            bar.SetText(L"上证180 [1/4]");
            if (!c.running)
                pt::Pump();
            CRect rc;
            bar.GetClientRect(&rc);
            const pt::Capture cap = pt::CaptureWindow(bar.GetSafeHwnd());
            EXPECT_EQ(cap.at(rc.right - 3, rc.Height() / 2), field) << c.name << ": the empty part of bar " << kind;
            // The search starts at a quarter of the width, where the filled part ends, so that the
            // fill colour is not mistaken for text.
            EXPECT_TRUE(HasInk(cap, CRect(rc.Width() / 4, 2, rc.right - 2, rc.bottom - 2), field))
                << c.name << ": the text of bar " << kind;
        }
        CWnd* box = dlg->GetDlgItem(CDlgIndexChooseStock::IDC_CYCLE);
        // The box is disabled during a run, which is why the running row also covers its disabled
        // look.
        EXPECT_EQ(box->IsWindowEnabled() != FALSE, !c.running) << c.name;
        CRect rcBox;
        box->GetClientRect(&rcBox);
        const pt::Capture capBox = pt::CaptureWindow(box->GetSafeHwnd());
        // Right of the short label, left of the arrow button.
        EXPECT_EQ(capBox.at(rcBox.Width() * 3 / 5, rcBox.Height() / 2), field) << c.name << ": the cycle box's field";
        EXPECT_TRUE(HasInk(capBox, CRect(3, 3, rcBox.Width() / 2, rcBox.bottom - 3), field)) << c.name << ": its label";
        // The block tree: its empty part below the groups in the field colour, a group's name on it.
        CTreeCtrl& tree = dlg->GetTree();
        CRect rcTree, rcGroup;
        tree.GetClientRect(&rcTree);
        // TRUE asks for the rectangle of the item's text only, so the tick box and expand button
        // beside it cannot pass for the name.
        ASSERT_TRUE(tree.GetItemRect(tree.GetRootItem(), &rcGroup, TRUE)) << c.name;
        const pt::Capture capTree = pt::CaptureWindow(tree.GetSafeHwnd());
        // Sampled 4 pixels above the bottom edge, which works only while the groups do not fill
        // the tree down to there.
        EXPECT_EQ(capTree.at(rcTree.Width() / 2, rcTree.bottom - 4), field) << c.name << ": the block tree's field";
        EXPECT_TRUE(HasInk(capTree, rcGroup, field)) << c.name << ": the first group's name";

        if (c.running) {
            // The run is stopped before the bars are cleared, so it cannot write to them again and
            // the row leaves an idle dialog behind.
            dlg->stopAnswer = true;
            dlg->OnStopPicking();
            pt::Pump();
            ASSERT_FALSE(dlg->IsRunning()) << c.name;
        }
        // Removes the test's own texts, so the next row's picture is taken without them.
        for (int kind = 0; kind < 3; ++kind)
            dlg->GetProgress(kind).SetText(CString());
    }
}
