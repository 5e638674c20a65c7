// Today's VCM watch and the VCM settings over the embedded market: which periods are listed
// and in what order, red while running and black within a second after the end, the header,
// the settings list with its system entries first and not deletable, enable, add and delete
// through the context menu, and pictures in both skins.
#include "dialog/statistics/DlgVcm.h"
#include "dialog/statistics/DlgVcmSetting.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/VcmWatchList.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/report/report_test_support.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"
#include "picture_checks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace pt = platform::test;

namespace {

class VcmFrame : public CMainFrame {
public:
    CAbsCenterManager* center = nullptr;
    CAbsCenterManager* GetCenterManager() const override { return center; }
};

// The settings dialog with its menu and chooser answered here.
class Settings : public CDlgVcmSetting {
public:
    UINT answer = 0;
    CString firstItem;
    std::vector<CMerch*> chosen;

protected:
    UINT TrackMenu(CNewMenu& Menu, CPoint) override
    {
        Menu.GetMenuText(CDlgVcmSetting::IDM_ENABLE, firstItem);
        return answer;
    }
    bool ChooseStocks(CArray<CMerch*, CMerch*>& a) override
    {
        for (CMerch* p : chosen)
            a.Add(p);
        return !chosen.empty();
    }
};

class Vcm : public ::testing::Test {
protected:
    void SetUp() override
    {
        const T_CenterConfig config = ReportCenterConfig("stat-vcm", 5);
        // Every test starts with a new user's list.
        std::filesystem::remove_all(std::filesystem::path(std::string(CW2A(config.m_StrPrivateRoot, CP_UTF8))));
        center = CreateCenterManager(config);
        ASSERT_NE(center, nullptr);
        for (int i = 0; i < 20 && !center->IsMarketReady(); ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
        }
        CString error;
        ASSERT_TRUE(center->OfflineLogin(L"vcmuser", error));
        frame.center = center;
        app.m_pMainWnd = &frame;
        // The list asks for its entries' prices when it is first read: those answers come
        // before the periods the tests set.
        ASSERT_NE(center->GetVcmWatchList(), nullptr);
        for (int i = 0; i < 6; ++i) {
            center->WaitWorkerIdle(10000);
            pt::Pump();
        }
        now = center->GetServerTime().GetTime();
        oldToast = app_services::SetToastSink([this](HWND, HWND, std::vector<std::wstring> t, int, bool, int, bool) {
            toasts.insert(toasts.end(), t.begin(), t.end());
        });
    }
    void TearDown() override
    {
        app_services::SetToastSink(oldToast);
        if (CDlgVcm* p = CDlgVcm::GetInstance())
            p->DestroyWindow();
        pt::Pump();
        app.m_pMainWnd = nullptr;
        frame.center = nullptr;
        if (center) {
            center->Logout();
            center->Release();
        }
        CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
    }
    CMerch* M(int market, const wchar_t* code)
    {
        CMerch* p = center->GetMerchManager()->FindMerch(code, market);
        EXPECT_NE(p, nullptr);
        return p;
    }
    // A period on the merchandise's realtime price (seconds from now).
    void Period(CMerch* m, int64_t from, int64_t to, float ref = 400.f)
    {
        CRealtimePrice* p = m->GetOrCreateRealtimePrice();
        p->m_iVcmStartTime = now + from;
        p->m_iVcmEndTime = now + to;
        p->m_fVcmRefPrice = ref;
        p->m_fVcmLowerPrice = ref * 0.9f;
        p->m_fVcmUpperPrice = ref * 1.1f;
    }
    std::vector<std::wstring> GridColumn(CGridCtrl& g, int c)
    {
        std::vector<std::wstring> v;
        for (int r = 1; r < g.GetRowCount(); ++r)
            v.push_back(g.GetItemText(r, c).GetString());
        return v;
    }

    CWinApp app{L"stat-vcm"};
    VcmFrame frame;
    CAbsCenterManager* center = nullptr;
    int64_t now = 0;
    std::vector<std::wstring> toasts;
    app_services::ToastSink oldToast;
};

}  // namespace

TEST_F(Vcm, TodaysPeriodsByStartThenTheLaterEndThenCode)
{
    CMerch *a = M(2002, L"00700"), *b = M(2002, L"09988"), *c = M(2002, L"00005"), *d = M(2002, L"00388"),
           *e = M(2002, L"00001"), *f = M(2002, L"00002");
    Period(a, -600, -300);
    Period(b, -600, -200);  // same start, later end: before a
    Period(c, -900, -800);
    Period(d, -600, -200);  // same start and end as b: by code
    Period(e, -86400 * 366, -86400 * 366 + 300);  // a year ago on the same day of the month
    Period(f, -100, 200);
    std::vector<T_VcmWatchEntry> entries = {{a, 1}, {b, 1}, {c, 1}, {d, 1}, {e, 1}, {f, 0}};
    const auto rows = CDlgVcm::BuildRows(entries, now);
    std::vector<std::wstring> codes;
    for (const auto& r : rows)
        codes.push_back(r.m_pMerch->GetCode().GetString());
    EXPECT_EQ(codes, (std::vector<std::wstring>{L"00005", L"00388", L"09988", L"00700"}));
    // Without a realtime price there is no period to list.
    CMerch* g = M(2002, L"00003");
    ASSERT_EQ(g->m_pRealtimePrice, nullptr);
    EXPECT_EQ(CDlgVcm::BuildRows({{g, 1}}, now).size(), 0u);
    // Red from the start to the end, both included; black before and after.
    const struct {
        int64_t at;
        COLORREF color;
    } colours[] = {{-1, RGB(0, 0, 0)}, {0, RGB(255, 0, 0)}, {150, RGB(255, 0, 0)}, {300, RGB(255, 0, 0)}, {301, RGB(0, 0, 0)}};
    for (const auto& k : colours)
        EXPECT_EQ(CDlgVcm::RowColor(now, now + 300, now + k.at), k.color) << k.at;
}

TEST_F(Vcm, ARunningPeriodIsRedAndTurnsBlackWithinASecondAfterItsEnd)
{
    CMerch* tencent = M(2002, L"00700");
    Period(tencent, -299, 1, 371.8f);
    ShowVcmWatchDialog(nullptr);
    CDlgVcm* dlg = CDlgVcm::GetInstance();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->IsWindowVisible());
    EXPECT_TRUE(dlg->IsListShown());
    CGridCtrl& g = dlg->GetGrid();
    ASSERT_EQ(g.GetRowCount(), 2);
    EXPECT_EQ(g.GetItemText(0, 0), CString(L"代码"));
    EXPECT_EQ(g.GetItemText(0, 5), CString(L"最低价"));
    EXPECT_EQ(g.GetItemText(1, 0), CString(L"00700"));
    EXPECT_EQ(g.GetItemText(1, 3), CString(L"371.800"));
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(g.GetItemFgColour(1, c), RGB(255, 0, 0)) << c;
    // The period ends; the window's own timer, once a second, turns the row black (a loaded
    // machine may hold the timer back somewhat).
    EXPECT_EQ(CDlgVcm::kTimerRecolorMs, 1000u);
    center->AdvanceMarketTime(2);
    center->WaitWorkerIdle(10000);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(4000);
    while (g.GetItemFgColour(1, 0) == RGB(255, 0, 0) && std::chrono::steady_clock::now() < until) {
        pt::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(g.GetItemFgColour(1, c), RGB(0, 0, 0)) << c;
    // Closing hides the window and keeps it.
    dlg->SendMessage(WM_CLOSE);
    pt::Pump();
    EXPECT_EQ(CDlgVcm::GetInstance(), dlg);
    EXPECT_FALSE(dlg->IsWindowVisible());
    ShowVcmWatchDialog(nullptr);
    EXPECT_TRUE(dlg->IsWindowVisible());
    // The button folds the list away and back.
    const int before = [&] { CRect r; dlg->GetWindowRect(&r); return r.Height(); }();
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgVcm::IDC_TOGGLE, BN_CLICKED), 0);
    EXPECT_FALSE(dlg->IsListShown());
    CString text;
    dlg->GetDlgItem(CDlgVcm::IDC_TOGGLE)->GetWindowText(text);
    EXPECT_EQ(text, CString(L"↓↓↓"));
    CRect rc;
    dlg->GetWindowRect(&rc);
    EXPECT_LT(rc.Height(), before);
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgVcm::IDC_TOGGLE, BN_CLICKED), 0);
    EXPECT_TRUE(dlg->IsListShown());
}

TEST_F(Vcm, TheSettingsListTheSystemEntriesFirstAndKeepThem)
{
    CMerch *tencent = M(2002, L"00700"), *hsbc = M(2002, L"00005"), *hhicc = M(2006, L"HHICC");
    Period(tencent, -100, 200);
    ShowVcmWatchDialog(nullptr);
    CDlgVcm* vcm = CDlgVcm::GetInstance();
    ASSERT_NE(vcm, nullptr);
    ASSERT_EQ(vcm->GetGrid().GetRowCount(), 2);
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 600, 600, nullptr, nullptr));
    Settings dlg;
    ASSERT_TRUE(dlg.Create(CDlgVcmSetting::IDD, &parent));
    CGridCtrl& g = dlg.GetGrid();
    EXPECT_EQ(g.GetItemText(0, 0), CString(L"代码"));
    EXPECT_EQ(g.GetItemText(0, 1), CString(L"状态"));
    EXPECT_EQ(GridColumn(g, 0), (std::vector<std::wstring>{L"HSICC", L"HHICC", L"00700", L"09988"}));
    EXPECT_EQ(GridColumn(g, 1), (std::vector<std::wstring>{L"ENABLE", L"ENABLE", L"ENABLE", L"ENABLE"}));
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(g.GetItemFgColour(r, 0), r <= 2 ? RGB(0, 0, 255) : RGB(0, 0, 0)) << r;
    // Deleting a system entry only says it cannot be done.
    dlg.answer = CDlgVcmSetting::IDM_DELETE;
    dlg.ShowRowMenu(2, CPoint(10, 10));
    EXPECT_EQ(toasts, (std::vector<std::wstring>{L"系统商品无法删除."}));
    EXPECT_EQ(GridColumn(g, 0), (std::vector<std::wstring>{L"HSICC", L"HHICC", L"00700", L"09988"}));
    EXPECT_NE(center->GetVcmWatchList()->Find(hhicc), nullptr);
    // Disabling an entry: its state, and the watch window no longer lists it.
    dlg.answer = CDlgVcmSetting::IDM_ENABLE;
    dlg.ShowRowMenu(3, CPoint(10, 10));
    EXPECT_EQ(dlg.firstItem, CString(L"禁用"));  // the entry was enabled
    EXPECT_EQ(GridColumn(g, 1)[2], L"DISABLE");
    EXPECT_EQ(vcm->GetGrid().GetRowCount(), 1);
    dlg.ShowRowMenu(3, CPoint(10, 10));
    EXPECT_EQ(dlg.firstItem, CString(L"启用"));
    EXPECT_EQ(GridColumn(g, 1)[2], L"ENABLE");
    EXPECT_EQ(vcm->GetGrid().GetRowCount(), 2);
    // Adding through the chooser, then deleting an ordinary entry.
    dlg.answer = CDlgVcmSetting::IDM_ADD;
    dlg.chosen = {hsbc};
    dlg.ShowRowMenu(1, CPoint(10, 10));
    EXPECT_EQ(GridColumn(g, 0), (std::vector<std::wstring>{L"HSICC", L"HHICC", L"00700", L"09988", L"00005"}));
    dlg.answer = CDlgVcmSetting::IDM_DELETE;
    dlg.ShowRowMenu(3, CPoint(10, 10));
    EXPECT_EQ(GridColumn(g, 0), (std::vector<std::wstring>{L"HSICC", L"HHICC", L"09988", L"00005"}));
    EXPECT_EQ(vcm->GetGrid().GetRowCount(), 1);
    // A dismissed menu does nothing.
    dlg.answer = 0;
    dlg.ShowRowMenu(3, CPoint(10, 10));
    EXPECT_EQ(GridColumn(g, 0).size(), 4u);
    dlg.DestroyWindow();
    parent.DestroyWindow();
}

TEST_F(Vcm, TheHeaderShowsTheFocusedPeriod)
{
    CMerch* tencent = M(2002, L"00700");
    Period(tencent, -100, 200, 371.8f);
    ShowVcmWatchDialog(nullptr);
    CDlgVcm* dlg = CDlgVcm::GetInstance();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->GetFocusMerch(), nullptr);
    ShowVcmWatchDialog(tencent);
    EXPECT_EQ(dlg->GetFocusMerch(), tencent);
    // A focus that is no enabled entry any more is dropped at the next refresh.
    center->GetVcmWatchList()->SetFlag(tencent, 0);
    RefreshVcmWatchDialog();
    EXPECT_EQ(dlg->GetFocusMerch(), nullptr);
}

TEST_F(Vcm, PicturesInBothSkins)
{
    CMerch *tencent = M(2002, L"00700"), *baba = M(2002, L"09988");
    Period(tencent, -100, 200, 371.8f);
    Period(baba, -900, -600, 98.5f);
    for (int skin = 0; skin <= 1; ++skin) {
        SCOPED_TRACE(skin);
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        ShowVcmWatchDialog(nullptr);
        ShowVcmWatchDialog(tencent);
        CDlgVcm* dlg = CDlgVcm::GetInstance();
        ASSERT_NE(dlg, nullptr);
        pt::Pump();
        EXPECT_TRUE(picture::SavedWithItsTexts(dlg->m_hWnd, skin ? "stat_vcm_white.png" : "stat_vcm_black.png"));
        CWnd parent;
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 600, 600, nullptr, nullptr));
        Settings set;
        ASSERT_TRUE(set.Create(CDlgVcmSetting::IDD, &parent));
        set.ShowWindow(SW_SHOW);
        pt::Pump();
        EXPECT_TRUE(picture::SavedWithItsTexts(set.m_hWnd, skin ? "stat_vcm_setting_white.png" : "stat_vcm_setting_black.png"));
        set.DestroyWindow();
        parent.DestroyWindow();
        dlg->DestroyWindow();
        pt::Pump();
    }
}
