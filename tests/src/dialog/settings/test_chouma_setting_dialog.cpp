// The chip settings dialog: the record shown (the turnover rate in per cent, the lists without
// their leading 0), the entries it refuses, the record OK gives back, and its picture in both
// skins.
#include "dialog/settings/DlgChouMaSetting.h"

#include "ctrlpack/SkinManager.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::wstring TextOf(HWND h, int id)
{
    wchar_t buf[256] = {};
    ::GetDlgItemTextW(h, id, buf, 256);
    return buf;
}

class CTestDlg : public CDlgChouMaSetting {
public:
    void ShowRefusal(const CString& StrText) override { aRefusals.push_back(std::wstring(StrText.GetString())); }
    std::vector<std::wstring> aRefusals;
};

int RunDialog(CTestDlg& Dlg, const std::function<void(HWND)>& drive)
{
    auto old = platform::ui::SetModalHook([&](HWND h) {
        if (h != Dlg.GetSafeHwnd())
            return false;
        drive(h);
        if (::IsWindow(h) && ::IsWindowVisible(h))
            ::EndDialog(h, IDCANCEL);
        return false;
    });
    const int r = int(Dlg.DoModal());
    platform::ui::SetModalHook(std::move(old));
    return r;
}

void Press(HWND h, int id)
{
    ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(h, id)));
}

class ChouMaSettingDialog : public ::testing::Test {
protected:
    CWinApp app{L"vexatest"};
};

TEST_F(ChouMaSettingDialog, ShowsTheRecordAndGivesBackWhatOKTakes)
{
    CTestDlg Dlg;
    Dlg.m_Param.m_fTradeRateRatio = 1.5f;
    Dlg.m_Param.m_fDefaultTradeRate = 0.003f;
    Dlg.m_Param.m_iChengBenFenBuSuanFa = 1;
    std::wstring ratio, rate, longTerm, recent;
    const int r = RunDialog(Dlg, [&](HWND h) {
        ratio = TextOf(h, CDlgChouMaSetting::IDC_EDIT_RATIO);
        rate = TextOf(h, CDlgChouMaSetting::IDC_EDIT_RATE);
        longTerm = TextOf(h, CDlgChouMaSetting::IDC_EDIT_LONG_TERM);
        recent = TextOf(h, CDlgChouMaSetting::IDC_EDIT_RECENT);
        ::SetDlgItemTextW(h, CDlgChouMaSetting::IDC_EDIT_RATIO, L" 2.5 ");
        ::SetDlgItemTextW(h, CDlgChouMaSetting::IDC_EDIT_RATE, L"1.2");
        ::SetDlgItemTextW(h, CDlgChouMaSetting::IDC_EDIT_LONG_TERM, L"60, 5 20，5");
        ::SetDlgItemTextW(h, CDlgChouMaSetting::IDC_EDIT_RECENT, L"");
        Press(h, IDOK);
    });
    EXPECT_EQ(ratio, L"1.5");
    EXPECT_EQ(rate, L"0.3");
    EXPECT_EQ(longTerm, L"5,10,20,30,60,100");
    EXPECT_EQ(recent, L"5,10,20,30,60,100");
    ASSERT_EQ(r, IDOK);
    EXPECT_TRUE(Dlg.aRefusals.empty());
    EXPECT_FLOAT_EQ(Dlg.m_Param.m_fTradeRateRatio, 2.5f);
    EXPECT_FLOAT_EQ(Dlg.m_Param.m_fDefaultTradeRate, 0.012f);
    EXPECT_EQ(Dlg.m_Param.m_aCycles0, (std::vector<int>{0, 5, 20, 60}));
    EXPECT_EQ(Dlg.m_Param.m_aCycles1, (std::vector<int>{0}));
    EXPECT_EQ(Dlg.m_Param.m_iChengBenFenBuSuanFa, 1) << "kept";
    EXPECT_EQ(Dlg.m_Param.m_iDivide, 600) << "kept";
}

TEST_F(ChouMaSettingDialog, EntriesOutOfRangeAreRefusedAndTheDialogStays)
{
    struct Case {
        const char* what;
        int iEdit;
        const wchar_t* pszText;
    } cases[] = {
        {"ratio below 0.1", CDlgChouMaSetting::IDC_EDIT_RATIO, L"0.05"},
        {"ratio above 10", CDlgChouMaSetting::IDC_EDIT_RATIO, L"10.5"},
        {"ratio not a number", CDlgChouMaSetting::IDC_EDIT_RATIO, L"1.0x"},
        {"rate above 99.9", CDlgChouMaSetting::IDC_EDIT_RATE, L"100"},
        {"rate below 0", CDlgChouMaSetting::IDC_EDIT_RATE, L"-1"},
        {"period 0", CDlgChouMaSetting::IDC_EDIT_LONG_TERM, L"0,5"},
        {"period 1000", CDlgChouMaSetting::IDC_EDIT_RECENT, L"5,1000"},
        {"period 2.5", CDlgChouMaSetting::IDC_EDIT_RECENT, L"2.5"},
        {"period text", CDlgChouMaSetting::IDC_EDIT_LONG_TERM, L"5,a"},
    };
    for (const Case& c : cases) {
        CTestDlg Dlg;
        bool bStayed = false;
        const int r = RunDialog(Dlg, [&](HWND h) {
            ::SetDlgItemTextW(h, c.iEdit, c.pszText);
            Press(h, IDOK);
            bStayed = ::IsWindow(h) && ::IsWindowVisible(h);
        });
        EXPECT_TRUE(bStayed) << c.what;
        EXPECT_EQ(r, IDCANCEL) << c.what;
        EXPECT_EQ(Dlg.aRefusals.size(), 1u) << c.what;
        EXPECT_EQ(Dlg.m_Param.m_aCycles0, T_ChouMaParam().m_aCycles0) << c.what << ": the record unchanged";
    }
}

TEST_F(ChouMaSettingDialog, PicturesInBothSkins)
{
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        CTestDlg Dlg;
        RunDialog(Dlg, [&](HWND h) {
            platform::test::Pump();
            EXPECT_TRUE(platform::test::RenderToPng(
                h, platform::test::OutputPath(std::string("chouma_setting_dialog_") + (skin ? "white" : "black") + ".png")));
        });
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

}  // namespace
