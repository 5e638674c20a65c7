// The market radar's windows: the list (hits newest first, a repeat keeps its row, a changed
// hit moves to the top, a withdrawn one leaves at the sweep after a minute, the text export,
// the frame's command) and the settings dialog (what it shows for the defaults, the values it
// refuses, the reset that keeps the sound, the range page's list and when it reaches the file).
#include "app/session_support.h"
#include "alarm/MarketRadarCalc.h"
#include "app/MainFrm.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/FileUtil.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/alarm/DlgMarketRadarList.h"
#include "dialog/alarm/DlgMarketRadarSetting.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "picture_checks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

// Opens an offline session for each test and catches every message box, so that a refused value
// ends up in a list and does not wait for a click. The radar engine, the skin and the radar's own
// list are shared by the process; the first two are put back in TearDown, the list by the tests
// that change it.
struct MarketRadarDialogs : ::testing::Test {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    CMainFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    std::filesystem::path home;
    // Texts from both kinds of box together: an empty list means that nothing was refused.
    std::vector<std::wstring> boxes;
    app_services::TipsBoxSink oldBox;
    platform::ui::MessageBoxHook oldHook;

    void SetUp() override
    {
        home = apptest::MakeTestHome("radardlg");
        // Before the frame opens, so that the range file and the settings are looked up in the
        // temporary home.
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"radaruser", center, frame, hFrame, page, host));
        // Answers IDNO to whatever is asked, so no question is ever confirmed by these tests.
        oldBox = app_services::SetTipsBoxSink([this](HWND, std::wstring t, std::wstring, int, bool, std::wstring) {
            boxes.push_back(t);
            return IDNO;
        });
        // The framework's own number check (a field that is no number) answers here too.
        oldHook = platform::ui::SetMessageBoxHook([this](HWND, LPCWSTR t, LPCWSTR, UINT) {
            boxes.push_back(t ? t : L"");
            return IDOK;
        });
    }
    void TearDown() override
    {
        // Both hooks capture this fixture and must not outlive it.
        app_services::SetTipsBoxSink(oldBox);
        platform::ui::SetMessageBoxHook(oldHook);
        // The engine is stopped before the windows that show its state go away.
        CMarketRadarCalc::Instance()->Stop();
        CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
        // The list opened by the frame's command belongs to no test, so it is closed here, while
        // the frame still exists.
        if (CDlgMarketRadarList* pList = CDlgMarketRadarList::GetExisting())
            if (::IsWindow(pList->GetSafeHwnd()))
                pList->DestroyWindow();
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
    }

    std::vector<CMerch*> Merchs(int iMarketId, int n)
    {
        std::vector<CMerch*> out;
        CMarket* pMarket = center->GetMerchManager()->FindMarket(iMarketId);
        for (INT_PTR i = 0; pMarket && i < pMarket->m_MerchsPtr.GetSize() && int(out.size()) < n; ++i)
            out.push_back(pMarket->m_MerchsPtr[i]);
        return out;
    }
    // All hits fall on the same day at 14 o'clock market time and differ in the minute, so minute
    // 30 shows as 14:30. The time is stored as GMT, hence the conversion.
    static T_MarketRadarResult Hit(CMerch* p, int iCondition, int iDirection, int iMinute, float fPrice, float fVolume)
    {
        T_MarketRadarResult r;
        r.m_pMerch = p;
        r.m_iCondition = iCondition;
        r.m_iDirection = iDirection;
        r.m_Time = GmtTimeFromMarketTime(2026, 12, 17, 14, iMinute, 0);
        r.m_Tick.m_fPrice = fPrice;
        r.m_Tick.m_fVolume = fVolume;
        return r;
    }
    static void Deliver(CDlgMarketRadarList& dlg, std::initializer_list<T_MarketRadarResult> hits)
    {
        // Keyed by merchandise: one delivery holds one hit for each, and a second for the same one
        // would replace the first. The map sorts by pointer, so the order of the arguments does
        // not reach the list; the order of the rows must come from the times.
        std::map<CMerch*, T_MarketRadarResult> map;
        for (const T_MarketRadarResult& r : hits)
            map[r.m_pMerch] = r;
        dlg.OnRadarResults(map, 0);
        // Runs what the list has posted, then makes its timers due and runs those too. The rows
        // are thus settled on return without real waiting.
        pt::Pump();
        pt::MakeTimersDue(dlg.GetSafeHwnd());
        pt::Pump();
    }
    static std::vector<CString> Column(CDlgMarketRadarList& dlg, int iColumn)
    {
        std::vector<CString> out;
        for (int i = 0; i < dlg.GetRowCount(); ++i)
            out.push_back(dlg.GetCellText(i, iColumn));
        return out;
    }
    // The handler has finished when this returns, because the message is sent and not posted.
    static void Click(CWnd& dlg, int id)
    {
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(dlg.GetSafeHwnd(), id)));
    }
    static CString Text(CWnd& dlg, int id)
    {
        CString s;
        dlg.GetDlgItemText(id, s);
        return s;
    }
    static void Render(CWnd& dlg, const char* pszName)
    {
        ::RedrawWindow(dlg.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        pt::Pump();
        // Fails if the picture cannot be saved or the check of its texts does not hold.
        EXPECT_TRUE(picture::SavedWithItsTexts(dlg.GetSafeHwnd(), pszName));
    }
};

TEST_F(MarketRadarDialogs, TheFrameCommandShowsTheListStopped)
{
    // The same command id the frame's menu would send; the window it opens is then found through
    // GetExisting.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(46021, 0), 0);
    pt::Pump();
    CDlgMarketRadarList* pList = CDlgMarketRadarList::GetExisting();
    ASSERT_TRUE(pList && ::IsWindow(pList->GetSafeHwnd()));
    EXPECT_TRUE(pList->IsWindowVisible());
    CString s;
    pList->GetWindowText(s);
    EXPECT_EQ(s, L"市场雷达 - [已关闭]");
    EXPECT_EQ(Text(*pList, CDlgMarketRadarList::IDC_RUN), L"运行雷达");
    // Nothing to watch in the own list: the start is refused and the radar stays off.
    T_MarketRadarParam Param;
    // Range 2 is the own list, and the parameter's m_aMerchs is left empty, so there is nothing to
    // run on.
    Param.m_iMerchRange = 2;
    CMarketRadarCalc::Instance()->SetParam(Param);
    std::vector<std::wstring> toasts;
    // Captures a local by reference, so the old sink is put back right after the click.
    auto oldToast = app_services::SetToastSink(
        [&](HWND, HWND, std::vector<std::wstring> t, int, bool, int, bool) { toasts.insert(toasts.end(), t.begin(), t.end()); });
    Click(*pList, CDlgMarketRadarList::IDC_RUN);
    app_services::SetToastSink(oldToast);
    EXPECT_FALSE(CMarketRadarCalc::Instance()->IsRunning());
    EXPECT_EQ(toasts.size(), 1u);
    EXPECT_EQ(Text(*pList, CDlgMarketRadarList::IDC_RUN), L"运行雷达");
}

TEST_F(MarketRadarDialogs, TheListOpensWideEnoughForItsColumnsWithTheButtonsAtTheEdges)
{
    CDlgMarketRadarList dlg(frame);
    ASSERT_TRUE(dlg.Create(CDlgMarketRadarList::IDD, frame));
    auto* pList = static_cast<CListCtrl*>(dlg.GetDlgItem(CDlgMarketRadarList::IDC_LIST));
    ASSERT_NE(pList, nullptr);
    int iColumns = 0;
    // The sum of all five columns, 365 pixels, is needed again for the width of the list below.
    for (int i = 0; i < 5; ++i)
        iColumns += pList->GetColumnWidth(i);
    EXPECT_EQ(iColumns, 80 + 50 + 70 + 80 + 85);  // the widths stay as given
    CRect rcClient, rcInner;
    dlg.GetClientRect(&rcClient);
    pList->GetClientRect(&rcInner);
    // Every column shows beside a vertical scroll bar: no horizontal scrolling.
    EXPECT_GE(rcInner.Width(), iColumns + ::GetSystemMetrics(SM_CXVSCROLL));
    // A control's place in the dialog's client coordinates, the same ones the template's
    // rectangles are mapped to.
    const auto Place = [&](int iId) {
        CRect rc;
        dlg.GetDlgItem(iId)->GetWindowRect(&rc);
        dlg.ScreenToClient(&rc);
        return rc;
    };
    // The template's places, moved with the right edge: 运行 stays at the left, the
    // others at the right, as far apart as the template puts them.
    CRect rcRun(1, 125, 46, 137), rcSetting(192, 125, 223, 137), rcClear(73, 125, 104, 137);
    // The template counts in dialog units, whose size in pixels depends on the dialog's font;
    // mapping them keeps the check free of fixed pixel values.
    for (CRect* p : {&rcRun, &rcSetting, &rcClear})
        dlg.MapDialogRect(p);
    EXPECT_EQ(Place(CDlgMarketRadarList::IDC_RUN).left, rcRun.left);
    // The button touches the right edge of the client area however wide the dialog has opened.
    EXPECT_EQ(Place(CDlgMarketRadarList::IDC_SETTING).right, rcClient.right);
    // Only the distance is compared, since both buttons move by the same amount: 192 - 73 = 119
    // dialog units between their left edges, mapped to pixels.
    EXPECT_EQ(Place(CDlgMarketRadarList::IDC_SETTING).left - Place(CDlgMarketRadarList::IDC_CLEAR).left,
              rcSetting.left - rcClear.left);
    dlg.DestroyWindow();
}

TEST_F(MarketRadarDialogs, RowsAreNewestFirstARepeatKeepsItsRowAChangeMovesToTheTop)
{
    std::vector<CMerch*> m = Merchs(1, 3);
    ASSERT_EQ(m.size(), 3u);
    CDlgMarketRadarList dlg(frame);
    ASSERT_TRUE(dlg.Create(CDlgMarketRadarList::IDD, frame));
    dlg.ShowWindow(SW_SHOW);
    // Given oldest first and expected newest first, so the list has to sort. The direction also
    // chooses the wording: a single trade with -1 reads 单笔异跌.
    Deliver(dlg, {Hit(m[0], EMRCRiseOver, 1, 30, 12.34f, 5000), Hit(m[1], EMRCBigBuyOrder, 0, 31, 8.5f, 300),
                  Hit(m[2], EMRCSingleTrade, -1, 32, 4.2f, 12000)});
    ASSERT_EQ(dlg.GetRowCount(), 3);
    EXPECT_EQ(Column(dlg, 1), (std::vector<CString>{L"14:32", L"14:31", L"14:30"}));
    EXPECT_EQ(Column(dlg, 4), (std::vector<CString>{L"单笔异跌", L"大买挂单", L"价幅突破"}));
    // Row 2 is m[0], the oldest hit; prices are shown with two decimals.
    EXPECT_EQ(dlg.GetCellText(2, 2), L"12.34");
    EXPECT_EQ(dlg.GetCellText(2, 0), m[0]->m_MerchInfo.m_StrMerchCnName);

    // The same condition and direction again: no new row, nothing moves.
    Deliver(dlg, {Hit(m[0], EMRCRiseOver, 1, 35, 12.5f, 100)});
    // The repeat came at 14:35, yet the row still says 14:30: the first hit of a condition keeps
    // its time as well as its place.
    EXPECT_EQ(Column(dlg, 1), (std::vector<CString>{L"14:32", L"14:31", L"14:30"}));
    // Another condition of the first merchandise replaces its row at the top.
    Deliver(dlg, {Hit(m[0], EMRCHugeAmount, -1, 36, 12.5f, 900000)});
    // Still three rows: m[0] has left the bottom and stands at the top with its new condition,
    // because a merchandise has one row at most.
    EXPECT_EQ(Column(dlg, 4), (std::vector<CString>{L"巨额成交", L"单笔异跌", L"大买挂单"}));
    EXPECT_EQ(dlg.GetCellText(0, 3), L"900000");

    dlg.UpdateRunTitle();  // the caption follows the engine while the window shows
    CString StrTitle;
    dlg.GetWindowText(StrTitle);
    EXPECT_EQ(StrTitle, L"市场雷达 - [已关闭]");
    pt::Pump();
    for (int skin : {0, 1}) {
        // The skin is changed first and the open dialog told afterwards, so that it takes its
        // colours from the new skin.
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        dlg.SkinNotifyUpdate(ESFUSkin);
        Render(dlg, skin ? "market_radar_list_white.png" : "market_radar_list_black.png");
    }
    // Text export: one line per row, five tab-terminated fields, newest first.
    const std::filesystem::path file = home / "radar.txt";
    ASSERT_TRUE(dlg.SaveResultsToFile(CString(file.c_str())));
    std::string bytes;
    ASSERT_TRUE(ReadFileToString(CString(file.c_str()), bytes));
    // The file is UTF-8, so the name is converted before the bytes are compared.
    const std::string first = UnicodeToUtf8(std::wstring(m[0]->m_MerchInfo.m_StrMerchCnName));
    // The first line including its line end. The name stands at byte 0, so no byte order mark may
    // come before it, and 12.5 is written as 12.50 just as in the list.
    EXPECT_EQ(bytes.substr(0, bytes.find("\r\n") + 2), first + "\t14:36\t12.50\t900000\t巨额成交\t\r\n");
    size_t lines = 0;
    // Counts line ends, stepping over the two bytes of each; three rows give three only if the
    // last line is terminated as well.
    for (size_t p = bytes.find("\r\n"); p != std::string::npos; p = bytes.find("\r\n", p + 2))
        ++lines;
    EXPECT_EQ(lines, 3u);

    dlg.OnClearList();
    EXPECT_EQ(dlg.GetRowCount(), 0);
    dlg.DestroyWindow();
}

TEST_F(MarketRadarDialogs, AWithdrawnHitLeavesAtTheFirstSweepAfterAMinute)
{
    std::vector<CMerch*> m = Merchs(1, 2);
    CDlgMarketRadarList dlg(frame);
    ASSERT_TRUE(dlg.Create(CDlgMarketRadarList::IDD, frame));
    Deliver(dlg, {Hit(m[0], EMRCRiseOver, 1, 30, 12, 5000), Hit(m[1], EMRCFallBelow, -1, 31, 8, 300)});
    // With the clock frozen only AdvanceClock moves it, so a slow run cannot push the sweep past
    // the minute.
    pt::FreezeClock(true);
    dlg.OnRadarResultRemoved(m[0], 1);
    // 59 seconds after the withdrawal the row is still there; the 2 seconds added below make it 61
    // and the next sweep takes it.
    pt::AdvanceClock(59000);
    dlg.SweepRemoved();
    EXPECT_EQ(dlg.GetRowCount(), 2);
    pt::AdvanceClock(2000);
    dlg.SweepRemoved();
    pt::FreezeClock(false);
    ASSERT_EQ(dlg.GetRowCount(), 1);
    // The row left is m[1], which was never withdrawn.
    EXPECT_EQ(dlg.GetCellText(0, 4), L"价幅跌破");
    // A new hit before the sweep keeps the merchandise.
    dlg.OnRadarResultRemoved(m[1], 1);
    // Delivered with the clock running, then 61 seconds are added in one step. The row outlives
    // the sweep because the new hit has cancelled the withdrawal.
    Deliver(dlg, {Hit(m[1], EMRCBigVolume, 1, 40, 8, 300)});
    pt::FreezeClock(true);
    pt::AdvanceClock(61000);
    dlg.SweepRemoved();
    pt::FreezeClock(false);
    EXPECT_EQ(dlg.GetRowCount(), 1);
    dlg.DestroyWindow();
}

TEST_F(MarketRadarDialogs, TheSettingsShowTheDefaultsInTheirUnits)
{
    CDlgMarketRadarSetting dlg(frame);
    // The parameters go in before Create, so that the pages fill their controls from them.
    dlg.InitParam(T_MarketRadarParam());
    ASSERT_TRUE(dlg.Create(CDlgMarketRadarSetting::IDD, frame));
    CDlgMarketRadarOption& opt = dlg.OptionPage();
    // Texts as the user sees them, not the stored values: the big-volume share reads 0.1 as a
    // percentage, while the parameter holds a fraction (100 typed gives 1.0).
    const struct { int id; const wchar_t* text; } kEdits[] = {
        {1213, L"0.1"}, {1209, L"5"}, {1210, L"5"}, {1211, L"1.2"}, {1212, L"150"}, {1435, L"5"}, {1436, L"3"},
    };
    for (const auto& e : kEdits)
        EXPECT_EQ(Text(opt, e.id), CString(e.text)) << e.id;
    for (int id : {1116, 1117, 1118, 1119, 1120, 1121, 1122, 1123, 1124})
        EXPECT_TRUE(opt.IsDlgButtonChecked(id)) << id;
    for (int id : {1114, 1115, 1128})
        EXPECT_FALSE(opt.IsDlgButtonChecked(id)) << id;
    // The two pages use the same ids for different things: on the option page 1262 is the sound of
    // type 2, on the range page it is the own list. Always address a control through its page.
    EXPECT_TRUE(opt.IsDlgButtonChecked(1261));
    EXPECT_TRUE(opt.IsDlgButtonChecked(1439));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(opt.GetSafeHwnd(), 1435)));  // its box is off
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(opt.GetSafeHwnd(), 1209)));

    // The range page pictured with an own list of three (the shared list put back after).
    CArray<CMerch*, CMerch*> aShared;
    // The own list is static and shared by all settings dialogs, so what this test puts in would
    // be found by the next one.
    aShared.Copy(CDlgMarketRadarEtc::CustomList());
    CArray<CMerch*, CMerch*> aThree;
    for (CMerch* p : Merchs(1, 3))
        aThree.Add(p);
    CDlgMarketRadarEtc& etc = dlg.RangePage();
    etc.ClearAll();
    etc.AddMerchs(aThree);
    // CheckRadioButton sends no click, so SaveFromControls has to read the choice into the page.
    etc.CheckRadioButton(1260, 1262, 1262);
    etc.SaveFromControls();
    dlg.ShowWindow(SW_SHOW);
    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        dlg.ResetSkin(1);
        dlg.SetActiveWindow();
        // Page 0 holds the options and page 1 the range; each is drawn in both skins.
        dlg.SelectPage(0);
        Render(dlg, skin ? "market_radar_options_white.png" : "market_radar_options_black.png");
        dlg.SelectPage(1);
        // The skin's reset reaches the page, whose list takes the new colours.
        auto* pRange = static_cast<CListCtrl*>(etc.GetDlgItem(CDlgMarketRadarEtc::IDC_LIST));
        EXPECT_EQ(pRange->GetBkColor(), CFaceScheme::Instance()->GetSysColor(0)) << skin;
        EXPECT_EQ(pRange->GetTextColor(), CFaceScheme::Instance()->GetSysColor(1)) << skin;
        Render(dlg, skin ? "market_radar_range_white.png" : "market_radar_range_black.png");
    }
    dlg.DestroyWindow();
    // After the dialog is gone, so that the page cannot change the list again.
    CDlgMarketRadarEtc::CustomList().Copy(aShared);
}

TEST_F(MarketRadarDialogs, OkRefusesSharesAndMinutesOutOfRangeAndKeepsTypedValuesOnClicks)
{
    // Both ends of each range: shares must be above 0 and at most 100, minutes 1 to 240. For "abc"
    // the framework's own number check shows the box, which is why both hooks fill the same list.
    const struct { int id; const wchar_t* text; bool ok; } kCases[] = {
        {1213, L"0", false}, {1213, L"100", true}, {1213, L"100.5", false}, {1209, L"-1", false},
        {1435, L"0", false}, {1435, L"240", true}, {1435, L"241", false}, {1212, L"abc", false},
    };
    // A dialog of its own for each case, as an accepted OK closes it and a refused one leaves the
    // wrong text in the field.
    for (const auto& c : kCases) {
        CDlgMarketRadarSetting dlg(frame);
        dlg.InitParam(T_MarketRadarParam());
        ASSERT_TRUE(dlg.Create(CDlgMarketRadarSetting::IDD, frame));
        CDlgMarketRadarOption& opt = dlg.OptionPage();
        opt.SetDlgItemText(c.id, c.text);
        boxes.clear();
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        pt::Pump();
        EXPECT_EQ(boxes.empty(), c.ok) << c.id << " " << CStringA(c.text).GetString();
        // 100 percent comes back as the fraction 1.0; minutes come back as typed.
        if (c.ok && c.id == 1213) {
            EXPECT_FLOAT_EQ(dlg.GetResultParam().m_fWhatIsBigVol, 1.0f);
        }
        if (c.ok && c.id == 1435) {
            EXPECT_EQ(dlg.GetResultParam().m_iBigVolTimeRange, 240);
        }
        // A refused OK leaves the window open, so it is closed by hand before the next case.
        if (::IsWindow(dlg.GetSafeHwnd()))
            dlg.DestroyWindow();
    }

    // A click on a box after typing keeps the typed value; the reset keeps the chosen sound.
    T_MarketRadarParam Param;
    Param.m_iVoiceType = 2;
    Param.m_StrVoiceFilePath = L"/tmp/tone.wav";
    CDlgMarketRadarSetting dlg(frame);
    dlg.InitParam(Param);
    ASSERT_TRUE(dlg.Create(CDlgMarketRadarSetting::IDD, frame));
    CDlgMarketRadarOption& opt = dlg.OptionPage();
    opt.SetDlgItemText(1209, L"7");
    // Sets the box without a click; the click that follows makes the page react, and this must not
    // write the stored values over the 7 just typed.
    opt.CheckDlgButton(1114, BST_CHECKED);
    Click(opt, 1114);
    EXPECT_EQ(Text(opt, 1209), L"7");
    // The reset button: the 7 goes back to 5 and the box just ticked goes off, while the sound
    // type and its file stay.
    Click(opt, 1312);
    EXPECT_EQ(Text(opt, 1209), L"5");
    EXPECT_TRUE(opt.IsDlgButtonChecked(1262));
    EXPECT_EQ(Text(opt, 1437), L"/tmp/tone.wav");
    EXPECT_FALSE(opt.IsDlgButtonChecked(1114));
    dlg.DestroyWindow();
}

TEST_F(MarketRadarDialogs, TheRangePageEditsTheSharedListAndTheFileChangesOnOkOnly)
{
    std::vector<CMerch*> m = Merchs(1, 5);
    ASSERT_EQ(m.size(), 5u);
    // The list is static, so entries from an earlier test would spoil the counts.
    CDlgMarketRadarEtc::CustomList().RemoveAll();
    T_MarketRadarParam Param;
    Param.m_iMerchRange = 2;
    {
        CDlgMarketRadarSetting dlg(frame);
        dlg.InitParam(Param);
        ASSERT_TRUE(dlg.Create(CDlgMarketRadarSetting::IDD, frame));
        CArray<CMerch*, CMerch*> add;
        for (CMerch* p : m)
            add.Add(p);
        add.Add(m[0]);  // not twice
        dlg.RangePage().AddMerchs(add);
        // Six were handed in, m[0] twice, and five are kept.
        ASSERT_EQ(CDlgMarketRadarEtc::CustomList().GetSize(), 5);
        // The rows count as they stood before the call. Removing them upwards without allowing for
        // the shift would take m[0], then m[3] in place of m[2]; the expected rest is m[1] and
        // m[3].
        dlg.RangePage().DeleteRows({0, 2, 4});
        CArray<CMerch*, CMerch*>& list = CDlgMarketRadarEtc::CustomList();
        ASSERT_EQ(list.GetSize(), 2);
        EXPECT_EQ(list[0], m[1]);
        EXPECT_EQ(list[1], m[3]);
        // "我的自选" disables the list; OK returns kind 1 and the list as handed in.
        CDlgMarketRadarEtc& etc = dlg.RangePage();
        // Set box by box, since Param opened the page on the own list; the click then makes the
        // page act on the new choice.
        etc.CheckDlgButton(1262, BST_UNCHECKED);
        etc.CheckDlgButton(1261, BST_CHECKED);
        Click(etc, 1261);
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(etc.GetSafeHwnd(), 1129)));
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_EQ(dlg.GetResultParam().m_iMerchRange, 1);
        // The shared list still holds two, but with range 1 it is not copied into the result.
        EXPECT_EQ(dlg.GetResultParam().m_aMerchs.GetSize(), 0);
        if (::IsWindow(dlg.GetSafeHwnd()))
            dlg.DestroyWindow();
    }
    // The range file changes on OK only: a cleared list that is cancelled leaves it, OK removes it.
    const CString StrRange = CPathFactory::GetSaveConfigFileName(L"MerchRange.dat", CString());
    CArray<CMerch*, CMerch*> saved;
    saved.Add(m[4]);
    CMarketRadarCalc::SaveMerchRange(saved);
    // Without a file here, the checks below that it stays or goes would prove nothing.
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(std::wstring(StrRange.GetString()))));
    {
        CDlgMarketRadarSetting dlg(frame);
        dlg.InitParam(Param);
        ASSERT_TRUE(dlg.Create(CDlgMarketRadarSetting::IDD, frame));
        // The file holds one merchandise and the list shows two: opening the dialog does not load
        // the file over the shared list.
        EXPECT_EQ(CDlgMarketRadarEtc::CustomList().GetSize(), 2);  // kept from the last opening
        Click(dlg.RangePage(), 1131);
        // The clear button empties the shared list at once, without waiting for OK. Only the file
        // waits.
        EXPECT_EQ(CDlgMarketRadarEtc::CustomList().GetSize(), 0);
        dlg.DestroyWindow();  // cancelled
    }
    const std::filesystem::path range(std::wstring(StrRange.GetString()));
    std::string bytes;
    ASSERT_TRUE(ReadFileToString(StrRange, bytes));
    // The size written for the single merchandise saved above, so the cancelled clearing did not
    // reach the file.
    EXPECT_EQ(bytes.size(), 4u + 36u);  // as it was
    {
        CDlgMarketRadarSetting dlg(frame);
        dlg.InitParam(Param);
        ASSERT_TRUE(dlg.Create(CDlgMarketRadarSetting::IDD, frame));
        // The same clearing as before, but now confirmed: an empty own list is a valid result, and
        // the range stays 2.
        Click(dlg.RangePage(), 1131);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_EQ(dlg.GetResultParam().m_iMerchRange, 2);
        EXPECT_EQ(dlg.GetResultParam().m_aMerchs.GetSize(), 0);
        if (::IsWindow(dlg.GetSafeHwnd()))
            dlg.DestroyWindow();
    }
    // OK with an empty list deletes the file and does not leave one without entries.
    EXPECT_FALSE(std::filesystem::exists(range));
}

}  // namespace
