// The condition screener over the embedded market: the input rules, the request it builds,
// parameter pages and typed values, schemes (system and user, save, save as, delete), a run
// with its progress, stop and close, the result going into a user block, and pictures idle
// and running in both skins.
#include "afx.h"
#include "app/session_support.h"
#include "centerhub/OffLineData.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/PathFactory.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/login/DlgDownLoad.h"
#include "dialog/screening/DlgChooseStock.h"
#include "indicalc/FormulaLib.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "stores/BlockDesc.h"
#include "picture_checks.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace pt = platform::test;
namespace fs = std::filesystem;

namespace {

// The CW2A buffer lives until the end of the full expression, so the std::string has copied the
// text before the buffer goes.
std::string ChooseU8(const CString& s) { return std::string(CW2A(s.GetString(), CP_UTF8)); }

// Binary mode keeps the bytes as they are stored. A file that cannot be opened gives an empty
// string.
std::string ChooseFileText(const CString& path)
{
    std::ifstream in(fs::path(ChooseU8(path)), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The screener with its hooks for questions, tips, pickers, menus and the engine replaced by
// fields that a test fills before the click that needs them. What the dialog asked or told is
// recorded in order, so a run can be followed without a user.
class TestChooseStock : public CDlgChooseStock {
public:
    explicit TestChooseStock(CWnd* parent, CAbsCenterManager* c) : CDlgChooseStock(parent), center(c) {}
    // Handed to the engine and returned by CenterManager(), so both work on the session opened by
    // the fixture. The dialog does not own it.
    CAbsCenterManager* center;
    // Answers of the question boxes in order; IDNO once they are used up.
    std::deque<int> answers;
    std::vector<std::wstring> asked, tips;
    // Counts the requests to download, also when the real dialog is opened.
    int downloads = 0;
    // Copied by ChooseRange at the moment the range button is clicked, so it has to be filled
    // before that click; later additions do not reach the dialog.
    CArray<CMerch*, CMerch*> range;
    CString rangeName = L"沪深A股";
    // Empty means that the block picker is cancelled.
    CString blockName;
    std::deque<CString> names;  // typed in the name dialog; empty: cancelled
    // Gets the button id, the rows of the menu and the checked row, and returns the chosen row, or
    // -1 for no choice. Unset, every menu is dismissed.
    std::function<int(UINT, const std::vector<CString>&, int)> menu;
    std::vector<T_BlockDesc> shown;
    bool quietEngine = false;  // the engine posts nowhere: the test plays its messages
    bool realDownload = false;  // 是 opens the real download dialog
    using CDlgChooseStock::PreTranslateMessage;

    void Click(UINT id) { SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(GetSafeHwnd(), id))); }
    void Tick(UINT id, bool on)
    {
        // Sets the state first and then sends the click, since the click handler reads the box.
        // CheckDlgButton alone would not notify the dialog.
        CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
        Click(id);
    }
    void SelectCombo(UINT id, int row)
    {
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the notification follows by hand; the dialog
        // refills and shows its dependent controls from there.
        SendDlgItemMessage(id, CB_SETCURSEL, WPARAM(row), 0);
        SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(::GetDlgItem(GetSafeHwnd(), id)));
    }
    // Chooses a formula by name in the formula combo (its group chosen first).
    bool ChooseFormula(const CString& name)
    {
        // The formula combo lists the formulas of the chosen group, so its count is read anew
        // after every group change. When the name is found nowhere the last group stays chosen and
        // false comes back.
        const int groups = int(SendDlgItemMessage(IDC_GROUP, CB_GETCOUNT, 0, 0));
        for (int g = 0; g < groups; ++g) {
            SelectCombo(IDC_GROUP, g);
            const int n = int(SendDlgItemMessage(IDC_FORMULA, CB_GETCOUNT, 0, 0));
            for (int i = 0; i < n; ++i) {
                // The pointer to the formula is kept as the row's item data, so the comparison
                // uses the formula's name and not the text shown in the combo.
                auto* f = reinterpret_cast<CFormularContent*>(SendDlgItemMessage(IDC_FORMULA, CB_GETITEMDATA, WPARAM(i), 0));
                if (f && f->name == name) {
                    SelectCombo(IDC_FORMULA, i);
                    return true;
                }
            }
        }
        return false;
    }
    // Runs the dialog's change handler before returning, so the typed value is known to it by the
    // next call. Fields that are read only when the request is built can be set with
    // SetDlgItemText alone.
    void Type(UINT id, const wchar_t* text)
    {
        SetDlgItemText(id, text);
        SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), LPARAM(::GetDlgItem(GetSafeHwnd(), id)));
    }
    CString Text(UINT id)
    {
        CString s;
        GetDlgItemText(id, s);
        return s;
    }
    // True only when the dialog is visible as well, which is why Open() shows the window.
    bool Visible(UINT id) { return ::IsWindowVisible(::GetDlgItem(GetSafeHwnd(), id)) != FALSE; }
    bool Enabled(UINT id) { return ::IsWindowEnabled(::GetDlgItem(GetSafeHwnd(), id)) != FALSE; }
    void SetDates(const CTime& from, const CTime& to)
    {
        reinterpret_cast<CDateTimeCtrl*>(GetDlgItem(IDC_START))->SetTime(&from);
        reinterpret_cast<CDateTimeCtrl*>(GetDlgItem(IDC_END))->SetTime(&to);
    }

protected:
    // Without a window the engine has nowhere to report, so the progress and end messages in such
    // a test are those it sends itself, and the dialog stays in its running state until then.
    std::unique_ptr<CSelectStockCenter> CreateEngine() override
    {
        return std::make_unique<CSelectStockCenter>(quietEngine ? HWND(nullptr) : GetSafeHwnd(), center);
    }
    CAbsCenterManager* CenterManager() const override { return center; }
    int Ask(const CString& text, const CString&, UINT) override
    {
        // The text is recorded before an answer is looked for, so a question shows up in `asked`
        // even when the queue is used up and the reply is IDNO.
        asked.push_back(text.GetString());
        if (answers.empty())
            return IDNO;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    void ShowTip(const CString& text) override { tips.push_back(text.GetString()); }
    void RunDownloadDialog() override
    {
        // Counted before the base call, which returns only when the real dialog has been closed.
        ++downloads;
        if (realDownload)
            CDlgChooseStock::RunDownloadDialog();
    }
    bool AskName(CString& name) override
    {
        // With no name left in the queue the name dialog counts as cancelled.
        if (names.empty())
            return false;
        name = names.front();
        names.pop_front();
        return true;
    }
    bool ChooseRange(CArray<CMerch*, CMerch*>& merchs, int& id, CString& name) override
    {
        // Copy replaces what the caller had in the array. The id 2000 is a marker that the request
        // test finds again in m_iRangeId.
        merchs.Copy(range);
        id = 2000;
        name = rangeName;
        return true;
    }
    bool ChooseBlock(T_Block& block) override
    {
        if (blockName.IsEmpty())
            return false;
        // Fills in the name alone, without looking for the block, so a name that no user block has
        // can reach the dialog and be caught by its input check.
        block.m_StrName = blockName;
        return true;
    }
    int ChooseFromMenu(UINT button, const std::vector<CString>& list, int checked) override
    {
        return menu ? menu(button, list, checked) : -1;
    }
    // Keeps a copy of the description, merchandise included, for checks after the run.
    void ShowResultBlock(const T_BlockDesc& desc) override { shown.push_back(desc); }
};

// Holds the session, the frame and one dialog at a time. The helpers bring the dialog into a known
// state, play the engine's messages and add the formulas and day bars that the tests need.
struct ChooseStockDialog : ::testing::Test {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    CMainFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    fs::path home;
    std::unique_ptr<TestChooseStock> dlg;

    void SetUp() override
    {
        home = apptest::UseTestHome("choose-stock");
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"screener", center, frame, hFrame, page, host));
        // The input check wants an existing user block, so the target block 选股结果 is created here
        // for the tests that run or load a scheme.
        T_Block b;
        b.m_StrName = L"选股结果";
        b.m_StrShortName = L"XGJG";
        CUserBlockManager::Instance()->ResetUserBolckHeader(b, FALSE, FALSE);
    }
    void TearDown() override
    {
        // The dialog goes first, window before object, because it is a child of the frame and
        // holds the session's center pointer. The frame, the session and the home directory follow
        // in that order.
        if (dlg && ::IsWindow(dlg->GetSafeHwnd()))
            dlg->DestroyWindow();
        dlg.reset();
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        fs::remove_all(home);
    }
    TestChooseStock& Open(bool quiet = false)
    {
        // Assigning a new dialog deletes the previous object, so tests that open several in a loop
        // destroy the old window at the end of each pass.
        dlg = std::make_unique<TestChooseStock>(frame, center);
        // Set before Create, so that the flag is in place whenever CreateEngine is called.
        dlg->quietEngine = quiet;
        // EXPECT and not ASSERT: the gtest ASSERT macros return without a value and cannot be used
        // in a function that returns a reference.
        EXPECT_TRUE(dlg->Create(CDlgChooseStock::IDD, frame));
        dlg->ShowWindow(SW_SHOW);
        return *dlg;
    }
    // The first `n` merchandise of the Shanghai market.
    std::vector<CMerch*> Shanghai(int n) const
    {
        std::vector<CMerch*> out;
        // Gives fewer than `n` entries, or none, when the market is missing or small, so a caller
        // that depends on the number has to check it.
        if (CMarket* m = center->GetMerchManager()->FindMarket(1))
            for (int i = 0; i < int(m->m_MerchsPtr.GetSize()) && int(out.size()) < n; ++i)
                out.push_back(m->m_MerchsPtr[i]);
        return out;
    }
    // A dialog ready to run: MACD金叉 as condition, `n` merchandise, the block 选股结果.
    TestChooseStock& OpenReady(int n, bool quiet = false)
    {
        // Meets the input rules in the order in which they are checked: condition, merchandise,
        // target block. The closing check reports the dialog's own message if one of them failed.
        TestChooseStock& d = Open(quiet);
        EXPECT_TRUE(d.ChooseFormula(L"MACD金叉"));
        d.Click(CDlgChooseStock::IDC_ADD);
        for (CMerch* m : Shanghai(n))
            d.range.Add(m);
        d.Click(CDlgChooseStock::IDC_RANGE);
        d.blockName = L"选股结果";
        d.Click(CDlgChooseStock::IDC_BLOCK);
        EXPECT_TRUE(d.CheckInput().IsEmpty()) << ChooseU8(d.CheckInput());
        return d;
    }
    // Pumps until the dialog is idle again (at most ~20 s).
    static bool WaitIdle(TestChooseStock& d)
    {
        // The end of a run arrives as a window message on this thread, so waiting without pumping
        // would never see it. With 2000 rounds of 10 ms a run that hangs gives false instead of
        // blocking the tests.
        for (int i = 0; i < 2000 && d.IsRunning(); ++i) {
            pt::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return !d.IsRunning();
    }
    // The text travels as a heap CString in wParam and is not freed here, since it has to last
    // until the queued message is handled. The message waits in the queue until the next pump.
    static void Post(TestChooseStock& d, const wchar_t* text, LPARAM kind)
    {
        ::PostMessageW(d.GetSafeHwnd(), UM_SELECT_STOCK, WPARAM(new CString(text)), kind);
    }
    // Pictures in both skins; the progress bar filled over the given part of its width.
    static void Pictures(TestChooseStock& d, const std::string& name, double fFilled)
    {
        // For each skin the window is repainted and saved, and then the filled part of the bar is
        // measured from the pixels, so a bar that is drawn wrongly is noticed even when its
        // position value is right.
        for (int skin : {0, 1}) {
            CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
            d.ResetSkin(0);
            ::RedrawWindow(d.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
            pt::Pump();
            EXPECT_TRUE(pt::RenderToPng(d.GetSafeHwnd(), pt::OutputPath(name + (skin ? "_white.png" : "_black.png"))));
            SCOPED_TRACE(name + (skin ? " white" : " black"));
            CWnd& Bar = d.GetProgress();
            const pt::Capture cap = pt::CaptureWindow(Bar.m_hWnd);
            CRect rc;
            Bar.GetClientRect(&rc);
            // The capture has its own origin, so the bar's client rectangle is converted before
            // pixels are read from it.
            rc = picture::ClientToCapture(Bar.m_hWnd, rc);
            // The fill's colour at its left end, the field's at the right end (a short text
            // lies in the middle).
            const COLORREF fill = cap.at(rc.left + 3, rc.top + 3), field = cap.at(rc.right - 3, rc.top + 3);
            // One pixel row near the top edge is enough to measure the width and keeps clear of
            // the text in the middle.
            const CRect rcRow(rc.left, rc.top + 3, rc.right, rc.top + 4);
            // An empty bar has the field's colour at both ends, so there is no fill to measure and
            // the field's width is taken from 1 instead. For 23 of 60 steps the expected share is
            // 0.383; on a bar 300 pixels wide that is about 115 pixels, and 0.02 allows 6 pixels
            // either way.
            const double fShown = fFilled > 0 ? double(picture::ColourBounds(cap, rcRow, fill, 8).Width()) / rc.Width()
                                              : 1.0 - double(picture::ColourBounds(cap, rcRow, field, 8).Width()) / rc.Width();
            EXPECT_NEAR(fShown, fFilled, 0.02);
            if (fFilled > 0)
                EXPECT_GT(picture::ColourDistance(fill, field), 60);
        }
        // Back to skin 0, because the manager is shared with the tests that follow.
        CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
    }
    // A user formula of kind 2 that signals on every bar.
    static void AddEveryBarFormula()
    {
        // The library is a singleton, so the formula may still be there from an earlier call;
        // returning early avoids adding the name twice.
        CFormulaLib* lib = CFormulaLib::instance();
        if (lib->GetFomular(L"每根信号"))
            return;
        CFormularContent f;
        f.InitNew();
        f.name = L"每根信号";
        f.descripion = L"每根K线都发出信号";
        f.m_eFormularType = EFTCdtChose;
        // True for every bar with a positive close, so each merchandise that has such bars is
        // selected and the size of the result can be foretold.
        f.formular = L"CLOSE>0;";
        // The user index needs a group of this kind to take the formula, so the group is made
        // first when it is missing.
        if (!lib->m_pUserIndex->GetGroup(EFTCdtChose))
            lib->m_pUserIndex->NewGroupCdtChose();
        ASSERT_TRUE(lib->m_pUserIndex->Add(CString(), CString(), f));
    }
    // Day bars of the merchandise into the local store, as the offline download keeps them.
    bool StoreDayBars(const std::vector<CMerch*>& merchs)
    {
        // Listens for the end of the request. An error sets `done` as well as `failed`, so the
        // wait below ends at once instead of running out its rounds.
        struct Notify : COffLineDataNotify {
            bool done = false, failed = false;
            void OnOffLineDataStep(const T_OffLineDataItem*, int) override {}
            void OnOffLineDataFinish() override { done = true; }
            void OnOffLineDataError(const CString&) override { failed = done = true; }
        } notify;
        // Registered before the request, so that no notification is missed.
        center->SetOffLineDataNotify(&notify);
        T_OffLineDataReq req;
        req.eReqType = EOLRTKLine;
        req.eKLineType = EKTBDay;
        for (CMerch* m : merchs)
            req.aMerchs.Add(m);
        req.TimeEnd = CGmtTime(2026, 12, 16, 0, 0, 0);
        // Sixty days back from 16 December 2026, so the request starts on 17 October.
        req.TimeStart = req.TimeEnd - CGmtTimeSpan(60, 0, 0, 0);
        bool ok = center->ReqOffLineKLineData(req);
        // Alternates between letting the worker finish and pumping this thread's messages, until
        // the listener reports. A request that is refused at the start skips the loop and gives
        // false.
        for (int i = 0; ok && i < 2000 && !notify.done; ++i) {
            center->WaitWorkerIdle(1000);
            pt::Pump();
        }
        // The listener is a local object, so it has to be unregistered before the function
        // returns.
        center->SetOffLineDataNotify(nullptr);
        return ok && notify.done && !notify.failed;
    }
    // A user formula of kind 2 with nine parameters, each 0 .. 100 (default i + 1).
    static void AddNineParameterFormula()
    {
        CFormulaLib* lib = CFormulaLib::instance();
        if (lib->GetFomular(L"九参数"))
            return;
        CFormularContent f;
        f.InitNew();
        f.name = L"九参数";
        f.descripion = L"九个参数";
        f.m_eFormularType = EFTCdtChose;
        f.formular = L"CLOSE>P1;";
        // Nine is one more than two full pages of four, so the third page is partly filled and the
        // fourth is empty.
        f.numPara = 9;
        for (int i = 0; i < 9; ++i) {
            f.namePara[i].Format(L"P%d", i + 1);
            f.descPara[i].Format(L"参数%d", i + 1);
            f.min[i] = 0;
            f.max[i] = 100;
            // Both the default and the working value are set to i + 1, which makes a parameter
            // easy to recognise: the fifth one reads 5 until it is changed.
            f.defaultVal[i] = f.defaultValTemp[i] = float(i + 1);
        }
        if (!lib->m_pUserIndex->GetGroup(EFTCdtChose))
            lib->m_pUserIndex->NewGroupCdtChose();
        ASSERT_TRUE(lib->m_pUserIndex->Add(CString(), CString(), f));
    }
};

} // namespace

// The steps build on each other in one dialog, each mending the rule that failed before, so the
// message moves on to the next rule and shows the order of the checks.
TEST_F(ChooseStockDialog, TheFirstFailingInputRuleIsTold)
{
    TestChooseStock& d = Open();
    const struct {
        const char* what;
        std::function<void()> act;
        const wchar_t* message;  // empty: the input may run
    } steps[] = {
        {"nothing set", [] {}, L"请设置选股条件."},
        {"a condition", [&] { ASSERT_TRUE(d.ChooseFormula(L"MACD金叉")); d.Click(CDlgChooseStock::IDC_ADD); }, L"请设置选股商品."},
        {"merchandise", [&] { for (CMerch* m : Shanghai(3)) d.range.Add(m); d.Click(CDlgChooseStock::IDC_RANGE); }, L"请设置选股入板块!"},
        {"a block that does not exist", [&] { d.blockName = L"无此板块"; d.Click(CDlgChooseStock::IDC_BLOCK); }, L"请设置选股入板块!"},
        {"an existing block", [&] { d.blockName = L"选股结果"; d.Click(CDlgChooseStock::IDC_BLOCK); }, L""},
        {"a start after the end",
         [&] {
             // The advanced box comes first, since the date controls belong to the advanced
             // options; the start is then set three days after the end.
             d.Tick(CDlgChooseStock::IDC_ADVANCED, true);
             d.Click(CDlgChooseStock::IDC_DATE_MODE);
             d.SetDates(CTime(2026, 3, 5, 9, 0, 0), CTime(2026, 3, 2, 10, 15, 0));
         },
         L"请设置正确的时间."},
        {"the start back before the end", [&] { d.SetDates(CTime(2026, 3, 2, 10, 15, 0), CTime(2026, 3, 5, 9, 0, 0)); }, L""},
        {"0 recent bars", [&] { d.SetDlgItemText(CDlgChooseStock::IDC_RECENT, L"0"); }, L"最近发出信号K 线根数非法"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        d.SendMessage(WM_COMMAND, 0, 0);  // nothing: the controls are read by the check's callers
        T_FormulaSelectRequest req;
        d.BuildRequest(req);  // reads the controls
        // CheckInput judges what BuildRequest has just read. In the last step date mode is still
        // chosen with valid dates, yet the 0 is refused, so the number of recent bars is checked
        // in that mode too.
        EXPECT_EQ(std::wstring(d.CheckInput().GetString()), s.message);
    }
    // A failing check at the run keeps the dialog idle and tells why.
    d.Click(CDlgChooseStock::IDC_RUN);
    // The same rule stops the run button: no run begins, and the message that CheckInput returned
    // appears as a tip.
    EXPECT_FALSE(d.IsRunning());
    ASSERT_FALSE(d.tips.empty());
    EXPECT_EQ(d.tips.back(), L"最近发出信号K 线根数非法");
}

TEST_F(ChooseStockDialog, TheRequestTakesTheWindowFromTheAdvancedOptions)
{
    TestChooseStock& d = OpenReady(5);
    // Typed while the advanced options are off, so the request has to ignore the 7 and use 1; it
    // takes effect once the box is ticked below.
    d.SetDlgItemText(CDlgChooseStock::IDC_RECENT, L"7");
    T_FormulaSelectRequest req;
    d.BuildRequest(req);
    EXPECT_EQ(req.m_iRecentBars, 1) << "without the advanced options only the last bar counts";
    EXPECT_EQ(req.m_iUseDateRange, 0);
    EXPECT_EQ(req.m_iCycle, 1) << "day bars by default";
    EXPECT_EQ(req.m_aMerchs.size(), 5u);
    ASSERT_EQ(req.m_aFormulas.size(), 1u);
    EXPECT_EQ((*req.m_aFormulas.begin())->name, L"MACD金叉");
    EXPECT_NE(*req.m_aFormulas.begin(), CFormulaLib::instance()->GetFomular(L"MACD金叉")) << "the dialog's own copy";
    EXPECT_EQ(req.m_iAllFormulas, 1) << "AND by default";
    EXPECT_EQ(req.m_iRangeId, 2000);

    d.Tick(CDlgChooseStock::IDC_ADVANCED, true);
    d.Click(CDlgChooseStock::IDC_OR);
    // The same request object is filled again, so BuildRequest has to overwrite the earlier
    // values: recent bars go from 1 to 7 and the AND flag from 1 to 0.
    d.BuildRequest(req);
    EXPECT_EQ(req.m_iRecentBars, 7);
    EXPECT_EQ(req.m_iAllFormulas, 0);

    d.Click(CDlgChooseStock::IDC_DATE_MODE);
    d.SetDates(CTime(2026, 3, 2, 10, 15, 0), CTime(2026, 3, 5, 9, 0, 0));
    d.BuildRequest(req);
    EXPECT_EQ(req.m_iUseDateRange, 1);
    // The window covers whole days. A start typed as 10:15 is taken back to midnight, and an end
    // typed as 9:00 is moved on to 23:59:59 of that day.
    EXPECT_EQ(req.m_iStartTime, CTime(2026, 3, 2, 0, 0, 0).GetTime());
    EXPECT_EQ(req.m_iEndTime, CTime(2026, 3, 5, 23, 59, 59).GetTime());

    // The cycle number is not the combo row: the first rows agree, as with 3 and 3, but row 6
    // stands for cycle 8 and row 9 for cycle 11.
    const struct { int row; int cycle; } periods[] = {{0, 0}, {3, 3}, {6, 8}, {8, 10}, {9, 11}};
    for (const auto& p : periods) {
        d.SelectCombo(CDlgChooseStock::IDC_PERIOD, p.row);
        d.BuildRequest(req);
        EXPECT_EQ(req.m_iCycle, p.cycle) << p.row;
    }
}

// The recent-bars controls follow the advanced box alone, while the date controls also need day
// bars, row 1. The cases change row and box between them, so controls have to disappear again as
// well as appear.
TEST_F(ChooseStockDialog, TheWindowControlsFollowTheAdvancedBoxAndTheCycle)
{
    TestChooseStock& d = Open();
    const struct {
        const char* what;
        bool advanced;
        int row;
        bool recent, dates;
    } cases[] = {
        {"plain", false, 1, false, false},
        {"advanced on day bars", true, 1, true, true},
        {"advanced on 5-minute bars", true, 2, true, false},
        {"plain again", false, 2, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        d.SelectCombo(CDlgChooseStock::IDC_PERIOD, c.row);
        d.Tick(CDlgChooseStock::IDC_ADVANCED, c.advanced);
        EXPECT_EQ(d.Visible(CDlgChooseStock::IDC_RECENT), c.recent);
        EXPECT_EQ(d.Visible(CDlgChooseStock::IDC_RECENT_MODE), c.recent);
        EXPECT_EQ(d.Visible(CDlgChooseStock::IDC_START), c.dates);
        EXPECT_EQ(d.Visible(CDlgChooseStock::IDC_DATE_MODE), c.dates);
    }
    d.SelectCombo(CDlgChooseStock::IDC_PERIOD, 1);
    d.Tick(CDlgChooseStock::IDC_ADVANCED, true);
    // The two modes exclude each other: choosing one enables its field and disables the other's,
    // while both remain visible.
    d.Click(CDlgChooseStock::IDC_DATE_MODE);
    EXPECT_TRUE(d.Enabled(CDlgChooseStock::IDC_START));
    EXPECT_FALSE(d.Enabled(CDlgChooseStock::IDC_RECENT));
    d.Click(CDlgChooseStock::IDC_RECENT_MODE);
    EXPECT_FALSE(d.Enabled(CDlgChooseStock::IDC_START));
    EXPECT_TRUE(d.Enabled(CDlgChooseStock::IDC_RECENT));
}

TEST_F(ChooseStockDialog, NineParametersShowFourToAPage)
{
    // The formula has to be in the library before the dialog opens and is asked to list it.
    AddNineParameterFormula();
    TestChooseStock& d = Open();
    ASSERT_TRUE(d.ChooseFormula(L"九参数"));
    const UINT names[] = {CDlgChooseStock::IDC_PARAM_NAME1, CDlgChooseStock::IDC_PARAM_NAME2, CDlgChooseStock::IDC_PARAM_NAME3,
                          CDlgChooseStock::IDC_PARAM_NAME4};
    const UINT edits[] = {CDlgChooseStock::IDC_PARAM_EDIT1, CDlgChooseStock::IDC_PARAM_EDIT2, CDlgChooseStock::IDC_PARAM_EDIT3,
                          CDlgChooseStock::IDC_PARAM_EDIT4};
    const struct {
        UINT radio;
        std::vector<const wchar_t*> labels;
    } pages[] = {
        {CDlgChooseStock::IDC_PAGE1, {L"参数1", L"参数2", L"参数3", L"参数4"}},
        {CDlgChooseStock::IDC_PAGE2, {L"参数5", L"参数6", L"参数7", L"参数8"}},
        {CDlgChooseStock::IDC_PAGE3, {L"参数9"}},
        {CDlgChooseStock::IDC_PAGE4, {}},
    };
    for (const auto& p : pages) {
        d.Click(p.radio);
        // A page can be chosen even if it has no parameters; its rows are then blank and their
        // edits disabled.
        EXPECT_EQ(d.IsDlgButtonChecked(p.radio), BST_CHECKED);
        for (int r = 0; r < 4; ++r) {
            SCOPED_TRACE(r);
            // Row r of page p, both counted from 0, shows parameter 4 * p + r + 1. On the third
            // page row 0 is 4 * 2 + 0 + 1 = 9, and the other three rows have nothing to show.
            const bool shown = r < int(p.labels.size());
            EXPECT_EQ(std::wstring(d.Text(names[r]).GetString()), shown ? p.labels[size_t(r)] : L"");
            EXPECT_EQ(d.Enabled(edits[r]), shown);
        }
    }
    d.Click(CDlgChooseStock::IDC_PAGE3);
    // The ninth parameter's default, and beside it the range made from its minimum and maximum.
    EXPECT_EQ(d.Text(CDlgChooseStock::IDC_PARAM_EDIT1), L"9");
    EXPECT_EQ(d.Text(CDlgChooseStock::IDC_PARAM_RANGE1), L"(0-100)");
}

// Values are applied from the first parameter on and stop at the first bad one. With 7, 250 and 9
// typed, the copy gets 7, keeps its default 2 because 250 is above 100, and keeps 3 as the 9 is
// not reached.
TEST_F(ChooseStockDialog, TypedParametersApplyInOrderUpToAValueOutOfRange)
{
    AddNineParameterFormula();
    // An empty field and a typed 0 are different things: the empty one keeps the default 2, the 0
    // is a value in range and is applied.
    const struct {
        const char* what;
        const wchar_t* typed;  // parameter 2, with parameter 1 typed as 7 and parameter 3 as 9
        float value2;          // parameter 2 of the added copy
        float value3;
        bool refused;
    } cases[] = {
        {"a typed 0 in range is applied", L"0", 0, 9, false},
        {"a typed number", L"42.5", 42.5f, 9, false},
        {"nothing typed keeps the default", L"", 2, 9, false},
        // The copy still goes in: parameter 1 applied, parameter 2 and those after it not.
        {"above the range", L"250", 2, 3, true},
        {"not a whole number", L"1.5.2", 2, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestChooseStock& d = Open();
        ASSERT_TRUE(d.ChooseFormula(L"九参数"));
        d.Type(CDlgChooseStock::IDC_PARAM_EDIT1, L"7");
        d.Type(CDlgChooseStock::IDC_PARAM_EDIT2, c.typed);
        d.Type(CDlgChooseStock::IDC_PARAM_EDIT3, L"9");
        d.Click(CDlgChooseStock::IDC_ADD);
        // The condition is in the list even after a refused value, so a count of 1 is expected in
        // every case.
        ASSERT_EQ(d.GetConditions().Count(), 1);
        EXPECT_FLOAT_EQ(d.GetConditions().At(0)->defaultValTemp[0], 7);
        EXPECT_FLOAT_EQ(d.GetConditions().At(0)->defaultValTemp[1], c.value2);
        EXPECT_FLOAT_EQ(d.GetConditions().At(0)->defaultValTemp[2], c.value3);
        if (c.refused) {
            ASSERT_EQ(d.tips.size(), 1u);
            EXPECT_EQ(d.tips[0], L"第2 个参数非法");
            // The typed values wait for a correction: mended, an update applies them all.
            d.SendDlgItemMessage(CDlgChooseStock::IDC_CONDITIONS, LB_SETCURSEL, 0, 0);
            // The row was selected without LBN_SELCHANGE, so the typed texts still stand. Only the
            // second one is corrected, and the 9 typed earlier for the third parameter is applied
            // together with it.
            d.Type(CDlgChooseStock::IDC_PARAM_EDIT2, L"50");
            d.Click(CDlgChooseStock::IDC_UPDATE);
            EXPECT_FLOAT_EQ(d.GetConditions().At(0)->defaultValTemp[1], 50);
            EXPECT_FLOAT_EQ(d.GetConditions().At(0)->defaultValTemp[2], 9);
        } else {
            EXPECT_TRUE(d.tips.empty());
        }
        // The dialog changes its own copy of the formula. Writing into the library would alter the
        // formula for whoever uses it next.
        EXPECT_FLOAT_EQ(CFormulaLib::instance()->GetFomular(L"九参数")->defaultValTemp[1], 2) << "the library keeps its values";
        dlg->DestroyWindow();
    }
}

TEST_F(ChooseStockDialog, ConditionsAreAddedOnceUpdatedAndDeleted)
{
    AddNineParameterFormula();
    TestChooseStock& d = Open();
    ASSERT_TRUE(d.ChooseFormula(L"九参数"));
    d.Click(CDlgChooseStock::IDC_USAGE);
    ASSERT_EQ(d.tips.size(), 1u);
    EXPECT_EQ(d.tips[0], L"此指标无用法注释") << "a formula without a usage note";
    d.tips.clear();
    d.Click(CDlgChooseStock::IDC_ADD);
    d.Click(CDlgChooseStock::IDC_ADD);
    ASSERT_EQ(d.GetConditions().Count(), 1) << "a name already in the list is not added again";
    EXPECT_EQ(d.SendDlgItemMessage(CDlgChooseStock::IDC_CONDITIONS, LB_GETCOUNT, 0, 0), 1);

    // Adding a condition leaves the list without a selection, so an update has no target and is
    // answered with a tip.
    d.Click(CDlgChooseStock::IDC_UPDATE);
    ASSERT_EQ(d.tips.size(), 1u);
    EXPECT_EQ(d.tips[0], L"请在右侧列表中选择公式");

    // Here the notification is sent as well, so the dialog reacts to the selection as it would to
    // a click in the list.
    d.SendDlgItemMessage(CDlgChooseStock::IDC_CONDITIONS, LB_SETCURSEL, 0, 0);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgChooseStock::IDC_CONDITIONS, LBN_SELCHANGE), 0);
    d.Click(CDlgChooseStock::IDC_PAGE2);
    // The first edit on the second page belongs to parameter 5, so the new value is expected at
    // index 4 of the copy.
    d.Type(CDlgChooseStock::IDC_PARAM_EDIT1, L"55");  // parameter 5
    d.Click(CDlgChooseStock::IDC_UPDATE);
    EXPECT_FLOAT_EQ(d.GetConditions().At(0)->defaultValTemp[4], 55);

    // Works on the selected row and has to take away both the stored copy and the list row, or the
    // two would no longer match by index.
    d.Click(CDlgChooseStock::IDC_DELETE);
    EXPECT_EQ(d.GetConditions().Count(), 0);
    EXPECT_EQ(d.SendDlgItemMessage(CDlgChooseStock::IDC_CONDITIONS, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ChooseStockDialog, SchemesLoadSaveAndDeleteAsTheirKindAllows)
{
    // The system schemes are written before the dialog is opened, as it has them in its scheme map
    // right after creation.
    const CString pub = selstock::PublicFilePath();
    fs::create_directories(fs::path(ChooseU8(pub)).parent_path());
    std::ofstream(fs::path(ChooseU8(pub)), std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0.1.0\" app=\"plexar\" data=\"selstock\">\n"
           "<project prjname=\"系统方案\" prjsel=\"0\"><flags fomularnow=\"MACD金叉\" selCyc=\"6\" selCondition=\"0\" "
           "blockname=\"选股结果\" blocksrcname=\"沪深A股\" advance=\"1\" timeCondition=\"0\" begintime=\"-1\" endtime=\"-1\" "
           "signalnums=\"3\"/><selstockcondition><formulars name=\"MACD金叉\"><Params name=\"short\" value=\"10\"/>"
           "<Params name=\"long\" value=\"20\"/><Params name=\"mid\" value=\"5\"/></formulars></selstockcondition></project>\n"
           "<project prjname=\"无范围\"><flags selCyc=\"0\" blocksrcname=\"无此范围\" blockname=\"选股结果\"/>"
           "<selstockcondition><formulars name=\"均线多头\"/></selstockcondition></project>\n</XMLDATA>";
    TestChooseStock& d = Open();
    const CString sys = L"系統方案";  // scheme names are kept in traditional characters
    ASSERT_EQ(d.GetSchemes().count(sys), 1u);
    EXPECT_EQ(d.GetSchemes().at(sys).m_iSystem, 1);

    // Loading from the menu: system schemes first; the current one checked.
    std::vector<CString> listed;
    int checked = -1;
    // Records what the menu offered and then picks the row of the system scheme by name, so the
    // test does not depend on the order of the schemes.
    d.menu = [&](UINT, const std::vector<CString>& names, int c) {
        listed = names;
        checked = c;
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == sys)
                return int(i);
        return -1;
    };
    d.Click(CDlgChooseStock::IDC_LOAD);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(checked, 0);
    EXPECT_EQ(d.GetCurrentScheme(), sys);
    // The loaded fields can be traced to the file: selCyc 6 is combo row 6, signalnums 3 the
    // number of recent bars, selCondition 0 the OR button, and the first Params value, 10, the
    // first parameter of the copy.
    EXPECT_EQ(d.SendDlgItemMessage(CDlgChooseStock::IDC_PERIOD, CB_GETCURSEL, 0, 0), 6);
    EXPECT_EQ(d.IsDlgButtonChecked(CDlgChooseStock::IDC_ADVANCED), BST_CHECKED);
    EXPECT_EQ(d.Text(CDlgChooseStock::IDC_RECENT), L"3");
    EXPECT_EQ(d.IsDlgButtonChecked(CDlgChooseStock::IDC_OR), BST_CHECKED);
    ASSERT_EQ(d.GetConditions().Count(), 1);
    EXPECT_FLOAT_EQ(d.GetConditions().At(0)->defaultValTemp[0], 10);
    EXPECT_GT(d.GetMerchs().size(), 0u) << "the merchandise of 沪深A股";
    EXPECT_EQ(d.GetDestBlock().m_StrName, L"选股结果");
    EXPECT_TRUE(d.CheckInput().IsEmpty());

    // A system scheme cannot be changed; under a new name it becomes the user's.
    d.Click(CDlgChooseStock::IDC_SAVE);
    ASSERT_FALSE(d.tips.empty());
    EXPECT_EQ(d.tips.back(), L"系统方案不能修改");
    const CString user = d.UserFilePath();
    EXPECT_FALSE(fs::exists(fs::path(ChooseU8(user))));
    // Typed in simplified characters, it still clashes with the stored 系統方案, so the name is
    // converted before it is compared with the existing ones.
    d.names = {L"系统方案"};
    d.Click(CDlgChooseStock::IDC_SAVE_AS);
    EXPECT_EQ(d.tips.back(), L"已经存在系统方案，请重新命名.");
    d.names = {L"我的方案"};
    d.Click(CDlgChooseStock::IDC_SAVE_AS);
    const CString mine = L"我的方案";
    ASSERT_EQ(d.GetSchemes().count(mine), 1u);
    EXPECT_EQ(d.GetSchemes().at(mine).m_iSystem, 0);
    EXPECT_EQ(d.GetCurrentScheme(), sys) << "saving does not change the current scheme";
    // The user file holds the user's schemes alone; the system scheme stays out of it even though
    // it is the current one.
    std::string text = ChooseFileText(user);
    EXPECT_NE(text.find(ChooseU8(mine)), std::string::npos);
    EXPECT_EQ(text.find(ChooseU8(sys)), std::string::npos);

    // Save as over a user scheme asks first.
    d.names = {L"我的方案"};
    d.answers = {IDNO};
    // The count is taken beforehand, so the check sees just the question raised by this click.
    const size_t asked = d.asked.size();
    d.Click(CDlgChooseStock::IDC_SAVE_AS);
    ASSERT_EQ(d.asked.size(), asked + 1);
    EXPECT_EQ(d.asked.back(), L"方案已经存在, 是否覆盖?");

    // Deleting: only user schemes are offered; the current one stays.
    d.ApplySchemeByName(mine);
    // Picks row 0, which is the user scheme, because system schemes are left out of this menu.
    d.menu = [&](UINT, const std::vector<CString>& names, int) {
        listed = names;
        return 0;
    };
    d.Click(CDlgChooseStock::IDC_DEL_SCHEME);
    EXPECT_EQ(listed, std::vector<CString>{mine});
    EXPECT_EQ(d.tips.back(), L"不能删除当前方案");
    // With another scheme current the same choice is allowed, after a confirmation. The deletion
    // reaches the map and the file together.
    d.ApplySchemeByName(sys);
    d.answers = {IDYES};
    d.Click(CDlgChooseStock::IDC_DEL_SCHEME);
    EXPECT_EQ(d.asked.back(), std::wstring(L"确认删除方案 [") + mine.GetString() + L"]?");
    EXPECT_EQ(d.GetSchemes().count(mine), 0u);
    EXPECT_EQ(ChooseFileText(user).find(ChooseU8(mine)), std::string::npos) << "the user file is written again";

    // A range that names nothing loads no merchandise; a period row of 0 leaves the combo.
    d.SelectCombo(CDlgChooseStock::IDC_PERIOD, 4);
    // The second scheme was written with simplified characters and is found under its traditional
    // form. Its selCyc of 0 leaves the combo on row 4, set just above as a value to recognise.
    ASSERT_TRUE(d.ApplySchemeByName(L"無範圍"));
    EXPECT_TRUE(d.GetMerchs().empty());
    EXPECT_EQ(d.SendDlgItemMessage(CDlgChooseStock::IDC_PERIOD, CB_GETCURSEL, 0, 0), 4);
    EXPECT_EQ(std::wstring(d.CheckInput().GetString()), L"请设置选股商品.");
}

TEST_F(ChooseStockDialog, ProgressStepsAreTakenTogetherAndTheEndResetsTheBar)
{
    // The quiet engine lets the test decide how many steps arrive and when the run ends. No answer
    // is queued, so the download question gets IDNO and the run starts.
    TestChooseStock& d = OpenReady(4, true);
    d.Click(CDlgChooseStock::IDC_RUN);
    ASSERT_TRUE(d.IsRunning());
    EXPECT_EQ(d.Text(CDlgChooseStock::IDC_RUN), L"停止选股");
    EXPECT_FALSE(d.Enabled(CDlgChooseStock::IDC_LOAD));
    EXPECT_FALSE(d.Enabled(CDlgChooseStock::IDC_DELETE)) << "the worker's condition copies stay while it runs";
    // These two wait in the queue while the third is sent directly and so handled first. Its
    // handler counts 丙 and then takes 甲 and 乙 from the queue, which gives position 3 and the last
    // name taken, 乙 [3/4].
    Post(d, L"甲", ESSNProgress);
    Post(d, L"乙", ESSNProgress);
    // One step handled takes the queued ones with it.
    d.SendMessage(UM_SELECT_STOCK, WPARAM(new CString(L"丙")), ESSNProgress);
    EXPECT_EQ(d.GetProgress().GetPos(), 3);
    EXPECT_EQ(d.GetProgress().GetText(), L"乙 [3/4]");
    MSG m;
    // Looks without removing: no progress message may be left, or the bar would be advanced for
    // the same step again.
    EXPECT_FALSE(::PeekMessageW(&m, d.GetSafeHwnd(), UM_SELECT_STOCK, UM_SELECT_STOCK, PM_NOREMOVE));
    Post(d, L"选股完成", ESSNEnd);
    // The end message puts the position back to 0 but leaves its text on the bar, and the buttons
    // locked during the run are released.
    pt::Pump();
    EXPECT_FALSE(d.IsRunning());
    EXPECT_EQ(d.GetProgress().GetPos(), 0);
    EXPECT_EQ(d.GetProgress().GetText(), L"选股完成");
    EXPECT_EQ(d.Text(CDlgChooseStock::IDC_RUN), L"执行选股");
    EXPECT_TRUE(d.Enabled(CDlgChooseStock::IDC_LOAD));
}

TEST_F(ChooseStockDialog, EveryRunAsksAboutTheDownloadFirstAndEndsIdle)
{
    const struct {
        const char* what;
        int answer;
        int downloads;
    } cases[] = {{"No still runs", IDNO, 0}, {"Yes downloads first", IDYES, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestChooseStock& d = OpenReady(20);
        // One answer for the download question; any later one, such as the question about the
        // result, falls back to IDNO.
        d.answers = {c.answer};
        d.Click(CDlgChooseStock::IDC_RUN);
        ASSERT_GE(d.asked.size(), 1u);
        EXPECT_EQ(d.asked[0], L"本地日线数据可能不全,本功能需要使用完整的日线数据,\n是否下载?(若不下载补全,可能会导致结果不准确)");
        EXPECT_EQ(d.downloads, c.downloads);
        // Uses the real engine, so the end message comes from the run itself and not from the
        // test.
        EXPECT_TRUE(WaitIdle(d)) << "the run ends and the dialog with it";
        EXPECT_EQ(d.GetProgress().GetText(), L"选股完成");
        dlg->DestroyWindow();
    }
}

// The download that 是 opens lies over the screener, and its "+" picks the merchandise to
// download as from the frame's menu.
TEST_F(ChooseStockDialog, TheDownloadItOffersPicksItsMerchandiseWithPlus)
{
    TestChooseStock& d = OpenReady(20);
    d.realDownload = true;
    d.answers = {IDYES};
    HWND hDownload = nullptr, hOwner = nullptr, hPicker = nullptr;
    bool bPlusEnabled = false;
    // The hook is entered again while it is still running: the click on "+" opens the picker
    // inside the first call. hDownload is therefore stored before the click, so that the second
    // window is recognised as the picker.
    auto old = platform::ui::SetModalHook([&](HWND h) {
        if (!hDownload) {
            hDownload = h;
            hOwner = ::GetWindow(h, GW_OWNER);
            bPlusEnabled = ::IsWindowEnabled(::GetDlgItem(h, CDlgDownLoad::IDC_ADD)) != FALSE;
            ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(CDlgDownLoad::IDC_ADD, BN_CLICKED),
                           LPARAM(::GetDlgItem(h, CDlgDownLoad::IDC_ADD)));
            ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
        } else if (h != hDownload && !hPicker) {
            hPicker = h;  // the merchandise picker over the download
            ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
        }
        return false;
    });
    d.Click(CDlgChooseStock::IDC_RUN);
    // The lambda refers to local variables, so the old hook has to be back before the test
    // function ends.
    platform::ui::SetModalHook(old);
    ASSERT_NE(hDownload, nullptr);
    // Owned by the screener, the download window stays above it.
    EXPECT_EQ(hOwner, d.GetSafeHwnd());
    EXPECT_TRUE(bPlusEnabled);
    EXPECT_NE(hPicker, nullptr) << "+ opened no picker";
    EXPECT_TRUE(WaitIdle(d));
}

TEST_F(ChooseStockDialog, StopAndCloseWaitForTheEndOfTheRun)
{
    TestChooseStock& d = OpenReady(4, true);
    d.Click(CDlgChooseStock::IDC_RUN);
    ASSERT_TRUE(d.IsRunning());
    const size_t asked = d.asked.size();
    d.answers = {IDNO};
    // Closing during a run raises the stop question. Answered No, it changes nothing: the run goes
    // on and the window stays.
    d.SendMessage(WM_CLOSE);
    ASSERT_EQ(d.asked.size(), asked + 1);
    EXPECT_EQ(d.asked.back(), L"是否停止选股?");
    EXPECT_TRUE(d.IsRunning());
    EXPECT_TRUE(::IsWindowVisible(d.GetSafeHwnd())) << "a run keeps the dialog open";
    d.answers = {IDYES};
    // While a run is going the same button stops it. The engine is told at once, but the dialog
    // counts as running until the end message, so its state is not reset while the worker may
    // still be busy.
    d.Click(CDlgChooseStock::IDC_RUN);  // asks to stop
    EXPECT_TRUE(d.IsRunning()) << "running until the end message";
    EXPECT_TRUE(d.GetEngine()->IsStopped());
    Post(d, L"选股完成", ESSNEnd);
    pt::Pump();
    EXPECT_FALSE(d.IsRunning());
    EXPECT_TRUE(::IsWindowVisible(d.GetSafeHwnd())) << "stopped from its button, the dialog stays";
    // Escape, once idle, closes without a question.
    const size_t before = d.asked.size();
    // A hand-made key message takes the path of a real key press; the return value true says that
    // the dialog has consumed it.
    MSG key = {d.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0};
    EXPECT_TRUE(d.PreTranslateMessage(&key));
    pt::Pump();
    EXPECT_EQ(d.asked.size(), before);
    EXPECT_FALSE(::IsWindowVisible(d.GetSafeHwnd()));
}

// Saying Yes to the question does not close the window at once. The wish to close is remembered,
// and the end message then closes the dialog without asking again; both ways of closing behave
// alike.
TEST_F(ChooseStockDialog, ClosingDuringARunClosesOnceTheRunHasEnded)
{
    const struct {
        const char* what;
        bool bKey;
    } cases[] = {{"the close box", false}, {"Escape", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestChooseStock& d = OpenReady(4, true);
        d.Click(CDlgChooseStock::IDC_RUN);
        ASSERT_TRUE(d.IsRunning());
        const size_t asked = d.asked.size();
        d.answers = {IDYES};
        if (c.bKey) {
            MSG key = {d.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0};
            EXPECT_TRUE(d.PreTranslateMessage(&key));
        } else {
            d.SendMessage(WM_CLOSE);
        }
        // Lets anything queued by the close run, so a second question or an early close would show
        // up in the checks below.
        pt::Pump();
        EXPECT_EQ(d.asked.size(), asked + 1) << "asked once";
        EXPECT_TRUE(d.GetEngine()->IsStopped());
        EXPECT_TRUE(::IsWindowVisible(d.GetSafeHwnd())) << "open until the end message";
        Post(d, L"选股完成", ESSNEnd);
        pt::Pump();
        EXPECT_FALSE(d.IsRunning());
        EXPECT_EQ(d.asked.size(), asked + 1);
        EXPECT_FALSE(::IsWindowVisible(d.GetSafeHwnd())) << "closed without a second close";
        dlg->DestroyWindow();
    }
}

TEST_F(ChooseStockDialog, EnterWhileRunningAsksAndNoKeepsTheDialog)
{
    // Enter during a run is taken as a wish to leave and asks the stop question, as Escape does,
    // instead of pressing a default button.
    TestChooseStock& d = OpenReady(4, true);
    d.Click(CDlgChooseStock::IDC_RUN);
    ASSERT_TRUE(d.IsRunning());
    d.answers = {IDNO};
    MSG key = {d.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0};
    EXPECT_TRUE(d.PreTranslateMessage(&key));
    pt::Pump();
    EXPECT_EQ(d.asked.back(), L"是否停止选股?");
    EXPECT_TRUE(d.IsRunning());
    EXPECT_TRUE(::IsWindowVisible(d.GetSafeHwnd()));
    // Ends the played run, so that the dialog is idle when the fixture takes it down.
    Post(d, L"选股完成", ESSNEnd);
    pt::Pump();
}

TEST_F(ChooseStockDialog, TheSelectionGoesIntoTheBlockAndShowsOnTheUserStockPage)
{
    AddEveryBarFormula();
    const std::vector<CMerch*> merchs = Shanghai(12);
    ASSERT_EQ(merchs.size(), 12u);
    // The formula needs bars to signal on, so the twelve merchandise get their day bars in the
    // local store before the first run.
    ASSERT_TRUE(StoreDayBars(merchs));
    const struct {
        const char* what;
        int answer;  // to the result question
        bool blockGone;
        bool alreadyThere;
        size_t filed;
    } cases[] = {
        {"No files nothing", IDNO, false, false, 0},
        {"Yes files the selection and shows the block", IDYES, false, false, 12},
        {"a selection already in the block is no failure", IDYES, false, true, 12},
        {"a block gone before the end is told", IDYES, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Deleting and creating the block again empties it, so merchandise filed by the case
        // before cannot count in this one.
        CUserBlockManager::Instance()->DelUserBlock(L"选股结果");
        T_Block b;
        b.m_StrName = L"选股结果";
        b.m_StrShortName = L"XGJG";
        CUserBlockManager::Instance()->ResetUserBolckHeader(b, FALSE, FALSE);
        if (c.alreadyThere) {
            CArray<CMerch*, CMerch*> all;
            for (CMerch* m : merchs)
                all.Add(m);
            // The twelve are in the block beforehand, and the count after the run is still 12:
            // filing them again neither fails nor doubles them.
            CUserBlockManager::Instance()->AddMerchsToUserBlock(all, L"选股结果", FALSE, FALSE);
        }
        TestChooseStock& d = Open();
        ASSERT_TRUE(d.ChooseFormula(L"每根信号"));
        d.Click(CDlgChooseStock::IDC_ADD);
        for (CMerch* m : merchs)
            d.range.Add(m);
        d.Click(CDlgChooseStock::IDC_RANGE);
        d.blockName = L"选股结果";
        d.Click(CDlgChooseStock::IDC_BLOCK);
        // The first answer is for the download question, the second for the question about the
        // result, in the order in which the dialog asks them.
        d.answers = {IDNO, c.answer};
        d.Click(CDlgChooseStock::IDC_RUN);
        // The run has begun, but its end message is handled only when WaitIdle pumps, so the block
        // is gone by the time the result is to be filed.
        if (c.blockGone)
            CUserBlockManager::Instance()->DelUserBlock(L"选股结果");
        ASSERT_TRUE(WaitIdle(d));
        EXPECT_EQ(d.GetSelectedCount(), 12);
        EXPECT_EQ(d.Text(CDlgChooseStock::IDC_SELECTED_COUNT), L"选中数:12");
        ASSERT_EQ(d.asked.size(), 2u);
        EXPECT_EQ(d.asked[1], L"本次筛选结果数12个商品，是否收入到板块【选股结果】中?");
        T_Block* block = CUserBlockManager::Instance()->GetBlock(L"选股结果");
        // A missing block counts as 0, which covers the case where it was deleted during the run.
        EXPECT_EQ(block ? size_t(block->m_aMerchs.GetSize()) : 0u, c.filed);
        if (c.filed) {
            ASSERT_EQ(d.shown.size(), 1u);
            EXPECT_EQ(d.shown[0].m_eType, T_BlockDesc::EBTUserBlock);
            // The page is pointed to the block by its name, with the id left at -1, and gets the
            // merchandise along with it.
            EXPECT_EQ(d.shown[0].m_iId, -1);
            EXPECT_EQ(d.shown[0].m_StrBlockName, L"选股结果");
            EXPECT_EQ(size_t(d.shown[0].m_aMerchs.GetSize()), c.filed);
        } else {
            EXPECT_TRUE(d.shown.empty());
        }
        if (c.blockGone) {
            ASSERT_FALSE(d.tips.empty());
            EXPECT_EQ(d.tips.back(), L"选股结果收入板块【选股结果】失败!");
        } else {
            EXPECT_TRUE(d.tips.empty());
        }
        dlg->DestroyWindow();
    }
}

TEST_F(ChooseStockDialog, PicturesIdleAndRunningInBothSkins)
{
    AddNineParameterFormula();
    // Sixty merchandise give the bar a scale on which 23 steps fill a bit more than a third, far
    // enough from both ends to be measured.
    TestChooseStock& d = OpenReady(60, true);
    ASSERT_TRUE(d.ChooseFormula(L"九参数"));
    d.Click(CDlgChooseStock::IDC_ADD);
    // Chosen last and not added, so the parameter rows in the picture belong to this formula while
    // the list holds two conditions.
    ASSERT_TRUE(d.ChooseFormula(L"MACD金叉"));
    d.Tick(CDlgChooseStock::IDC_ADVANCED, true);
    Pictures(d, "choose_stock_idle", 0);
    d.Click(CDlgChooseStock::IDC_RUN);
    ASSERT_TRUE(d.IsRunning());
    // Sent and not posted, so each step is handled by itself before the next one, and the bar
    // stands at 23 of 60 when the picture is taken.
    for (int i = 0; i < 23; ++i)
        d.SendMessage(UM_SELECT_STOCK, WPARAM(new CString(L"浦发银行")), ESSNProgress);
    Pictures(d, "choose_stock_running", 23.0 / 60);
    // The run is closed by the test, as the quiet engine sends no end message.
    Post(d, L"选股完成", ESSNEnd);
    pt::Pump();
}

// Closing the screener while the program quits leaves the quit for the main loop: its drain
// of the engine's messages must not take it (the program would keep running).
TEST_F(ChooseStockDialog, ClosingKeepsThePendingQuitForTheMainLoop)
{
    // The window is destroyed with the quit already pending. A PeekMessage loop can receive
    // WM_QUIT even when it filters for one window, so the dialog's clean-up has to leave it or
    // post it again.
    Open(true);
    ::PostQuitMessage(7);
    dlg->DestroyWindow();
    MSG msg{};
    // The exit code 7 has to survive as well. PM_REMOVE takes the message out of the queue, so it
    // cannot end a message loop in a later test.
    ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    EXPECT_EQ(int(msg.wParam), 7);
}
