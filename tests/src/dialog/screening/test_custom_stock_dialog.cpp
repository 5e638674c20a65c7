// The simple custom stock pick 定制选股 and its condition editor 定制条件 over the embedded
// market: the editor's comparison and value, the three field groups, the condition and
// merchandise lists, the checks before a run, a run on the screening engine into the target
// block, the stop question, and the pictures of both skins.
#include "afx.h"
#include "app/session_support.h"
#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "centerhub/UserBlockManager.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/screening/DlgCustomCondition.h"
#include "dialog/screening/DlgCustomStock.h"
#include "picture_checks.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace pt = platform::test;

namespace {

// Turns MFC text into UTF-8 so that it compares with the narrow string literals in the
// expectations and prints readably when one fails.
std::string CsU8(const CString& s) { return std::string(CW2A(s.GetString(), CP_UTF8)); }

// The editor run modally with `script` once it is open; what it ends with and the condition.
INT_PTR CsRunEditor(int mode, T_CustomCdtCell& cell, const std::function<void(HWND)>& script)
{
    // SetModalHook hands back the hook that was there before, which is put back after DoModal. The
    // hook returns false on each path, also after it has run the script.
    auto old = platform::ui::SetModalHook([&](HWND h) {
        // FromHandlePermanent finds the C++ object already attached to the window, so the cast
        // tells the editor from other modal windows. Those are left alone and the script does not
        // run for them.
        if (!dynamic_cast<CDlgCustomCondition*>(CWnd::FromHandlePermanent(h)))
            return false;
        script(h);
        // A script that leaves the editor open would keep DoModal from returning, so the editor is
        // cancelled here. The command is posted, not sent, so that the modal loop handles it after
        // the hook has returned.
        if (::IsWindow(h) && ::IsWindowVisible(h))
            ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
        return false;
    });
    CDlgCustomCondition dlg;
    dlg.Setup(mode, cell, L"最新", L"元");
    const INT_PTR result = dlg.DoModal();
    platform::ui::SetModalHook(old);
    // Read back after a cancel too, so a test can check that a refused or abandoned edit leaves
    // the caller's condition as it was.
    dlg.GetCondition(cell);
    return result;
}

std::string CsWindowText(HWND h)
{
    // Zeroed, so a window without text gives an empty string. Text beyond 255 characters is cut
    // off.
    wchar_t buf[256] = {};
    ::GetWindowTextW(h, buf, 256);
    return CsU8(CString(buf));
}

// The real pick dialog with its two modal steps, the condition editor and the merchandise picker,
// replaced by prepared answers. The helpers drive the dialog through its own controls and command
// messages, so the handlers under test run as they do in the program.
class CsDialog : public CDlgCustomStock {
public:
    using CDlgCustomStock::SetTargetBlock;
    // What the editor and the picker answer.
    std::function<INT_PTR(T_CustomCdtCell&)> edit = [](T_CustomCdtCell&) { return INT_PTR(IDOK); };
    // Answer of the picker. While it is empty, ChooseMerchs returns false.
    CArray<CMerch*, CMerch*> picked;
    // One entry for each call of the editor, in call order, cancelled ones included. Their size
    // therefore also tells how often the editor was reached.
    std::vector<std::string> editedNames, editedUnits;

    INT_PTR EditCondition(int, T_CustomCdtCell& cell, const CString& name, const CString& unit) override
    {
        editedNames.push_back(CsU8(name));
        editedUnits.push_back(CsU8(unit));
        return edit(cell);
    }
    bool ChooseMerchs(CArray<CMerch*, CMerch*>& out) override
    {
        // A copy, so `picked` keeps its content and a second click on the button offers the same
        // merchandise again.
        out.Copy(picked);
        return picked.GetSize() > 0;
    }
    // Sent, not posted: the handler has finished when Click returns, and the test can check its
    // effect on the next line without pumping.
    void Click(int id) { ::SendMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(m_hWnd, id))); }
    void Group(int id)
    {
        // Sending WM_COMMAND to the dialog does not touch the button itself, so the check marks
        // are set by hand first, leaving exactly the wanted one on. A handler that reads the radio
        // state would otherwise see the old group.
        for (int r : {IDC_GROUP_BASIC, IDC_GROUP_QUOTE, IDC_GROUP_OTHER})
            CheckDlgButton(r, r == id ? BST_CHECKED : BST_UNCHECKED);
        Click(id);
    }
    // Selects the field row whose text is `name`; false when none.
    bool Field(const char* name)
    {
        for (int i = 0; i < GetFieldList().GetItemCount(); ++i)
            if (CsU8(GetFieldList().GetItemText(i, 0)) == name) {
                // Sets the selection through the list control itself, so the dialog gets the usual
                // item change notification. With equal texts the first row wins.
                GetFieldList().SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
                return true;
            }
        return false;
    }
    std::vector<std::string> Fields()
    {
        std::vector<std::string> v;
        for (int i = 0; i < GetFieldList().GetItemCount(); ++i)
            v.push_back(CsU8(GetFieldList().GetItemText(i, 0)));
        return v;
    }
    std::vector<std::string> Conditions()
    {
        std::vector<std::string> v;
        for (int i = 0; i < GetConditionList().GetCount(); ++i) {
            CString s;
            GetConditionList().GetText(i, s);
            v.push_back(CsU8(s));
        }
        return v;
    }
    std::string Text(int id)
    {
        CString s;
        GetDlgItemText(id, s);
        return CsU8(s);
    }
};

// Opens an offline session with a main frame in a home directory of its own and catches toasts and
// question boxes. No box waits for a user, and tests read what was said from `toasts` and `boxes`.
struct CustomStock : ::testing::Test {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    CMainFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    std::filesystem::path home;
    std::vector<std::wstring> toasts, boxes;
    // Read at the moment a box is raised, so a test may change it between two clicks to answer No
    // first and Yes later.
    int boxAnswer = IDYES;
    app_services::ToastSink oldToast;
    app_services::TipsBoxSink oldBox;

    void SetUp() override
    {
        home = apptest::MakeTestHome("custom-stock");
        // Redirects the home before the session opens, while the resource path stays the current
        // one. Whatever the tests write below `home` goes away with it in TearDown.
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"customstock", center, frame, hFrame, page, host));
        oldToast = app_services::SetToastSink([this](HWND, HWND, std::vector<std::wstring> texts, int, bool, int, bool) {
            for (auto& t : texts)
                toasts.push_back(t);
        });
        // Answers at once in place of the box. The last entry of `boxes` is the latest question
        // asked.
        oldBox = app_services::SetTipsBoxSink([this](HWND, std::wstring text, std::wstring, int, bool, std::wstring) {
            boxes.push_back(text);
            return boxAnswer;
        });
    }
    void TearDown() override
    {
        // Both sinks capture `this`, so they have to be replaced before the fixture is destroyed.
        app_services::SetToastSink(oldToast);
        app_services::SetTipsBoxSink(oldBox);
        // GoogleTest calls TearDown even when SetUp failed, so the frame may be null or its window
        // already gone. The window goes first, then the session, and the directory last.
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
    }
    bool Open(CsDialog& dlg)
    {
        // Created modeless, so the test body keeps control and decides itself when messages are
        // pumped. The caller destroys the window.
        if (!dlg.Create(CDlgCustomStock::IDD, frame))
            return false;
        dlg.ShowWindow(SW_SHOW);
        pt::Pump();
        return true;
    }
    CArray<CMerch*, CMerch*> Shanghai(int count)
    {
        // The first `count` entries of market 1 in the market's own order. The result is shorter
        // when the market has fewer, and empty when it is not found, so tests that index into it
        // check the size first.
        CArray<CMerch*, CMerch*> a;
        if (CMarket* m = center->GetMerchManager()->FindMarket(1))
            for (INT_PTR i = 0; i < m->m_MerchsPtr.GetSize() && a.GetSize() < count; ++i)
                a.Add(m->m_MerchsPtr[i]);
        return a;
    }
    bool Toasted(const wchar_t* text) const
    {
        // Looks for the exact text among all toasts since the list was last cleared, not just the
        // latest one.
        return std::find(toasts.begin(), toasts.end(), std::wstring(text)) != toasts.end();
    }
};

}  // namespace

TEST_F(CustomStock, TheEditorShowsAndReturnsTheComparisonAndValue)
{
    // The comparison is -1 for less, 0 for equal and 1 for greater, and sits in the combo box at
    // that value plus one. In the first case 1 shows at position 2, and choosing position 0 gives
    // back -1.
    const struct {
        const char* what;
        int cmp;
        float value;
        int choose;           // the position chosen, -1 leaves it
        const wchar_t* typed; // the value typed, null leaves it
        INT_PTR result;
        int wantCmp;
        float wantValue;
    } cases[] = {
        {"greater 12.5, then less", 1, 12.5f, 0, nullptr, IDOK, -1, 12.5f},
        {"equal, a new value", 0, 3.0f, -1, L"-7.25", IDOK, 0, -7.25f},
        {"no number keeps it open", 1, 12.5f, -1, L"abc", IDCANCEL, 1, 12.5f},
    };
    int numberBoxes = 0;
    // The message about a bad number is itself a box, so it is answered here to keep the test from
    // blocking. The count shows whether it appeared.
    auto oldBoxHook = platform::ui::SetMessageBoxHook([&](HWND, LPCWSTR, LPCWSTR, UINT) {
        ++numberBoxes;
        return IDOK;
    });
    for (const auto& c : cases) {
        T_CustomCdtCell cell;
        cell.m_iFieldId = 6;
        cell.m_iCmp = c.cmp;
        cell.m_fValue = c.value;
        numberBoxes = 0;
        bool stayedOpen = false;
        const INT_PTR result = CsRunEditor(CDlgCustomCondition::EMAdd, cell, [&](HWND h) {
            EXPECT_EQ(CsWindowText(h), "增加定制条件") << c.what;
            EXPECT_EQ(CsWindowText(::GetDlgItem(h, CDlgCustomCondition::IDC_NAME)), "最新");
            EXPECT_EQ(CsWindowText(::GetDlgItem(h, CDlgCustomCondition::IDC_UNIT)), "元");
            HWND box = ::GetDlgItem(h, CDlgCustomCondition::IDC_COMPARE);
            EXPECT_EQ(int(::SendMessageW(box, CB_GETCOUNT, 0, 0)), 3);
            EXPECT_EQ(int(::SendMessageW(box, CB_GETCURSEL, 0, 0)), c.cmp + 1) << c.what;
            // Compared as a number, so the way the editor formats its decimals does not matter.
            EXPECT_FLOAT_EQ(std::stof(CsWindowText(::GetDlgItem(h, CDlgCustomCondition::IDC_VALUE))), c.value);
            if (c.choose >= 0)
                ::SendMessageW(box, CB_SETCURSEL, WPARAM(c.choose), 0);
            if (c.typed)
                ::SetWindowTextW(::GetDlgItem(h, CDlgCustomCondition::IDC_VALUE), c.typed);
            ::SendMessageW(h, WM_COMMAND, IDOK, 0);
            // IDOK was sent, so the editor has already accepted or refused. With "abc" it is still
            // open here, and the cancel in CsRunEditor is what ends it, which is why that case
            // expects IDCANCEL.
            stayedOpen = ::IsWindow(h) && ::IsWindowVisible(h);
        });
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(cell.m_iCmp, c.wantCmp) << c.what;
        // In the refused case this is still 12.5 although the box held "abc".
        EXPECT_FLOAT_EQ(cell.m_fValue, c.wantValue) << c.what;
        EXPECT_EQ(stayedOpen, c.result != IDOK) << c.what;
        EXPECT_EQ(numberBoxes, c.result == IDOK ? 0 : 1) << c.what << ": the framework's number message";
    }
    platform::ui::SetMessageBoxHook(oldBoxHook);
    // The caption of the modify mode.
    T_CustomCdtCell cell;
    // The script checks the caption and presses nothing, so CsRunEditor closes the editor.
    CsRunEditor(CDlgCustomCondition::EMModify, cell, [&](HWND h) { EXPECT_EQ(CsWindowText(h), "修改定制条件"); });
}

TEST_F(CustomStock, FieldGroupsConditionsAndMerchandise)
{
    CsDialog dlg;
    ASSERT_TRUE(Open(dlg));
    // Opens on the quote fields; the other conditions are the three indicator values.
    EXPECT_EQ(dlg.GetFieldList().GetItemCount(), kCdtQuoteFieldCount);
    dlg.Group(CDlgCustomStock::IDC_GROUP_OTHER);
    EXPECT_EQ(dlg.Fields(), (std::vector<std::string>{"KDJ中的J值", "RSI指标值", "DMI中的ADX值"}));
    dlg.Group(CDlgCustomStock::IDC_GROUP_BASIC);
    EXPECT_EQ(dlg.GetFieldList().GetItemCount(), kCdtBasicDataFieldCount);

    // Nothing chosen: told. "KDJ中的J值" comes with no unit and id 1000.
    dlg.Click(CDlgCustomStock::IDC_ADD);
    EXPECT_TRUE(Toasted(L"请选择条件"));
    dlg.Group(CDlgCustomStock::IDC_GROUP_OTHER);
    ASSERT_TRUE(dlg.Field("KDJ中的J值"));
    // A new condition arrives with comparison -1. The answer sets the value alone, so the list
    // shows "<" with 20 written to two decimals.
    dlg.edit = [](T_CustomCdtCell& c) {
        EXPECT_EQ(c.m_iFieldId, 1000);
        EXPECT_EQ(c.m_iCmp, -1);
        c.m_fValue = 20;
        return INT_PTR(IDOK);
    };
    dlg.Click(CDlgCustomStock::IDC_ADD);
    // One entry in total also proves that the earlier click with no field chosen never got as far
    // as the editor.
    ASSERT_EQ(dlg.editedUnits.size(), 1u);
    EXPECT_EQ(dlg.editedUnits[0], "");
    EXPECT_EQ(dlg.Conditions(), (std::vector<std::string>{"KDJ中的J值< 20.00 "}));
    // A cancelled editor adds nothing.
    dlg.edit = [](T_CustomCdtCell&) { return INT_PTR(IDCANCEL); };
    dlg.Click(CDlgCustomStock::IDC_ADD);
    EXPECT_EQ(dlg.GetConditions().GetSize(), 1);

    // Modify takes the editor's answer; delete asks first.
    dlg.GetConditionList().SetCurSel(0);
    // Changes the comparison and nothing else. The 20.00 still shown afterwards proves that the
    // editor was given the existing condition, not a fresh one.
    dlg.edit = [](T_CustomCdtCell& c) {
        c.m_iCmp = 1;
        return INT_PTR(IDOK);
    };
    dlg.Click(CDlgCustomStock::IDC_MODIFY);
    EXPECT_EQ(dlg.Conditions(), (std::vector<std::string>{"KDJ中的J值> 20.00 "}));
    boxAnswer = IDNO;
    dlg.Click(CDlgCustomStock::IDC_DELETE);
    EXPECT_EQ(boxes.back(), L"确认删除?");
    EXPECT_EQ(dlg.GetConditions().GetSize(), 1);

    // The same merchandise twice is kept once.
    dlg.picked = Shanghai(3);
    dlg.Click(CDlgCustomStock::IDC_CHOOSE_MERCHS);
    dlg.Click(CDlgCustomStock::IDC_CHOOSE_MERCHS);
    // The stored merchandise, the list box and the count label are checked separately, since each
    // could fall out of step when a duplicate is dropped.
    EXPECT_EQ(dlg.GetMerchs().size(), 3u);
    EXPECT_EQ(dlg.GetMerchList().GetCount(), 3);
    EXPECT_EQ(dlg.Text(CDlgCustomStock::IDC_MERCH_COUNT), "3");
    boxAnswer = IDYES;
    dlg.Click(CDlgCustomStock::IDC_CLEAR_MERCHS);
    EXPECT_EQ(boxes.back(), L"确认清空所有商品?");
    EXPECT_TRUE(dlg.GetMerchs().empty());
    EXPECT_EQ(dlg.Text(CDlgCustomStock::IDC_MERCH_COUNT), "0");
    dlg.DestroyWindow();
}

TEST_F(CustomStock, ARunIsCheckedFirstThenFillsTheTargetBlock)
{
    CsDialog dlg;
    ASSERT_TRUE(Open(dlg));
    // Each row leaves out exactly one of the three requirements, so the toast can be traced to
    // that one.
    const struct {
        bool conditions, merchs, block;
        const wchar_t* told;
    } checks[] = {
        {false, true, true, L"请设置选股条件."},
        {true, false, true, L"请设置选股商品."},
        {true, true, false, L"请设置选股入板块!"},
    };
    T_Block target;
    target.m_StrName = L"定制结果";
    for (const auto& c : checks) {
        // A new dialog for each row, so conditions and merchandise from the row before cannot fill
        // the gap being tested.
        CsDialog d;
        ASSERT_TRUE(Open(d));
        if (c.conditions) {
            ASSERT_TRUE(d.Field(CsU8(GetCdtFieldCaption(6)).c_str()));
            d.Click(CDlgCustomStock::IDC_ADD);
        }
        if (c.merchs) {
            d.picked = Shanghai(2);
            d.Click(CDlgCustomStock::IDC_CHOOSE_MERCHS);
        }
        if (c.block) {
            CUserBlockManager::Instance()->AddUserBlock(target);
            d.SetTargetBlock(target);
        } else {
            // The block added for the earlier rows is still in the manager, so this row names one
            // that was never added.
            T_Block gone;
            gone.m_StrName = L"没有这个板块";
            d.SetTargetBlock(gone);
        }
        // Without this, a toast from an earlier row could satisfy the check below.
        toasts.clear();
        d.Click(CDlgCustomStock::IDC_RUN);
        EXPECT_TRUE(Toasted(c.told));
        EXPECT_FALSE(d.IsRunning());
        d.DestroyWindow();
    }

    // 最新 > 10 over five shares, of which the offline download kept the quotes of two: the
    // one at 10.5 is selected, the one at 0 and those without a kept quote are not.
    const CArray<CMerch*, CMerch*> five = Shanghai(5);
    // Rows 1 and 3 are indexed below, so a shorter market has to end the test here.
    ASSERT_EQ(five.GetSize(), 5);
    const std::filesystem::path quotes = home / "users" / "customstock" / "kline" / "quote";
    std::filesystem::create_directories(quotes);
    // The older line closes at 9.5 for both shares and the newer one at 10.5 or 0. A run reading
    // the older line would select nothing, and one reading the high of 11 would select both, so
    // one hit means the newest last price was used.
    const struct {
        int row;
        const char* last;
    } kept[] = {{1, "10.5"}, {3, "0"}};
    // Each stream is a temporary destroyed at the end of its statement, so the file is written and
    // closed before the run starts.
    for (const auto& k : kept)
        std::ofstream(quotes / ("1_" + CsU8(five[k.row]->GetCode()) + ".csv"))
            << "date,time,open,high,low,last,prevclose,volume,amount,volrate,traderate,perate\n"
            << "20261216,150000,9,11,9,9.5,9,1000,10000,1,1,10\n"
            << "20261217,144000,10,11,9," << k.last << ",9.5,1000,10000,1,1,10\n";
    ASSERT_TRUE(dlg.Field(CsU8(GetCdtFieldCaption(6)).c_str()));
    dlg.edit = [](T_CustomCdtCell& c) {
        c.m_iCmp = 1;
        c.m_fValue = 10;
        return INT_PTR(IDOK);
    };
    dlg.Click(CDlgCustomStock::IDC_ADD);
    dlg.picked = five;
    dlg.Click(CDlgCustomStock::IDC_CHOOSE_MERCHS);
    dlg.SetTargetBlock(target);
    dlg.Click(CDlgCustomStock::IDC_RUN);
    // The click returns with the run still going, and the same button now stops it.
    EXPECT_TRUE(dlg.IsRunning());
    EXPECT_EQ(dlg.Text(CDlgCustomStock::IDC_RUN), "停止选股");
    // The run advances while messages are pumped, so the loop pumps until it ends. The deadline
    // turns a run that never finishes into a failed check instead of a hanging test.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (dlg.IsRunning() && std::chrono::steady_clock::now() < end) {
        pt::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(dlg.IsRunning());
    EXPECT_EQ(dlg.Text(CDlgCustomStock::IDC_RUN), "执行选股");
    EXPECT_EQ(CsU8(dlg.GetProgress().GetText()), "选股完成");
    EXPECT_EQ(dlg.Text(CDlgCustomStock::IDC_SELECTED_COUNT), "1");
    // Looked up by name in the manager, because the local `target` is not where the result is read
    // from.
    const T_Block* block = CUserBlockManager::Instance()->GetBlock(CString(L"定制结果"));
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->m_aMerchs.GetSize(), 1);
    // Compares pointers: the block has to hold the very same merchandise object that was picked.
    EXPECT_EQ(block->m_aMerchs[0], five[1]);
    dlg.DestroyWindow();
}

TEST_F(CustomStock, StoppingAsksAndNoKeepsTheRunGoing)
{
    CsDialog dlg;
    ASSERT_TRUE(Open(dlg));
    ASSERT_TRUE(dlg.Field(CsU8(GetCdtFieldCaption(6)).c_str()));
    dlg.Click(CDlgCustomStock::IDC_ADD);
    dlg.picked = Shanghai(60);
    dlg.Click(CDlgCustomStock::IDC_CHOOSE_MERCHS);
    T_Block target;
    target.m_StrName = L"定制结果";
    CUserBlockManager::Instance()->AddUserBlock(target);
    dlg.SetTargetBlock(target);
    dlg.Click(CDlgCustomStock::IDC_RUN);
    ASSERT_TRUE(dlg.IsRunning());
    // "No" on the close box: the dialog stays and the run goes on.
    boxAnswer = IDNO;
    ::SendMessageW(dlg.GetSafeHwnd(), WM_CLOSE, 0, 0);
    // WM_CLOSE was sent, so the question has already been asked and answered No by the time this
    // line runs.
    EXPECT_EQ(boxes.back(), L"是否停止选股?");
    EXPECT_TRUE(::IsWindowVisible(dlg.GetSafeHwnd()));
    EXPECT_TRUE(dlg.IsRunning());
    // "Yes" on the run button: the engine stops and its end message ends the run.
    boxAnswer = IDYES;
    dlg.Click(CDlgCustomStock::IDC_RUN);
    // Lets the end message through. Checking straight after the click could still find the run
    // marked as going.
    pt::Pump();
    EXPECT_FALSE(dlg.IsRunning());
    EXPECT_EQ(dlg.Text(CDlgCustomStock::IDC_RUN), "执行选股");
    dlg.DestroyWindow();
}

// Pictures of the pick idle and running and of the editor in both skins (test output:
// custom_stock_idle_*.png, custom_stock_running_*.png, custom_condition_*.png).
TEST_F(CustomStock, PicturesInBothSkins)
{
    for (int skin : {ESTBlack, ESTWhite}) {
        ::SendMessageW(hFrame, WM_COMMAND, skin == ESTBlack ? CMainFrame::SettingsCmd::SkinBlack : CMainFrame::SettingsCmd::SkinWhite, 0);
        pt::Pump();
        const std::string suffix = skin == ESTBlack ? "_black.png" : "_white.png";
        CsDialog dlg;
        ASSERT_TRUE(Open(dlg));
        for (const char* f : {"KDJ中的J值", "RSI指标值"}) {
            dlg.Group(CDlgCustomStock::IDC_GROUP_OTHER);
            ASSERT_TRUE(dlg.Field(f));
            dlg.edit = [](T_CustomCdtCell& c) {
                c.m_fValue = 30;
                return INT_PTR(IDOK);
            };
            dlg.Click(CDlgCustomStock::IDC_ADD);
        }
        // Returns to the quote fields so that both pictures show that group, with the two
        // indicator conditions already in the list.
        dlg.Group(CDlgCustomStock::IDC_GROUP_QUOTE);
        dlg.picked = Shanghai(12);
        dlg.Click(CDlgCustomStock::IDC_CHOOSE_MERCHS);
        pt::Pump();
        EXPECT_TRUE(pt::RenderToPng(dlg.GetSafeHwnd(), pt::OutputPath("custom_stock_idle" + suffix)));
        // A run half way, as its progress messages show it.
        dlg.GetProgress().SetRange32(0, 12);
        // No run is started. The progress messages are sent by hand, each with a heap string of
        // its own handed over with it, so the picture does not depend on the engine's timing.
        for (int i = 0; i < 5; ++i)
            ::SendMessageW(dlg.GetSafeHwnd(), UM_SELECT_STOCK, WPARAM(new CString(L"浦发银行")), ESSNProgress);
        // The label is set by hand as well, since no run is there to change it.
        dlg.SetDlgItemText(CDlgCustomStock::IDC_RUN, L"停止选股");
        pt::Pump();
        EXPECT_TRUE(pt::RenderToPng(dlg.GetSafeHwnd(), pt::OutputPath("custom_stock_running" + suffix)));
        {
            // Five of twelve: the bar filled over 5/12 of its width.
            CRect rcBar;
            dlg.GetProgress().GetClientRect(&rcBar);
            const HWND hBar = dlg.GetProgress().m_hWnd;
            // 5/12 is about 0.417, so 0.397 to 0.437 passes. Four steps (0.333) or six (0.5) would
            // fail, which catches a lost or doubled progress message.
            EXPECT_NEAR(picture::FilledPart(pt::CaptureWindow(hBar), picture::ClientToCapture(hBar, rcBar)), 5.0 / 12, 0.02)
                << suffix;
        }
        dlg.DestroyWindow();

        T_CustomCdtCell cell;
        cell.m_iCmp = 1;
        cell.m_fValue = 12.5f;
        // The hook runs while the editor is open, so this is the place to draw it. The posted
        // cancel then lets DoModal return. No check of the window type is made, as the editor is
        // the one dialog opened while the hook is set.
        auto old = platform::ui::SetModalHook([&](HWND h) {
            pt::Pump();
            EXPECT_TRUE(pt::RenderToPng(h, pt::OutputPath("custom_condition" + suffix)));
            ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
            return false;
        });
        CDlgCustomCondition editor;
        editor.Setup(CDlgCustomCondition::EMAdd, cell, L"最新价", L"元");
        editor.DoModal();
        platform::ui::SetModalHook(old);
    }
    ::SendMessageW(hFrame, WM_COMMAND, CMainFrame::SettingsCmd::SkinBlack, 0);
    pt::Pump();
}

TEST_F(CustomStock, TheMenuCommandOpensThePickModally)
{
    // The command is sent, so it returns after the modal dialog has closed and the flag is final
    // by then. If the command opened no pick, the flag stays false and the test fails.
    bool opened = false;
    auto old = platform::ui::SetModalHook([&](HWND h) {
        // Here the program creates the dialog itself, so it is the plain class and not CsDialog.
        if (auto* dlg = dynamic_cast<CDlgCustomStock*>(CWnd::FromHandlePermanent(h))) {
            opened = true;
            EXPECT_EQ(dlg->GetFieldList().GetItemCount(), kCdtQuoteFieldCount);
            ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
        }
        return false;
    });
    ::SendMessageW(hFrame, WM_COMMAND, 46010, 0);
    platform::ui::SetModalHook(old);
    EXPECT_TRUE(opened);
}

// Closing the pick while the program quits leaves the quit for the main loop.
TEST_F(CustomStock, ClosingKeepsThePendingQuitForTheMainLoop)
{
    CsDialog dlg;
    ASSERT_TRUE(Open(dlg));
    ::PostQuitMessage(7);
    // Closing a window must not swallow WM_QUIT. If it were taken from the queue during the close,
    // the main loop would wait for a quit that never comes.
    dlg.DestroyWindow();
    MSG msg{};
    // Asks for WM_QUIT alone and removes it, so that the pending quit does not reach the message
    // handling of TearDown.
    ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    // The exit code must survive too: a quit posted again with another code would pass the check
    // above but fail here.
    EXPECT_EQ(int(msg.wParam), 7);
}
