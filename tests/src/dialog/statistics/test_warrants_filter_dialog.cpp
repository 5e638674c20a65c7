// The advanced screening dialog of the warrants report: gearing choice, the fourteen fields,
// 完成 / 重置 / ×, and its fixed layout.
#include "dialog/statistics/DlgWarrantsFilter.h"

#include "app/AppServices.h"
#include "ctrlpack/SkinManager.h"
#include "platform_test.h"
#include "picture_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

class WarrantsFilterDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 800, 700, nullptr, nullptr));
        ASSERT_TRUE(dlg.Create(CDlgWarrantsFilter::IDD, &parent));
        dlg.ShowWindow(SW_SHOW);
        pt::Pump();
    }
    void TearDown() override
    {
        dlg.DestroyWindow();
        parent.DestroyWindow();
        pt::Pump();
    }
    void SetField(int key, const wchar_t* text) { dlg.GetDlgItem(CDlgWarrantsFilter::FieldId(key))->SetWindowText(text); }
    CString Field(int key)
    {
        CString s;
        dlg.GetDlgItem(CDlgWarrantsFilter::FieldId(key))->GetWindowText(s);
        return s;
    }

    CWnd parent;
    CDlgWarrantsFilter dlg;
};

}  // namespace

TEST(WarrantsFilterText, TextToFloatTakesTheNumericStart)
{
    const std::pair<const wchar_t*, float> cases[] = {{L"", 0.f}, {L"1.5x", 1.5f}, {L"abc", 0.f}, {L"12abc", 12.f}, {L"-0.5", -0.5f}};
    for (auto [text, value] : cases)
        EXPECT_FLOAT_EQ(CDlgWarrantsFilter::TextToFloat(text), value);
}

TEST_F(WarrantsFilterDialog, GearingButtonsExcludeEachOther)
{
    EXPECT_EQ(dlg.GetLeverageRange(), 0);
    EXPECT_TRUE(dlg.GetFilterValues().empty());
    dlg.CheckGearing(CDlgWarrantsFilter::IDC_GEARING2);
    EXPECT_EQ(dlg.GetLeverageRange(), 2);
    dlg.CheckGearing(CDlgWarrantsFilter::IDC_GEARING3);
    EXPECT_EQ(dlg.GetLeverageRange(), 3);
    EXPECT_FALSE(dlg.GetButton(CDlgWarrantsFilter::IDC_GEARING2)->GetCheck());
    dlg.CheckGearing(CDlgWarrantsFilter::IDC_GEARING3);  // again: stays checked
    EXPECT_EQ(dlg.GetLeverageRange(), 3);
    // A click does the same.
    const CRect rc = CDlgWarrantsFilter::ControlRect(CDlgWarrantsFilter::IDC_GEARING4);
    pt::Click(dlg.m_hWnd, rc.CenterPoint().x, rc.CenterPoint().y);
    pt::Pump();
    EXPECT_EQ(dlg.GetLeverageRange(), 4);
}

TEST_F(WarrantsFilterDialog, DoneStoresTheFieldsAndHides)
{
    SetField(0, L"1.5");
    SetField(1, L"");
    SetField(9, L" 12 ");
    dlg.SendMessage(WM_COMMAND, CDlgWarrantsFilter::IDC_DONE);
    pt::Pump();
    const std::map<int, float> values = dlg.GetFilterValues();
    ASSERT_EQ(values.size(), 14u);
    EXPECT_FLOAT_EQ(values.at(0), 1.5f);
    EXPECT_FLOAT_EQ(values.at(1), 0.f);  // empty: an open bound
    EXPECT_FLOAT_EQ(values.at(9), 12.f);
    EXPECT_FLOAT_EQ(values.at(13), 0.f);
    EXPECT_FALSE(dlg.IsWindowVisible());
    // Edited and closed with ×: the stored values stay, the field keeps its text.
    dlg.ShowWindow(SW_SHOW);
    SetField(0, L"7");
    dlg.SendMessage(WM_COMMAND, CDlgWarrantsFilter::IDC_CLOSE);
    pt::Pump();
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_FLOAT_EQ(dlg.GetFilterValues().at(0), 1.5f);
    EXPECT_EQ(Field(0), CString(L"7"));
    // 重置 clears fields, checks and values at once.
    dlg.CheckGearing(CDlgWarrantsFilter::IDC_GEARING1);
    dlg.SendMessage(WM_COMMAND, CDlgWarrantsFilter::IDC_RESET);
    EXPECT_TRUE(dlg.GetFilterValues().empty());
    EXPECT_EQ(dlg.GetLeverageRange(), 0);
    EXPECT_TRUE(Field(0).IsEmpty());
}

// Text that is not a number is refused: the dialog stays open with a note, and what "完成"
// stored before is kept.
TEST_F(WarrantsFilterDialog, TextThatIsNoNumberIsRefused)
{
    std::vector<std::wstring> toasts;
    auto old = app_services::SetToastSink([&](HWND, HWND, std::vector<std::wstring> texts, int, bool, int, bool) {
        toasts.insert(toasts.end(), texts.begin(), texts.end());
    });
    SetField(2, L"3");
    dlg.SendMessage(WM_COMMAND, CDlgWarrantsFilter::IDC_DONE);
    pt::Pump();
    ASSERT_FLOAT_EQ(dlg.GetFilterValues().at(2), 3.f);
    const struct {
        const wchar_t* text;
        bool refused;
    } cases[] = {{L"abc", true},  {L"12abc", true}, {L"1.5x", true}, {L"0x10", true}, {L"inf", true},
                 {L"1..2", true}, {L"-0.5", false}, {L"  7 ", false}, {L"", false},   {L"1e2", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(CW2A(c.text, CP_UTF8)));
        EXPECT_EQ(CDlgWarrantsFilter::IsFilterNumber(c.text), !c.refused);
        dlg.ShowWindow(SW_SHOW);
        toasts.clear();
        SetField(5, c.text);
        dlg.SendMessage(WM_COMMAND, CDlgWarrantsFilter::IDC_DONE);
        pt::Pump();
        EXPECT_EQ(dlg.IsWindowVisible() != FALSE, c.refused);
        EXPECT_EQ(toasts, c.refused ? std::vector<std::wstring>{L"请输入正确的数字"} : std::vector<std::wstring>{});
        if (c.refused) {
            EXPECT_FLOAT_EQ(dlg.GetFilterValues().at(2), 3.f);
        }
    }
    app_services::SetToastSink(old);
}

TEST_F(WarrantsFilterDialog, ControlsSitAtTheirFixedPlaces)
{
    struct Case {
        int id;
        CRect rc;
    } const cases[] = {
        {2021, CRect(50, 50, 120, 80)},    {3000, CRect(130, 50, 175, 80)},  {3001, CRect(195, 50, 240, 80)},
        {3003, CRect(325, 50, 370, 80)},   {2022, CRect(50, 90, 120, 120)},  {2008, CRect(130, 90, 240, 120)},
        {2029, CRect(241, 90, 258, 120)},  {2009, CRect(260, 90, 370, 120)}, {1440, CRect(130, 250, 240, 280)},
        {2020, CRect(260, 330, 370, 360)}, {3005, CRect(325, 370, 370, 400)}, {3004, CRect(260, 370, 305, 400)},
        {3006, CRect(390, 5, 410, 25)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CDlgWarrantsFilter::ControlRect(c.id), c.rc) << c.id;
        if (CWnd* p = dlg.GetDlgItem(c.id)) {
            CRect rc;
            p->GetWindowRect(&rc);
            dlg.ScreenToClient(&rc);
            EXPECT_EQ(rc, c.rc) << c.id;
        } else if (c.id >= 3000) {
            ASSERT_TRUE(dlg.GetButton(c.id));
            EXPECT_EQ(dlg.GetButton(c.id)->GetRect(), c.rc) << c.id;
        }
    }
    CRect rcWnd;
    dlg.GetWindowRect(&rcWnd);
    EXPECT_EQ(rcWnd.Width(), 420);
    EXPECT_EQ(rcWnd.Height(), 420);
    // A resize leaves the controls where they are.
    dlg.SetWindowPos(nullptr, 0, 0, 500, 500, SWP_NOMOVE | SWP_NOZORDER);
    pt::Pump();
    CRect rc;
    dlg.GetDlgItem(2009)->GetWindowRect(&rc);
    dlg.ScreenToClient(&rc);
    EXPECT_EQ(rc, CRect(260, 90, 370, 120));
}

TEST(WarrantsFilterDialogPicture, BothSkins)
{
    for (int skin : {ESTBlack, ESTWhite}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        CWnd parent;
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 800, 700, nullptr, nullptr));
        CDlgWarrantsFilter dlg;
        ASSERT_TRUE(dlg.Create(CDlgWarrantsFilter::IDD, &parent));
        dlg.ShowWindow(SW_SHOW);
        dlg.CheckGearing(CDlgWarrantsFilter::IDC_GEARING2);
        dlg.GetDlgItem(CDlgWarrantsFilter::FieldId(0))->SetWindowText(L"300");
        dlg.GetDlgItem(CDlgWarrantsFilter::FieldId(1))->SetWindowText(L"500");
        pt::Pump();
        ASSERT_TRUE(picture::SavedWithItsTexts(dlg.m_hWnd, skin == ESTWhite ? "warrants_filter_dialog_white.png"
                                                                                 : "warrants_filter_dialog_black.png"));
        dlg.DestroyWindow();
        parent.DestroyWindow();
        pt::Pump();
    }
    CSkinManager::Ins()->ChangeSkinType(ESTBlack, CString(), false);
}
