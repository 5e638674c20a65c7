// The custom-condition screener 定制选股 over the embedded market: what a new dialog shows,
// the condition list (add, modify, delete, click, duplicates), its files, the run on the
// selection worker with its progress, end and time-out, and the pictures of both skins.
#include "afx.h"
#include "app/session_support.h"
#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "centerhub/UserBlockManager.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/screening/CustomConditionFile.h"
#include "dialog/screening/DlgCustomSockPt.h"
#include "platform_test.h"
#include "../../picture_checks.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace pt = platform::test;

namespace {

std::string SpU8(const CString& s) { return std::string(CW2A(s.GetString(), CP_UTF8)); }

// The worker over the document's center, stepping every few milliseconds.
enum class SpWorld { Market, NoCenter, SlowAnswers };

// NoCenter: it could ask nothing. SlowAnswers: its clock runs a minute per look, so the
// answers of a batch are late unless they are all in at its first look.
class SpFastWorker : public CBarSelectStock {
public:
    explicit SpFastWorker(SpWorld world) : world(world) { SetStepInterval(5); }
    // The worker is stopped here, while the overrides and looks still exist; by the time the base
    // destructor runs they are gone, and a step on the worker's thread would find neither.
    ~SpFastWorker() override { Stop(false); }
    CAbsCenterManager* GetCenterManager() const override
    {
        return world == SpWorld::NoCenter ? nullptr : CBarSelectStock::GetCenterManager();
    }
    int64_t GetNowSeconds() const override
    {
        // looks grows by 61 before it is added, so the first look is 61 seconds ahead, the second
        // 122, and two looks are more than a minute apart however quickly the real steps follow.
        return CBarSelectStock::GetNowSeconds() + (world == SpWorld::SlowAnswers ? (looks += 61) : 0);
    }
    SpWorld world;
    // Mutable because GetNowSeconds is const, atomic because the worker steps on a thread of its
    // own.
    mutable std::atomic<int64_t> looks{0};
};

// Drives the dialog much as a user would: the helpers set the controls and then send the window
// messages that a real click would cause, so the tests go through the dialog's own handlers. The
// two file questions are answered from preset paths, where an empty path stands for a user who
// cancels.
class SpDialog : public CDlgCustomSockPt {
public:
    explicit SpDialog(SpWorld world = SpWorld::Market) { SetWorker(std::make_unique<SpFastWorker>(world)); }
    using CDlgCustomSockPt::SetRange;
    using CDlgCustomSockPt::SetTargetBlock;
    CString savePath, loadPath;
    bool AskSavePath(CString& p) override { p = savePath; return !p.IsEmpty(); }
    bool AskLoadPath(CString& p) override { p = loadPath; return !p.IsEmpty(); }

    // SendMessage returns only when the handler is done, so its effect can be checked on the next
    // line. The command goes straight to the dialog, even if the button is disabled.
    void Click(int id) { ::SendMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(m_hWnd, id))); }
    // A failed ASSERT leaves only this helper; the failure is recorded and the test carries on.
    void Field(int id) { ASSERT_TRUE(SelectFieldPath(GetFieldTree(), id)) << id; }
    void Operator(int i) { GetOperatorBox().SetCurSel(i); }
    void Value(const wchar_t* text) { SetDlgItemText(IDC_VALUE, text); }
    void Logic(int i) { GetLogicBox().SetCurSel(i); }
    void ByField(int cmpId)
    {
        // Sending the command does not move the radio buttons by itself, so their states are set
        // first; the click then makes the dialog react to them, and the comparison field is chosen
        // once its mode is on.
        CheckDlgButton(IDC_BY_VALUE, BST_UNCHECKED);
        CheckDlgButton(IDC_BY_FIELD, BST_CHECKED);
        Click(IDC_BY_FIELD);
        ASSERT_TRUE(SelectFieldPath(GetCmpFieldTree(), cmpId));
    }
    void ByValue()
    {
        CheckDlgButton(IDC_BY_FIELD, BST_UNCHECKED);
        CheckDlgButton(IDC_BY_VALUE, BST_CHECKED);
        Click(IDC_BY_VALUE);
    }
    // Adds "<field><op><value>" joined by the logic to the conditions before it.
    void Add(int field, int op, const wchar_t* value, int logic = 0)
    {
        // The field comes first because the operators on offer depend on it (seven for 105, five
        // for 109), and an index chosen earlier could be lost. The comparison mode is left as it
        // is, so after ByField a test calls ByValue before it adds a value condition.
        Field(field);
        Operator(op);
        Value(value);
        Logic(logic);
        Click(IDC_ADD);
    }
    void ClickRow(int row)
    {
        // No mouse is involved, so both halves of a click are made by hand: the selection state,
        // which is cleared on the other rows, and then the NM_CLICK notification with the row in
        // iItem.
        for (int i = 0; i < GetList().GetItemCount(); ++i)
            GetList().SetItemState(i, i == row ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
        NMITEMACTIVATE nm{};
        nm.hdr.hwndFrom = GetList().GetSafeHwnd();
        nm.hdr.idFrom = IDC_LIST;
        nm.hdr.code = NM_CLICK;
        nm.iItem = row;
        ::SendMessageW(m_hWnd, WM_NOTIFY, IDC_LIST, LPARAM(&nm));
    }
    std::vector<std::pair<std::string, std::string>> Rows()
    {
        std::vector<std::pair<std::string, std::string>> rows;
        for (int i = 0; i < GetList().GetItemCount(); ++i)
            rows.emplace_back(SpU8(GetList().GetItemText(i, 0)), SpU8(GetList().GetItemText(i, 1)));
        return rows;
    }
    std::string Text(int id)
    {
        CString s;
        GetDlgItemText(id, s);
        return SpU8(s);
    }
    bool Enabled(int id) { return ::IsWindowEnabled(::GetDlgItem(m_hWnd, id)) != FALSE; }
    bool Visible(int id) { return ::IsWindowVisible(::GetDlgItem(m_hWnd, id)) != FALSE; }
};

// Runs a test inside an offline session with a main frame and a blank page, its files in a home of
// its own. Toasts and message boxes go to sinks that record them, so a test can read what the user
// was told and set the answer to the next box in advance.
struct CustomSockPt : ::testing::Test {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    CMainFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    std::filesystem::path home;
    // Both lists grow through the test. Toasted would also match a toast from an earlier step,
    // which is why several steps clear the list first.
    std::vector<std::wstring> toasts, boxes;
    int boxAnswer = IDYES;
    app_services::ToastSink oldToast;
    app_services::TipsBoxSink oldBox;

    void SetUp() override
    {
        home = apptest::MakeTestHome("custom-sockpt");
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"sockpt", center, frame, hFrame, page, host));
        // The sinks capture this, so they must not outlive the fixture; the previous ones are kept
        // for TearDown. A toast of several texts becomes several entries.
        oldToast = app_services::SetToastSink([this](HWND, HWND, std::vector<std::wstring> texts, int, bool, int, bool) {
            for (auto& t : texts)
                toasts.push_back(t);
        });
        oldBox = app_services::SetTipsBoxSink([this](HWND, std::wstring text, std::wstring, int, bool, std::wstring) {
            boxes.push_back(text);
            return boxAnswer;
        });
    }
    void TearDown() override
    {
        app_services::SetToastSink(oldToast);
        app_services::SetTipsBoxSink(oldBox);
        // TearDown also runs when an ASSERT in SetUp has failed, so the frame may be null or its
        // window gone. The frame goes before the session, and the home goes last.
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
    }
    bool Open(SpDialog& dlg)
    {
        if (!dlg.Create(CDlgCustomSockPt::IDD, frame))
            return false;
        dlg.ShowWindow(SW_SHOW);
        pt::Pump();
        return true;
    }
    CArray<CMerch*, CMerch*> Shares(int count)
    {
        CArray<CMerch*, CMerch*> a;
        CMerchManager* merchs = center->GetMerchManager();
        // Takes shares in the order of the lists until count is reached, and returns fewer if the
        // markets hold fewer. The loop over m runs at most once: it names the market and skips a
        // null pointer.
        for (INT_PTR b = 0; b < merchs->m_BreedListPtr.GetSize(); ++b)
            for (INT_PTR k = 0; k < merchs->m_BreedListPtr[b]->m_MarketListPtr.GetSize(); ++k)
                for (CMarket* m = merchs->m_BreedListPtr[b]->m_MarketListPtr[k]; m; m = nullptr)
                for (INT_PTR i = 0; i < m->m_MerchsPtr.GetSize() && a.GetSize() < count; ++i)
                    a.Add(m->m_MerchsPtr[i]);
        return a;
    }
    bool Toasted(const wchar_t* text) const
    {
        for (const auto& t : toasts)
            if (t == text)
                return true;
        return false;
    }
    // Pumps until the dialog's run is over (the worker steps on its own thread).
    static bool WaitRunEnd(SpDialog& dlg, int seconds = 60)
    {
        // The limit keeps a run that does not end from hanging the tests; the caller then gets
        // false.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (dlg.IsRunning() && std::chrono::steady_clock::now() < end) {
            // This thread has to keep pumping while it waits: answers that arrive through its
            // message queue would otherwise be late, and the run would time out.
            pt::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        pt::Pump();
        return !dlg.IsRunning();
    }
};

}  // namespace

TEST_F(CustomSockPt, ANewDialogOffersTheQuoteAndFinanceFieldsWithLatestChosen)
{
    SpDialog dlg;
    ASSERT_TRUE(Open(dlg));
    for (ComboTree* tree : {&dlg.GetFieldTree(), &dlg.GetCmpFieldTree()}) {
        EXPECT_EQ(SpU8(tree->GetSelectedPath()), "行情数据\n最新");
        std::vector<std::string> roots;
        CTreeCtrl& list = tree->GetDropList();
        for (HTREEITEM h = list.GetRootItem(); h; h = list.GetNextSiblingItem(h))
            roots.push_back(SpU8(list.GetItemText(h)));
        EXPECT_EQ(roots, (std::vector<std::string>{"行情数据", "财务数据"})) << "no indicator fields";
    }
    EXPECT_EQ(dlg.Text(CDlgCustomSockPt::IDC_UNIT), "元");
    EXPECT_EQ(dlg.Text(CDlgCustomSockPt::IDC_VALUE), "0");
    EXPECT_EQ(dlg.GetOperatorBox().GetCurSel(), 0);
    CString op, logic;
    dlg.GetOperatorBox().GetLBText(0, op);
    dlg.GetLogicBox().GetLBText(dlg.GetLogicBox().GetCurSel(), logic);
    EXPECT_EQ(SpU8(op), ">(大于)");
    EXPECT_EQ(SpU8(logic), "与(AND)");
    EXPECT_EQ(dlg.Text(CDlgCustomSockPt::IDC_BLOCK), SpU8(LgConvertTS(dlg.GetTargetBlock().m_StrName)));
    // Nothing to save or run yet; the value mode shows the placeholder.
    EXPECT_FALSE(dlg.Enabled(CDlgCustomSockPt::IDC_SAVE));
    EXPECT_FALSE(dlg.Enabled(CDlgCustomSockPt::IDC_RUN));
    EXPECT_FALSE(dlg.Enabled(CDlgCustomSockPt::IDC_LOGIC));
    // One of the two is visible at a time: the placeholder while comparing with a value, the field
    // tree while comparing with a field, when the value box is disabled.
    EXPECT_TRUE(dlg.Visible(CDlgCustomSockPt::IDC_CMP_PLACEHOLDER));
    EXPECT_FALSE(dlg.Visible(CDlgCustomSockPt::IDC_CMP_FIELD));
    dlg.ByField(102);
    EXPECT_FALSE(dlg.Visible(CDlgCustomSockPt::IDC_CMP_PLACEHOLDER));
    EXPECT_TRUE(dlg.Visible(CDlgCustomSockPt::IDC_CMP_FIELD));
    EXPECT_FALSE(dlg.Enabled(CDlgCustomSockPt::IDC_VALUE));

    const struct {
        int field;
        int operators;
        const char* unit;
    } cases[] = {{105, 7, "股"}, {109, 5, "%"}, {218, 5, "元"}, {200, 5, ""}};
    // The dialog is still in field mode here; operators and unit follow the left field all the
    // same. Field 200 has no unit, so its text is empty.
    for (const auto& c : cases) {
        dlg.Field(c.field);
        EXPECT_EQ(dlg.GetOperatorBox().GetCount(), c.operators) << c.field;
        EXPECT_EQ(dlg.Text(CDlgCustomSockPt::IDC_UNIT), c.unit) << c.field;
    }
    dlg.DestroyWindow();
}

TEST_F(CustomSockPt, ConditionsStackNewestFirstAndJoinTheOnesBelow)
{
    SpDialog dlg;
    ASSERT_TRUE(Open(dlg));
    // The logic given with the first condition does not show: there is nothing below to join, so
    // the second column of the bottom row stays empty.
    dlg.Add(100, 0, L"10.5");        // A: 最新>(大于)10.5
    dlg.Add(105, 3, L"20000", 1);    // B, OR
    dlg.Add(218, 1, L"1.5", 0);      // C, AND
    using R = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(dlg.Rows(), (R{{"每股盈利(摊薄)>=(大于等于)1.5", "与(AND)"},
                             {"成交量<(小于)20000", "或(OR)"},
                             {"最新>(大于)10.5", ""}}));
    ASSERT_EQ(dlg.GetConditions().GetSize(), 3);
    EXPECT_EQ(dlg.GetConditions()[0].CustomAndOr, 0);
    EXPECT_EQ(dlg.GetConditions()[1].CustomAndOr, 1);
    EXPECT_FLOAT_EQ(dlg.GetConditions()[2].CustomfValue, 10.5f);

    // The same condition twice is refused.
    toasts.clear();
    // The equal condition is now the bottom row, two below the top, so the search has to cover the
    // list and not just the newest entry.
    dlg.Add(100, 0, L"10.5");
    EXPECT_TRUE(Toasted(L"该条件已经存在，请添加其他条件！"));
    EXPECT_EQ(dlg.GetList().GetItemCount(), 3);
    // A value that is no number adds nothing.
    dlg.Add(101, 0, L"-");
    EXPECT_EQ(dlg.GetList().GetItemCount(), 3);

    // Clicking a row brings its condition back into the controls.
    dlg.Field(104);
    // The field was moved to 104 and the value box was last given "-", so the path and the 1.5
    // checked next have to come from the clicked row.
    dlg.ClickRow(0);
    EXPECT_EQ(SpU8(dlg.GetFieldTree().GetSelectedPath()), "财务数据\n每股盈利(摊薄)");
    EXPECT_EQ(dlg.Text(CDlgCustomSockPt::IDC_VALUE), "1.5");
    EXPECT_EQ(dlg.GetOperatorBox().GetCurSel(), 1);

    // A field compared with a field.
    dlg.Field(100);
    dlg.Operator(4);
    dlg.ByField(102);
    dlg.Logic(1);
    dlg.Click(CDlgCustomSockPt::IDC_ADD);
    EXPECT_EQ(dlg.Rows()[0].first, "最新<=(小于等于)最高");
    EXPECT_EQ(dlg.GetConditions()[0].CustomIDToCmp, 102);
    dlg.ClickRow(0);
    EXPECT_TRUE(dlg.Visible(CDlgCustomSockPt::IDC_CMP_FIELD));
    EXPECT_EQ(SpU8(dlg.GetCmpFieldTree().GetSelectedPath()), "行情数据\n最高");
    dlg.ByValue();

    // Modify the second row; deleting the bottom row empties the new bottom's logic.
    dlg.ClickRow(1);
    dlg.Value(L"2");
    dlg.Logic(1);
    dlg.Click(CDlgCustomSockPt::IDC_MODIFY);
    EXPECT_EQ(dlg.Rows()[1], (std::pair<std::string, std::string>{"每股盈利(摊薄)>=(大于等于)2", "或(OR)"}));
    dlg.ClickRow(3);
    // From the top, the rows are the field comparison, C, B and A. Without A, B is at the bottom
    // with nothing to join, so its OR turns into an empty text.
    dlg.Click(CDlgCustomSockPt::IDC_DELETE);
    EXPECT_EQ(dlg.GetList().GetItemCount(), 3);
    EXPECT_EQ(dlg.Rows()[2], (std::pair<std::string, std::string>{"成交量<(小于)20000", ""}));
    dlg.ClickRow(2);
    EXPECT_EQ(SpU8(dlg.GetFieldTree().GetSelectedPath()), "行情数据\n成交量");
    EXPECT_EQ(dlg.Text(CDlgCustomSockPt::IDC_VALUE), "20000");
    dlg.DestroyWindow();
}

TEST_F(CustomSockPt, AListSavedIsTheListLoadedAndABadFileIsTold)
{
    SpDialog dlg;
    ASSERT_TRUE(Open(dlg));
    dlg.Add(100, 0, L"10.5");
    dlg.Add(105, 3, L"20000", 1);
    dlg.Add(218, 1, L"1.5", 0);
    const auto rows = dlg.Rows();
    const std::filesystem::path path = home / std::filesystem::u8path("定制 \"选股\" & 方案.cus");
    dlg.savePath = CString(CA2W(reinterpret_cast<const char*>(path.u8string().c_str()), CP_UTF8));
    dlg.Click(CDlgCustomSockPt::IDC_SAVE);
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    // Saving over it asks first; "no" writes nothing.
    boxAnswer = IDNO;
    // Emptying the file makes an unwanted save visible: if anything were written after "no", the
    // size would no longer be 0.
    std::filesystem::resize_file(path, 0);
    dlg.Click(CDlgCustomSockPt::IDC_SAVE);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.back(), L"该文件已经存在，是否覆盖保存？");
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    boxAnswer = IDYES;
    dlg.Click(CDlgCustomSockPt::IDC_SAVE);
    EXPECT_GT(std::filesystem::file_size(path), 0u);

    SpDialog other;
    ASSERT_TRUE(Open(other));
    other.loadPath = dlg.savePath;
    other.Click(CDlgCustomSockPt::IDC_LOAD);
    auto loaded = other.Rows();
    ASSERT_EQ(loaded.size(), 3u);
    // The text now shows 1.500, not the typed 1.5, since the file carries three decimals.
    EXPECT_EQ(loaded[0], (std::pair<std::string, std::string>{"每股盈利(摊薄)>=(大于等于)1.500", "与(AND)"}));
    EXPECT_EQ(loaded[1].second, "或(OR)");
    EXPECT_EQ(loaded[2], (std::pair<std::string, std::string>{"最新>(大于)10.500", ""}));
    EXPECT_TRUE(other.Enabled(CDlgCustomSockPt::IDC_RUN));

    // An unreadable file leaves the list as it was and says so.
    const std::filesystem::path bad = home / "bad.cus";
    std::ofstream(bad) << "<XMLDATA><CustomCondition><CustomItem";
    toasts.clear();
    other.loadPath = CString(CA2W(reinterpret_cast<const char*>(bad.u8string().c_str()), CP_UTF8));
    other.Click(CDlgCustomSockPt::IDC_LOAD);
    EXPECT_EQ(other.Rows(), loaded);
    EXPECT_TRUE(Toasted(L"无法读取定制选股方案文件！"));
    // Refused elements are counted.
    std::ofstream(bad, std::ios::trunc)
        << "<XMLDATA data=\"CustomCondition\"><CustomCondition>"
           "<CustomItem CustomID=\"100\" CustomCmp=\"0\" CustomIDToCmp=\"-1\" CustomfValue=\"3\" CustomAndOr=\"0\"/>"
           "<CustomItem CustomID=\"101\" CustomIDToCmp=\"-1\" CustomfValue=\"3\" CustomAndOr=\"0\"/>"
           "</CustomCondition></XMLDATA>";
    toasts.clear();
    other.Click(CDlgCustomSockPt::IDC_LOAD);
    // The good element replaces the three conditions loaded before instead of joining them; the
    // other lacks CustomCmp and accounts for the 1 in the toast.
    EXPECT_EQ(other.GetList().GetItemCount(), 1);
    EXPECT_TRUE(Toasted(L"有1个条件不完整或数值无效，未载入"));
    other.DestroyWindow();
    dlg.DestroyWindow();
}

TEST_F(CustomSockPt, ARunNeedsConditionsAndARangeAndEndsWithTheResultInTheBlock)
{
    SpDialog dlg;
    ASSERT_TRUE(Open(dlg));
    // Nothing starts without conditions or without a range.
    dlg.Add(100, 0, L"0");
    dlg.Click(CDlgCustomSockPt::IDC_RUN);
    EXPECT_TRUE(Toasted(L"没有选择选股范围，请添加选股的范围！"));
    EXPECT_FALSE(dlg.IsRunning());

    // 最新 > 0 over 250 shares: three batches, every share with a price is selected.
    const CArray<CMerch*, CMerch*> shares = Shares(250);
    ASSERT_EQ(shares.GetSize(), 250);
    dlg.SetRange(L"沪深A股", shares);
    T_Block target;
    target.m_StrName = L"定制结果";
    // The block has to be in the store before the run ends: a target that the store does not know
    // leads to the failure toast checked in AResultTheBlockCannotTakeIsTold.
    CUserBlockManager::Instance()->AddUserBlock(target);
    dlg.SetTargetBlock(target);
    toasts.clear();
    dlg.Click(CDlgCustomSockPt::IDC_RUN);
    // The click returns while the worker is still busy, so the running state can be checked before
    // the wait below. The same button now serves to stop the run.
    EXPECT_TRUE(dlg.IsRunning());
    EXPECT_EQ(dlg.Text(CDlgCustomSockPt::IDC_RUN), "停止选股");
    EXPECT_FALSE(dlg.Enabled(IDCANCEL));
    // Closing is refused while running.
    ::SendMessageW(dlg.GetSafeHwnd(), WM_CLOSE, 0, 0);
    // The close message bypasses the disabled cancel button, so the dialog has to refuse it
    // itself.
    EXPECT_TRUE(::IsWindowVisible(dlg.GetSafeHwnd()));
    EXPECT_TRUE(Toasted(L"正在进行选股操作，请先停止选股才能执行这命令！"));

    ASSERT_TRUE(WaitRunEnd(dlg));
    EXPECT_EQ(dlg.Text(CDlgCustomSockPt::IDC_PROGRESS_TEXT), "选股进度完成100%");
    EXPECT_EQ(dlg.Text(CDlgCustomSockPt::IDC_TOTAL), "250");
    EXPECT_EQ(dlg.Text(CDlgCustomSockPt::IDC_RUN), "执行选股");
    // A share without a price is not selected, so the count may be below 250. It is read from the
    // dialog and must then agree with the question and with the stored block.
    const int selected = std::stoi(dlg.Text(CDlgCustomSockPt::IDC_SELECTED));
    EXPECT_GT(selected, 0);
    ASSERT_FALSE(boxes.empty());
    CString question;
    question.Format(L"本次筛选结果数%d个商品，是否收入到板块【定制结果】中?", selected);
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), std::wstring(question.GetString())), boxes.end());
    const T_Block* block = CUserBlockManager::Instance()->GetBlock(CString(L"定制结果"));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->m_aMerchs.GetSize(), selected);
    dlg.DestroyWindow();
}

TEST_F(CustomSockPt, ProgressCarriesWholeCountsAndATimeOutIsToldAndEndsTheRun)
{
    {
        // A run that could ask nothing does not start (it would wait for ever).
        SpDialog dlg(SpWorld::NoCenter);
        ASSERT_TRUE(Open(dlg));
        dlg.Add(100, 0, L"0");
        dlg.SetRange(L"沪深A股", Shares(3));
        dlg.Click(CDlgCustomSockPt::IDC_RUN);
        EXPECT_FALSE(dlg.IsRunning());
        EXPECT_TRUE(Toasted(L"未连接行情服务，无法选股！"));
        dlg.DestroyWindow();
    }
    SpDialog dlg(SpWorld::SlowAnswers);
    ASSERT_TRUE(Open(dlg));
    // Counts above 65535 are not cut.
    dlg.OnSelectProgress(70000, 80000, 66000);
    pt::Pump();
    EXPECT_EQ(dlg.Text(CDlgCustomSockPt::IDC_TOTAL), "80000");
    EXPECT_EQ(dlg.Text(CDlgCustomSockPt::IDC_SELECTED), "66000");
    EXPECT_EQ(dlg.Text(CDlgCustomSockPt::IDC_PROGRESS_TEXT), "选股进度完成87%");

    // The answers come late (nothing is pumped while the worker looks): the time-out ends the
    // run, the user is told and the button is back.
    dlg.Add(100, 0, L"0");
    dlg.SetRange(L"沪深A股", Shares(3));
    toasts.clear();
    dlg.Click(CDlgCustomSockPt::IDC_RUN);
    ASSERT_TRUE(dlg.IsRunning());
    // With 5 ms between steps this leaves room for dozens of looks, each at least 61 seconds later
    // on the worker's clock, before this thread pumps again.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(WaitRunEnd(dlg));
    EXPECT_EQ(dlg.Text(CDlgCustomSockPt::IDC_RUN), "执行选股");
    EXPECT_TRUE(dlg.Enabled(IDCANCEL));
    EXPECT_TRUE(Toasted(L"接收数据超时!"));

    // Stopping asks first: cancel keeps the run, OK stops it.
    dlg.Click(CDlgCustomSockPt::IDC_RUN);
    ASSERT_TRUE(dlg.IsRunning());
    boxAnswer = IDCANCEL;
    dlg.Click(CDlgCustomSockPt::IDC_RUN);
    EXPECT_TRUE(dlg.IsRunning());
    boxAnswer = IDOK;
    dlg.Click(CDlgCustomSockPt::IDC_RUN);
    pt::Pump();
    EXPECT_FALSE(dlg.IsRunning());
    EXPECT_EQ(dlg.Text(CDlgCustomSockPt::IDC_RUN), "执行选股");
    EXPECT_EQ(boxes.back(), L"正在进行选股操作，您确认要取消？");
    dlg.DestroyWindow();
}

TEST_F(CustomSockPt, BuySellScreeningHandsBackOneCodePerResult)
{
    SpDialog dlg;
    // Set before the window is created, so that the block controls are already hidden when it
    // opens.
    dlg.SetBuySellScreening(true);
    ASSERT_TRUE(Open(dlg));
    for (int id : {CDlgCustomSockPt::IDC_BLOCK_LABEL, CDlgCustomSockPt::IDC_BLOCK, CDlgCustomSockPt::IDC_CHOOSE_BLOCK})
        EXPECT_FALSE(dlg.Visible(id)) << id;
    const CBlockArray before = [] {
        CBlockArray a;
        CUserBlockManager::Instance()->GetBlocks(a);
        return a;
    }();
    dlg.Add(100, 0, L"0");
    dlg.SetRange(L"沪深A股", Shares(20));
    dlg.Click(CDlgCustomSockPt::IDC_RUN);
    ASSERT_TRUE(WaitRunEnd(dlg));
    const int selected = std::stoi(dlg.Text(CDlgCustomSockPt::IDC_SELECTED));
    ASSERT_GT(selected, 0);
    EXPECT_EQ(int(dlg.GetResultCodes().size()), selected);
    for (const auto& code : dlg.GetResultCodes())
        EXPECT_FALSE(code.empty());
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().find(L"即将加入买卖筛选"), std::wstring::npos);
    CBlockArray after;
    CUserBlockManager::Instance()->GetBlocks(after);
    ASSERT_EQ(after.GetSize(), before.GetSize());
    // Comparing the number of blocks and of shares in each is enough to notice a result that was
    // added to one of them.
    for (INT_PTR i = 0; i < after.GetSize(); ++i)
        EXPECT_EQ(after[i].m_aMerchs.GetSize(), before[i].m_aMerchs.GetSize()) << "no block changed";
    dlg.DestroyWindow();
}

// Pictures of the screener idle (three conditions) and running in both skins
// (test output: custom_sockpt_idle_*.png, custom_sockpt_running_*.png).
TEST_F(CustomSockPt, PicturesIdleAndRunningInBothSkins)
{
    for (int skin : {ESTBlack, ESTWhite}) {
        ::SendMessageW(hFrame, WM_COMMAND, skin == ESTBlack ? CMainFrame::SettingsCmd::SkinBlack : CMainFrame::SettingsCmd::SkinWhite, 0);
        pt::Pump();
        const std::string suffix = skin == ESTBlack ? "_black.png" : "_white.png";
        SpDialog dlg;
        // Created after the skin change, so it is built in the skin that the picture is named
        // after.
        ASSERT_TRUE(Open(dlg));
        dlg.Add(100, 0, L"10.5");
        dlg.Add(105, 3, L"20000", 1);
        dlg.Add(218, 1, L"1.5", 0);
        dlg.SetRange(L"沪深A股", Shares(250));
        dlg.ClickRow(1);
        pt::Pump();
        EXPECT_TRUE(picture::SavedWithItsTexts(dlg.GetSafeHwnd(), "custom_sockpt_idle" + suffix));
        dlg.Click(CDlgCustomSockPt::IDC_RUN);
        // Fixed figures stand for a run about half done, 120 of 250 or 48 percent, without waiting
        // for the worker.
        dlg.OnSelectProgress(120, 250, 37);
        pt::Pump();
        EXPECT_TRUE(picture::SavedWithItsTexts(dlg.GetSafeHwnd(), "custom_sockpt_running" + suffix));
        boxAnswer = IDOK;
        // The button now stops the run and its question is answered with OK, so that the dialog is
        // not destroyed in the middle of a run.
        dlg.Click(CDlgCustomSockPt::IDC_RUN);
        pt::Pump();
        dlg.DestroyWindow();
    }
    ::SendMessageW(hFrame, WM_COMMAND, CMainFrame::SettingsCmd::SkinBlack, 0);
    pt::Pump();
}

TEST_F(CustomSockPt, TheMenuCommandOpensTheScreenerModally)
{
    bool opened = false;
    // The menu command sent below returns only once the modal dialog has closed, so the hook has
    // to close it. It posts the cancel instead of sending it: the hook returns first, and the
    // dialog's own loop then handles the message. Windows of another type are left alone.
    auto old = platform::ui::SetModalHook([&](HWND h) {
        if (auto* dlg = dynamic_cast<CDlgCustomSockPt*>(CWnd::FromHandlePermanent(h))) {
            opened = true;
            EXPECT_EQ(dlg->GetList().GetItemCount(), 0);
            ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
        }
        return false;
    });
    ::SendMessageW(hFrame, WM_COMMAND, 2309, 0);
    platform::ui::SetModalHook(old);
    EXPECT_TRUE(opened);
}

TEST_F(CustomSockPt, AResultTheBlockCannotTakeIsTold)
{
    SpDialog dlg;
    ASSERT_TRUE(Open(dlg));
    dlg.Add(100, 0, L"0");
    dlg.SetRange(L"沪深A股", Shares(5));
    T_Block gone;
    gone.m_StrName = L"已删除的板块";  // no longer in the store
    dlg.SetTargetBlock(gone);
    toasts.clear();
    dlg.Click(CDlgCustomSockPt::IDC_RUN);
    ASSERT_TRUE(WaitRunEnd(dlg));
    // Without a result there would be nothing to add and no failure to report, so an empty
    // selection stops the test here.
    ASSERT_GT(std::stoi(dlg.Text(CDlgCustomSockPt::IDC_SELECTED)), 0);
    EXPECT_TRUE(Toasted(L"选股结果加入板块失败！"));
    EXPECT_EQ(CUserBlockManager::Instance()->GetBlock(CString(L"已删除的板块")), nullptr);
    dlg.DestroyWindow();
}
