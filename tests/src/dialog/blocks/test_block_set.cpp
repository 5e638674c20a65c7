// The block definition dialog: what OK refuses (empty, no initials, over 20 characters, a
// market's name in any letter case, another block's exact name) and what it returns (head
// type, colour).
#include "app/session_support.h"
#include "centerhub/UserBlockManager.h"
#include "dialog/blocks/DlgBlockSet.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class CRecordingBlockSet : public CDlgBlockSet {
public:
    using CDlgBlockSet::CDlgBlockSet;
    void ShowRefusal(const CString& StrText) override { aRefusals.push_back(StrText.GetString()); }
    std::vector<std::wstring> aRefusals;
};

// Runs the dialog, types the name and presses OK once; the dialog's result.
int RunWithName(CDlgBlockSet& Dlg, const std::wstring& name, const std::function<void(HWND)>& more = {})
{
    auto old = platform::ui::SetModalHook([&](HWND h) {
        ::SetDlgItemTextW(h, CDlgBlockSet::IDC_NAME, name.c_str());
        if (more)
            more(h);
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(::GetDlgItem(h, IDOK)));
        if (::IsWindow(h) && ::IsWindowVisible(h))
            ::EndDialog(h, IDCANCEL);
        return false;
    });
    const int r = int(Dlg.DoModal());
    platform::ui::SetModalHook(std::move(old));
    return r;
}

struct BlockSetFixture : ::testing::Test {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    std::filesystem::path home;

    void SetUp() override
    {
        ASSERT_TRUE(apptest::OpenHomeSession(app, "blockset", L"bsuser", home, center));
        for (const wchar_t* name : {L"观察", L"AB"}) {
            T_Block b;
            b.m_StrName = name;
            ASSERT_TRUE(CUserBlockManager::Instance()->ResetUserBolckHeader(b));
        }
    }
    void TearDown() override { apptest::EndHomeSession(center, home); }
};

TEST_F(BlockSetFixture, OkRefusesOrAcceptsTheName)
{
    struct Row {
        const wchar_t* name;
        int editMode;
        const wchar_t* formerName;  // the name the dialog opens with
        const wchar_t* refusal;     // null: accepted
    };
    const Row rows[] = {
        {L"", 0, L"", L"名称或快捷键不能为空."},
        {L"※※", 0, L"", L"名称或快捷键不能为空."},  // a name whose initials come out empty
        {L"ABCDEFGHIJKLMNOPQRST", 0, L"", nullptr},  // 20 characters
        {L"ABCDEFGHIJKLMNOPQRSTU", 0, L"", L"名称过长"},
        {L"上海a股", 0, L"", L"与 [上海证券交易所] [上海a股] 重复,不能添加."},  // a market's name, other case
        {L"观察", 0, L"", L"与已有板块名称重复."},
        {L"观察", 1, L"观察", nullptr},  // edited without a rename
        {L"观察", 1, L"其他", L"与已有板块名称重复."},
        {L"ab", 1, L"AB", nullptr},  // another case of another block is another name
        {L"ab", 0, L"", nullptr},
    };
    for (const Row& r : rows) {
        CRecordingBlockSet Dlg;
        Dlg.SetEditMode(r.editMode);
        Dlg.m_StrName = r.formerName;
        const int result = RunWithName(Dlg, r.name);
        if (r.refusal) {
            EXPECT_EQ(result, IDCANCEL) << r.name;
            EXPECT_EQ(Dlg.aRefusals, std::vector<std::wstring>{r.refusal}) << r.name;
        } else {
            EXPECT_EQ(result, IDOK) << r.name;
            EXPECT_TRUE(Dlg.aRefusals.empty()) << r.name;
            EXPECT_EQ(std::wstring(Dlg.m_StrName.GetString()), r.name);
            EXPECT_FALSE(Dlg.m_StrShortName.IsEmpty()) << r.name;
        }
    }
}

TEST_F(BlockSetFixture, ShortNameHeadTypeAndColourComeBack)
{
    struct Row {
        int presetHead;
        COLORREF presetColor;
        bool untick;  // the user clears "显示颜色"
        int head;
        COLORREF color;
    };
    const Row rows[] = {
        {3, 0xFF000000, false, 3, 0xFF000000},
        {99, 0xFF000000, false, 0, 0xFF000000},  // out of range: the first entry
        {-1, RGB(255, 0, 0), false, 0, RGB(255, 0, 0)},
        {14, RGB(255, 0, 0), true, 14, 0xFF000000},
    };
    for (const Row& r : rows) {
        CRecordingBlockSet Dlg;
        Dlg.SetEditMode(0);
        Dlg.SetHeadType(r.presetHead);
        Dlg.SetColor(r.presetColor);
        const int result = RunWithName(Dlg, L"短线精选", [&](HWND h) {
            if (r.untick) {
                ::CheckDlgButton(h, CDlgBlockSet::IDC_SHOW_COLOR, BST_UNCHECKED);
                ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(CDlgBlockSet::IDC_SHOW_COLOR, BN_CLICKED), 0);
            }
        });
        ASSERT_EQ(result, IDOK) << r.presetHead;
        EXPECT_EQ(Dlg.GetHeadType(), r.head) << r.presetHead;
        EXPECT_EQ(Dlg.GetColor(), r.color) << r.presetHead;
        EXPECT_EQ(Dlg.m_StrShortName, L"DXJX");
    }
}

}  // namespace
