// The diary dialogs: the note editor's limits and what it hands back, the note panel's diary
// (written, read, changed, deleted and cleared through the note store, its buttons by mode) and
// the frame's note panel in its bottom bar.
#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/session_support.h"
#include "commonlib/PathFactory.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/blocks/DlgNewNote.h"
#include "dialog/blocks/DlgNotePad.h"
#include "dialog/blocks/UserNoteInfo.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/trend/IoViewTrend.h"
#include "quotemodel/MmiComm.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include "winfile.h"
#include "picture_checks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

class TestNotePad : public CDlgNotePad {
public:
    std::vector<T_UserNoteInfo> edits;  // what the editor answers, in turn; none left: cancelled
    int reply = IDYES;
    int asked = 0;
    std::vector<CMmiNewsReqLandMine> requests;  // mine requests, kept instead of sent
    bool ownActive = false;                     // the active view is `active`, not the frame's
    CIoViewBase* active = nullptr;
    bool trendDayKnown = true;
    CGmtTime trendDay;
    int refreshed = 0;
    using CDlgNotePad::OnClear;
    using CDlgNotePad::OnDelete;
    using CDlgNotePad::OnModify;
    using CDlgNotePad::OnToggle;
    using CDlgNotePad::OnWrite;
    void Idle() { SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0); }

protected:
    CIoViewBase* GetFrameActiveView() const override { return ownActive ? active : CDlgNotePad::GetFrameActiveView(); }
    void SendLandMineRequest(const CMmiNewsReqLandMine& Req) override { requests.push_back(Req); }
    bool GetTrendDay(CIoViewBase*, CGmtTime& Day) const override
    {
        Day = trendDay;
        return trendDayKnown;
    }
    void RefreshActiveView() override { ++refreshed; }
    bool EditNote(T_UserNoteInfo& Note) override
    {
        if (edits.empty())
            return false;
        const T_UserNoteInfo e = edits.front();
        edits.erase(edits.begin());
        Note.m_StrTitle = e.m_StrTitle;
        Note.m_StrContent = e.m_StrContent;
        if (e.m_Time.GetTime() != 0)
            Note.m_Time = e.m_Time;
        return true;
    }
    int Ask(const CString&) override
    {
        ++asked;
        return reply;
    }
};

struct NoteDialogs : ::testing::Test {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    CMainFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    std::filesystem::path home;
    std::vector<std::wstring> toasts;
    app_services::ToastSink oldToast;

    void SetUp() override
    {
        home = apptest::MakeTestHome("notedlg");
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"noteuser", center, frame, hFrame, page, host));
        CUserNoteInfoManager::Instance().ResetForTest();
        oldToast = app_services::SetToastSink([this](HWND, HWND, std::vector<std::wstring> texts, int, bool, int, bool) {
            for (auto& t : texts)
                toasts.push_back(t);
        });
    }
    void TearDown() override
    {
        app_services::SetToastSink(oldToast);
        if (CDlgNotePad* pad = GetNotePadDialog(false); pad && ::IsWindow(pad->GetSafeHwnd()))
            pad->DestroyWindow();
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        CUserNoteInfoManager::Instance().ResetForTest();
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
    }
    CMerch* FirstMerch()
    {
        CMarket* market = center->GetMerchManager()->FindMarket(1);
        return market && market->m_MerchsPtr.GetSize() > 0 ? market->m_MerchsPtr[0] : nullptr;
    }
    static std::vector<CString> Lines(CListBox& list)
    {
        std::vector<CString> out;
        for (int i = 0; i < list.GetCount(); ++i) {
            CString s;
            list.GetText(i, s);
            out.push_back(s);
        }
        return out;
    }
    static bool Enabled(CWnd& dlg, int id) { return ::IsWindowEnabled(::GetDlgItem(dlg.GetSafeHwnd(), id)) != FALSE; }
};

bool Contains(const std::vector<std::wstring>& texts, const std::wstring& part)
{
    for (const auto& t : texts)
        if (t.find(part) != std::wstring::npos)
            return true;
    return false;
}

} // namespace

// OK checks the title (at most 63 characters, not empty) before the text (at most 8191); a
// refusal keeps the dialog open and says the limit and the length; Cancel hands nothing back.
TEST_F(NoteDialogs, EditorChecksTitleAndTextAtTheirLimits)
{
    const struct Case {
        int titleChars;
        int contentChars;
        int weatherButton;  // 0: none ticked by the test
        UINT button;
        bool returned;
        std::vector<std::wstring> toastHas;  // empty: no toast
    } cases[] = {
        {63, 8191, CDlgNewNote::IDC_SUNNY + 2, IDOK, true, {}},
        {64, 10, 0, IDOK, false, {L"63", L"64"}},
        {0, 10, 0, IDOK, false, {L"标题"}},
        {5, 8192, 0, IDOK, false, {L"8191", L"8192"}},
        {64, 8192, 0, IDOK, false, {L"64"}},  // the title is looked at first
        {5, 5, 0, IDCANCEL, false, {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        toasts.clear();
        T_UserNoteInfo note;
        CUserNoteInfoManager::InitNewUserNote(note);
        note.m_StrTitle = L"旧";
        note.m_eWeather = EUNW_Cloudy;
        const T_UserNoteInfo before = note;
        bool stayed = false;
        auto old = platform::ui::SetModalHook([&](HWND h) {
            ::SetDlgItemTextW(h, CDlgNewNote::IDC_TITLE, std::wstring(size_t(c.titleChars), L'题').c_str());
            ::SetDlgItemTextW(h, CDlgNewNote::IDC_CONTENT, std::wstring(size_t(c.contentChars), L'x').c_str());
            if (c.weatherButton)
                ::CheckRadioButton(h, CDlgNewNote::IDC_SUNNY, CDlgNewNote::IDC_SNOW, c.weatherButton);
            ::SendMessageW(h, WM_COMMAND, c.button, 0);
            stayed = ::IsWindow(h) && ::IsWindowVisible(h);
            if (stayed)
                ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
            return false;
        });
        const bool returned = CDlgNewNote::EditNote(note);
        platform::ui::SetModalHook(old);
        EXPECT_EQ(returned, c.returned) << i;
        EXPECT_EQ(stayed, c.button == IDOK && !c.returned) << i;
        EXPECT_EQ(toasts.empty(), c.toastHas.empty()) << i;
        for (const auto& part : c.toastHas)
            EXPECT_TRUE(Contains(toasts, part)) << i << " " << std::string(CW2A(part.c_str(), CP_UTF8));
        if (c.returned) {
            EXPECT_EQ(note.m_StrTitle.GetLength(), c.titleChars) << i;
            EXPECT_EQ(note.m_StrContent.GetLength(), c.contentChars) << i;
            EXPECT_EQ(note.m_eWeather, E_UserNoteWeather(c.weatherButton - CDlgNewNote::IDC_SUNNY)) << i;
            // The date picker keeps the note's day.
            EXPECT_EQ(note.m_Time.ToLocalTime().GetDay(), before.m_Time.ToLocalTime().GetDay()) << i;
        } else {
            EXPECT_EQ(note.m_StrTitle, before.m_StrTitle) << i;
            EXPECT_EQ(note.m_eWeather, before.m_eWeather) << i;
        }
    }
}

// The diary of a merchandise through the panel: each change goes to the note store and the list
// shows the store's notes newest first; deleting and clearing ask first.
TEST_F(NoteDialogs, PanelWritesReadsChangesAndDeletesTheDiary)
{
    CMerch* merch = FirstMerch();
    ASSERT_NE(merch, nullptr);
    const CMerchKey key(merch->m_MerchInfo.m_iMarketId, merch->m_MerchInfo.m_StrMerchCode);
    TestNotePad pad;
    ASSERT_TRUE(pad.Create(CDlgNotePad::IDD, frame));
    pad.SetMerch(merch);
    pad.OpenDialy(CDlgNotePad::kModeDiary, nullptr, nullptr);
    CListBox& list = pad.GetList();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_FALSE(Enabled(pad, CDlgNotePad::IDC_MODIFY));
    EXPECT_FALSE(Enabled(pad, CDlgNotePad::IDC_CLEAR));
    EXPECT_TRUE(Enabled(pad, CDlgNotePad::IDC_WRITE));

    auto StoreTitles = [&] {
        std::vector<T_UserNoteInfo> notes;
        CUserNoteInfoManager::Instance().ResetForTest();  // read back from the files
        CUserNoteInfoManager::Instance().GetUserNotesHeaderArray(key, notes);
        std::vector<CString> titles;
        for (const auto& n : notes)
            titles.push_back(n.m_StrTitle);
        return titles;
    };
    T_UserNoteInfo a, b, changed;
    a.m_StrTitle = L"甲";
    a.m_StrContent = L"甲的内容";
    a.m_Time = CGmtTime(2026, 12, 10, 2, 0, 0);
    b.m_StrTitle = L"乙";
    b.m_Time = CGmtTime(2026, 12, 1, 2, 0, 0);  // older: listed after 甲
    changed.m_StrTitle = L"甲改";
    changed.m_StrContent = L"新内容";
    pad.edits = {a, b};
    pad.OnWrite();
    pad.OnWrite();
    EXPECT_EQ(StoreTitles(), (std::vector<CString>{L"甲", L"乙"}));
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_NE(Lines(list)[0].Find(L"甲"), -1);
    EXPECT_NE(Lines(list)[1].Find(L"乙"), -1);
    EXPECT_TRUE(Contains(toasts, L"添加投资日记成功"));

    // 切换 reads the selected note; a note without text says so.
    const struct Read {
        int row;
        const wchar_t* shows;
    } reads[] = {{0, L"甲的内容"}, {1, L"[无内容]"}};
    for (const Read& r : reads) {
        list.SetCurSel(r.row);
        pad.OnToggle();
        EXPECT_TRUE(pad.IsReaderShown()) << r.row;
        CString text;
        pad.GetReader().GetWindowText(text);
        EXPECT_EQ(text, CString(r.shows)) << r.row;
        pad.OnToggle();
        EXPECT_FALSE(pad.IsReaderShown()) << r.row;
    }

    // 修改 keeps the note's place and id; 删除 and 清空 do nothing on No.
    list.SetCurSel(0);
    pad.edits = {changed};
    pad.OnModify();
    EXPECT_EQ(StoreTitles(), (std::vector<CString>{L"甲改", L"乙"}));
    const struct Step {
        void (TestNotePad::*action)();
        int reply;
        std::vector<CString> after;
    } steps[] = {
        {&TestNotePad::OnDelete, IDNO, {L"甲改", L"乙"}},
        {&TestNotePad::OnDelete, IDYES, {L"乙"}},
        {&TestNotePad::OnClear, IDNO, {L"乙"}},
        {&TestNotePad::OnClear, IDYES, {}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        list.SetCurSel(0);
        pad.reply = steps[i].reply;
        const int asked = pad.asked;
        (pad.*steps[i].action)();
        EXPECT_EQ(pad.asked, asked + 1) << i;
        EXPECT_EQ(StoreTitles(), steps[i].after) << i;
        EXPECT_EQ(list.GetCount(), int(steps[i].after.size())) << i;
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(std::wstring(CUserNoteInfoManager::GetUserNoteFolder(key).GetString()))));
    pad.DestroyWindow();
}

// A new note is dated by the market's clock (here a day far from the computer's), so the
// editor's date and the stored note agree with the charts it is marked on.
struct NoteDialogsAtMarketTime : NoteDialogs {
    void SetUp() override
    {
        setenv("VEXA_MARKET_TIME", "2026-08-31 10:05", 1);
        NoteDialogs::SetUp();
    }
    void TearDown() override
    {
        NoteDialogs::TearDown();
        unsetenv("VEXA_MARKET_TIME");
    }
};

TEST_F(NoteDialogsAtMarketTime, NewNoteTakesTheMarketsDate)
{
    CMerch* merch = FirstMerch();
    ASSERT_NE(merch, nullptr);
    const CMerchKey key(merch->m_MerchInfo.m_iMarketId, merch->m_MerchInfo.m_StrMerchCode);
    TestNotePad pad;
    ASSERT_TRUE(pad.Create(CDlgNotePad::IDD, frame));
    pad.SetMerch(merch);
    pad.OpenDialy(CDlgNotePad::kModeDiary, nullptr, nullptr);
    T_UserNoteInfo undated;  // the editor leaves the date it was given
    undated.m_StrTitle = L"收盘后";
    pad.edits = {undated};
    pad.OnWrite();
    std::vector<T_UserNoteInfo> notes;
    CUserNoteInfoManager::Instance().ResetForTest();
    CUserNoteInfoManager::Instance().GetUserNotesHeaderArray(key, notes);
    ASSERT_EQ(notes.size(), 1u);
    const CTime at = notes[0].m_Time.ToLocalTime();
    EXPECT_EQ(at.GetYear() * 10000 + at.GetMonth() * 100 + at.GetDay(), 20260831);
    EXPECT_LE(std::llabs(static_cast<long long>(notes[0].m_Time.GetTime() - center->GetServerTime().GetTime())), 120);
    pad.DestroyWindow();
}

// The buttons follow the mode: the information mines are only listed and read.
TEST_F(NoteDialogs, PanelButtonsFollowTheMode)
{
    CMerch* merch = FirstMerch();
    ASSERT_NE(merch, nullptr);
    T_UserNoteInfo note;
    CUserNoteInfoManager::InitNewUserNote(note);
    note.m_MerchKey = CMerchKey(merch->m_MerchInfo.m_iMarketId, merch->m_MerchInfo.m_StrMerchCode);
    note.m_StrTitle = L"一条";
    ASSERT_TRUE(CUserNoteInfoManager::Instance().NewUserNote(note));
    merch->m_mapLandMine[CGmtTime(2026, 12, 17, 0, 0, 0).GetTime()].push_back({1, 0, L"公告", L""});
    const struct Case {
        int mode;
        bool toggle, write, modify, del, clear;
        int lines;
    } cases[] = {
        {CDlgNotePad::kModeDiary, true, true, true, true, true, 1},
        {CDlgNotePad::kModeMines, true, false, false, false, false, 1},
    };
    TestNotePad pad;
    ASSERT_TRUE(pad.Create(CDlgNotePad::IDD, frame));
    pad.SetMerch(merch);
    for (const Case& c : cases) {
        pad.OpenDialy(c.mode, nullptr, nullptr);
        EXPECT_EQ(pad.GetMode(), c.mode);
        EXPECT_EQ(pad.GetList().GetCount(), c.lines) << c.mode;
        EXPECT_EQ(Enabled(pad, CDlgNotePad::IDC_TOGGLE), c.toggle) << c.mode;
        EXPECT_EQ(Enabled(pad, CDlgNotePad::IDC_WRITE), c.write) << c.mode;
        EXPECT_EQ(Enabled(pad, CDlgNotePad::IDC_MODIFY), c.modify) << c.mode;
        EXPECT_EQ(Enabled(pad, CDlgNotePad::IDC_DELETE), c.del) << c.mode;
        EXPECT_EQ(Enabled(pad, CDlgNotePad::IDC_CLEAR), c.clear) << c.mode;
    }
    merch->m_mapLandMine.clear();
    pad.DestroyWindow();
}

// The frame's diary and information-mine commands show the one panel, in the asked mode, and the
// keyboard spirit's numbers reach it the same way. Pictures in both skins (note_pad_*.png).
TEST_F(NoteDialogs, FrameShowsTheOnePanel)
{
    const struct Case {
        UINT command;
        int mode;
    } cases[] = {{46009, CDlgNotePad::kModeDiary}, {46033, CDlgNotePad::kModeMines}, {46009, CDlgNotePad::kModeDiary}};
    CDlgNotePad* first = nullptr;
    for (const Case& c : cases) {
        ::SendMessageW(hFrame, WM_COMMAND, c.command, 0);
        pt::Pump();
        CDlgNotePad* pad = GetNotePadDialog(false);
        ASSERT_NE(pad, nullptr) << c.command;
        if (!first)
            first = pad;
        EXPECT_EQ(pad, first);
        EXPECT_TRUE(::IsWindow(pad->GetSafeHwnd()));
        EXPECT_TRUE(pad->IsWindowVisible()) << c.command;
        EXPECT_EQ(pad->GetMode(), c.mode) << c.command;
    }
    CDlgNotePad* pad = GetNotePadDialog(false);
    pad->SetMerch(FirstMerch());
    for (int skin : {ESTBlack, ESTWhite}) {
        ::SendMessageW(hFrame, WM_COMMAND, skin == ESTBlack ? CMainFrame::SettingsCmd::SkinBlack : CMainFrame::SettingsCmd::SkinWhite, 0);
        pt::Pump();
        frame->MoveWindow(0, 0, 1400, 800);
        pt::Pump();
        // The panel fills its bar at the frame's new size.
        CRect rcBar, rcPad;
        pad->GetParent()->GetClientRect(&rcBar);
        pad->GetWindowRect(&rcPad);
        EXPECT_EQ(rcPad.Width(), rcBar.Width());
        EXPECT_GT(rcBar.Width(), 1000);
        EXPECT_TRUE(pt::RenderToPng(hFrame, pt::OutputPath(skin == ESTBlack ? "note_pad_black.png" : "note_pad_white.png")));
    }
    ::SendMessageW(hFrame, WM_COMMAND, CMainFrame::SettingsCmd::SkinBlack, 0);
    pt::Pump();
}

namespace {

T_UserNoteInfo DatedNote(const wchar_t* title, const CGmtTime& time)
{
    T_UserNoteInfo n;
    n.m_StrTitle = title;
    n.m_Time = time;
    return n;
}

std::vector<CString> NoteTitles(const std::vector<T_UserNoteInfo>& notes)
{
    std::vector<CString> out;
    for (const auto& n : notes)
        out.push_back(n.m_StrTitle);
    return out;
}

T_LandMineTitle MineAt(int id, const wchar_t* time, const wchar_t* title, int size = 100)
{
    T_LandMineTitle t;
    t.m_iInfoIndex = id;
    t.m_StrTitle = title;
    t.m_StrUpdateTime = time;
    t.m_iConLen = size;
    return t;
}

struct NoteKLine : CIoViewKLine {
    using CIoViewKLine::OpenInvestDiaryHook;
    using CIoViewKLine::OpenNotePad;
};
struct NoteTrend : CIoViewTrend {
    using CIoViewTrend::ShowMineNotePad;
};

struct NoteViews {
    NoteKLine kline;
    NoteTrend trend;
    explicit NoteViews(CMerch* merch)
    {
        kline.m_pMerchXml = merch;
        trend.m_pMerchXml = merch;
    }
};

}  // namespace

// Where a new note's line goes: where the store's order puts it, the selection staying on its note;
// a changed time moves the note, an unchanged one keeps its line; opening at a time selects the
// newest note of that day.
TEST_F(NoteDialogs, DiaryLinesFollowTheStoresOrder)
{
    CMerch* merch = FirstMerch();
    ASSERT_NE(merch, nullptr);
    TestNotePad pad;
    ASSERT_TRUE(pad.Create(CDlgNotePad::IDD, frame));
    pad.SetMerch(merch);
    pad.OpenDialy(CDlgNotePad::kModeDiary, nullptr, nullptr);
    CListBox& list = pad.GetList();
    auto SelectedTitle = [&] {
        const int sel = list.GetCurSel();
        for (const auto& n : pad.GetNotes())
            if (sel >= 0 && n.m_uUniqueId == uint32_t(list.GetItemData(sel)))
                return n.m_StrTitle;
        return CString(L"-");
    };
    pad.edits = {DatedNote(L"中", CGmtTime(2026, 12, 10, 1, 0, 0)), DatedNote(L"早", CGmtTime(2026, 12, 5, 1, 0, 0))};
    pad.OnWrite();
    pad.OnWrite();
    list.SetCurSel(0);
    const struct Step {
        T_UserNoteInfo edit;
        bool modify;  // else written new
        std::vector<CString> order;
        const wchar_t* selected;
    } steps[] = {
        {DatedNote(L"最早", CGmtTime(2026, 12, 1, 1, 0, 0)), false, {L"中", L"早", L"最早"}, L"中"},  // appended
        {DatedNote(L"最新", CGmtTime(2026, 12, 20, 1, 0, 0)), false, {L"最新", L"中", L"早", L"最早"}, L"中"},
        {DatedNote(L"中改", CGmtTime(0)), true, {L"最新", L"中改", L"早", L"最早"}, L"中改"},  // same time: in place
        {DatedNote(L"中再改", CGmtTime(2026, 11, 1, 1, 0, 0)), true, {L"最新", L"早", L"最早", L"中再改"}, L"中再改"},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        pad.edits = {steps[i].edit};
        if (steps[i].modify)
            pad.OnModify();
        else
            pad.OnWrite();
        EXPECT_EQ(NoteTitles(pad.GetNotes()), steps[i].order) << i;
        ASSERT_EQ(list.GetCount(), int(steps[i].order.size())) << i;
        for (int k = 0; k < list.GetCount(); ++k) {
            CString line;
            list.GetText(k, line);
            EXPECT_NE(line.Find(steps[i].order[size_t(k)]), -1) << i << " line " << k;
            EXPECT_EQ(uint32_t(list.GetItemData(k)), pad.GetNotes()[size_t(k)].m_uUniqueId) << i << " line " << k;
        }
        EXPECT_EQ(SelectedTitle(), CString(steps[i].selected)) << i;
    }
    EXPECT_EQ(pad.refreshed, 6) << "every stored change refreshes the active view's marks";

    // Two notes on one day: opening at any time of that day selects the newer one.
    pad.edits = {DatedNote(L"同日早", CGmtTime(2026, 12, 5, 0, 30, 0)), DatedNote(L"同日晚", CGmtTime(2026, 12, 5, 9, 0, 0))};
    pad.OnWrite();
    pad.OnWrite();
    const CGmtTime at(2026, 12, 5, 3, 0, 0);
    pad.OpenDialy(CDlgNotePad::kModeDiary, &at, nullptr);
    EXPECT_EQ(SelectedTitle(), CString(L"同日晚"));
    pad.DestroyWindow();
}

// A change that does not reach the disk is told and leaves the diary as it was on disk.
TEST_F(NoteDialogs, FailedDiaryChangesAreTold)
{
    CMerch* merch = FirstMerch();
    ASSERT_NE(merch, nullptr);
    const CMerchKey key(merch->m_MerchInfo.m_iMarketId, merch->m_MerchInfo.m_StrMerchCode);
    TestNotePad pad;
    ASSERT_TRUE(pad.Create(CDlgNotePad::IDD, frame));

    // No merchandise yet: nothing can be stored.
    pad.OpenDialy(CDlgNotePad::kModeDiary, nullptr, nullptr);
    pad.edits = {DatedNote(L"无处", CGmtTime(2026, 12, 1, 1, 0, 0))};
    pad.OnWrite();
    EXPECT_TRUE(Contains(toasts, L"添加投资日记失败"));

    pad.SetMerch(merch);
    pad.OpenDialy(CDlgNotePad::kModeDiary, nullptr, nullptr);
    pad.edits = {DatedNote(L"甲", CGmtTime(2026, 12, 10, 1, 0, 0)), DatedNote(L"乙", CGmtTime(2026, 12, 5, 1, 0, 0))};
    pad.OnWrite();
    pad.OnWrite();
    ASSERT_EQ(pad.GetList().GetCount(), 2);
    // Nothing can be written any more (a full disk).
    platform::sys::SetAtomicWriteFault(0);
    const struct Case {
        void (TestNotePad::*action)();
        const wchar_t* told;
    } cases[] = {{&TestNotePad::OnModify, L"修改投资日记失败"}, {&TestNotePad::OnDelete, L"删除投资日记失败"}};
    for (const Case& c : cases) {
        toasts.clear();
        pad.GetList().SetCurSel(0);
        pad.edits = {DatedNote(L"甲改", CGmtTime(0))};
        (pad.*c.action)();
        EXPECT_TRUE(Contains(toasts, c.told)) << std::string(CW2A(c.told, CP_UTF8));
        EXPECT_FALSE(Contains(toasts, L"成功"));
        EXPECT_EQ(NoteTitles(pad.GetNotes()), (std::vector<CString>{L"甲", L"乙"}));
        EXPECT_EQ(pad.GetList().GetCount(), 2);
    }
    platform::sys::SetAtomicWriteFault(-1);
    // The first note's text is still there for the list that names it.
    CUserNoteInfoManager::Instance().ResetForTest();
    std::vector<T_UserNoteInfo> notes;
    CUserNoteInfoManager::Instance().GetUserNotesHeaderArray(key, notes);
    EXPECT_EQ(NoteTitles(notes), (std::vector<CString>{L"甲", L"乙"}));

    // Deleting the last note takes the merchandise's folder: the panel is empty and says nothing.
    pad.OpenDialy(CDlgNotePad::kModeDiary, nullptr, nullptr);
    toasts.clear();
    for (int i = 0; i < 2; ++i) {
        pad.GetList().SetCurSel(0);
        pad.OnDelete();
    }
    EXPECT_TRUE(toasts.empty());
    EXPECT_EQ(pad.GetList().GetCount(), 0);
    EXPECT_FALSE(CUserNoteInfoManager::HasUserNoteFiles(key));
    EXPECT_FALSE(Enabled(pad, CDlgNotePad::IDC_CLEAR));
    EXPECT_FALSE(Enabled(pad, CDlgNotePad::IDC_MODIFY));
    pad.DestroyWindow();
}

// A mine's line: its date in the history, its local time of day for one day's mines; time texts
// that are not a full time keep what they say.
TEST(NoteMines, LinesShowTheTimeTheTextHolds)
{
    const struct Case {
        const wchar_t* time;  // GMT, as the service writes it
        const wchar_t* history;
        const wchar_t* realtime;
    } cases[] = {
        {L"2026-12-17 02:05:09", L"2026-12-17", L"10:05:09"},
        {L"2026-12-16 17:30:00", L"2026-12-17", L"01:30:00"},  // the next local day
        {L"2026-12-17 盘后", L"2026-12-17", L"盘后"},
        {L"2026-12-17", L"2026-12-17", L"2026-12-17"},
        {L"2026-12-17 ", L"2026-12-17", L"2026-12-17 "},
        {L"盘前 提示", L"盘前", L"提示"},
        {L"昨日", L"昨日", L"昨日"},
        {L"", L"", L""},
    };
    for (const Case& c : cases) {
        const T_LandMineTitle mine = MineAt(1, c.time, L"公告", 321);
        EXPECT_EQ(CDlgNotePad::GetLandMineString(mine, true), CString(c.history) + L"  公告 (321B)")
            << std::string(CW2A(c.time, CP_UTF8));
        EXPECT_EQ(CDlgNotePad::GetLandMineString(mine, false), CString(c.realtime) + L"  公告 (321B)")
            << std::string(CW2A(c.time, CP_UTF8));
    }
}

// One day's mines are those whose time text lies in that local day (as GMT text); the history
// takes them all, in the map's order.
TEST(NoteMines, OneDayTakesTheLocalDaysMines)
{
    LandMineMap mines;
    const struct Row {
        int64_t key;
        const wchar_t* time;
        bool inDay;
    } rows[] = {
        {1, L"2026-12-16 15:59:59", false}, {2, L"2026-12-16 16:00:00", true}, {3, L"2026-12-17 07:00:00", true},
        {4, L"2026-12-17 15:59:59", true},  {5, L"2026-12-17 16:00:00", false}, {6, L"", false},
        {7, L"2026-12-17 盘后", false},
    };
    for (const Row& r : rows)
        mines[r.key].push_back(MineAt(int(r.key), r.time, L"t"));
    const CGmtTime day(2026, 12, 17, 6, 0, 0);  // 14:00 local on the 17th
    std::vector<int> want, all;
    for (const Row& r : rows) {
        all.push_back(int(r.key));
        if (r.inDay)
            want.push_back(int(r.key));
    }
    auto Ids = [](const std::vector<T_LandMineTitle>& a) {
        std::vector<int> out;
        for (const auto& m : a)
            out.push_back(m.m_iInfoIndex);
        return out;
    };
    EXPECT_EQ(Ids(CDlgNotePad::BuildLandMineArray(mines, false, day)), want);
    EXPECT_EQ(Ids(CDlgNotePad::BuildLandMineArray(mines, true, day)), all);
}

// The docked panel's mines follow the active view: one trading day with times while a trend view
// is active, every mine with dates otherwise; the list is asked for up to the day after the market
// clock, a mine's content by its id.
TEST_F(NoteDialogs, MinePanelFollowsTheActiveViewsKind)
{
    CMerch* merch = FirstMerch();
    ASSERT_NE(merch, nullptr);
    const LandMineMap keptMines = merch->m_mapLandMine;
    merch->m_mapLandMine.clear();
    merch->m_mapLandMine[CGmtTime(2026, 12, 10, 1, 0, 0).GetTime()].push_back(MineAt(11, L"2026-12-10 01:00:00", L"旧公告"));
    merch->m_mapLandMine[CGmtTime(2026, 12, 17, 2, 5, 0).GetTime()].push_back(MineAt(12, L"2026-12-17 02:05:00", L"今日一"));
    merch->m_mapLandMine[CGmtTime(2026, 12, 17, 5, 41, 0).GetTime()].push_back(MineAt(13, L"2026-12-17 05:41:00", L"今日二"));
    NoteViews views(merch);
    TestNotePad pad;
    pad.ownActive = true;
    pad.active = &views.kline;
    pad.trendDay = CGmtTime(2026, 12, 17, 0, 0, 0);
    ASSERT_TRUE(pad.Create(CDlgNotePad::IDD, frame));
    pad.ShowWindow(SW_SHOW);
    pad.OpenDialy(CDlgNotePad::kModeMines, nullptr, nullptr);
    const CString name = merch->m_MerchInfo.m_StrMerchCnName, code = merch->m_MerchInfo.m_StrMerchCode;

    ASSERT_FALSE(pad.requests.empty());
    const CMmiNewsReqLandMine& req = pad.requests.back();
    EXPECT_EQ(req.m_StrMerchCode, code);
    EXPECT_EQ(req.m_iIndexInfo, 4);
    EXPECT_EQ(req.m_iCount, 200);
    EXPECT_EQ(req.m_iInfoType, 2);
    CGmtTime tomorrow = center->GetServerTime() + CGmtTimeSpan(86400);
    SaveDay(tomorrow);
    EXPECT_EQ(req.m_StrUpdateTime, tomorrow.Format(L"%Y-%m-%d 00:00:00"));

    const struct Step {
        CIoViewBase* view;
        bool history;
        const wchar_t* title;
        std::vector<CString> lines;
    } steps[] = {
        {&views.kline, true, L"信息地雷", {L"2026-12-10  旧公告 (100B)", L"2026-12-17  今日一 (100B)", L"2026-12-17  今日二 (100B)"}},
        {&views.trend, false, L"实时信息地雷", {L"10:05:00  今日一 (100B)", L"13:41:00  今日二 (100B)"}},
        {&views.kline, true, L"信息地雷", {L"2026-12-10  旧公告 (100B)", L"2026-12-17  今日一 (100B)", L"2026-12-17  今日二 (100B)"}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        pad.active = steps[i].view;
        pad.Idle();
        pt::Pump();
        EXPECT_EQ(pad.IsHistory(), steps[i].history) << i;
        EXPECT_EQ(Lines(pad.GetList()), steps[i].lines) << i;
        CString title;
        pad.GetWindowText(title);
        EXPECT_EQ(title, CString(steps[i].title) + L" [" + name + L"-" + code + L"]") << i;
        EXPECT_EQ(pad.GetLabelText(), title) << i;
    }

    // A trend view without its trading day yet leaves the history as it is.
    pad.trendDayKnown = false;
    pad.active = &views.trend;
    pad.Idle();
    pt::Pump();
    EXPECT_TRUE(pad.IsHistory());

    // Reading a mine asks for its content once; its arrival refreshes the reader only.
    pad.GetList().SetCurSel(1);
    pad.requests.clear();
    pad.OnToggle();
    ASSERT_TRUE(pad.IsReaderShown());
    ASSERT_EQ(pad.requests.size(), 1u);
    EXPECT_EQ(pad.requests[0].m_iIndexInfo, 12);
    EXPECT_EQ(pad.requests[0].m_iCount, 10000);
    EXPECT_EQ(pad.requests[0].m_iInfoType, 0);
    EXPECT_EQ(pad.GetLabelText(), CString(L"2026-12-17  今日一 (100B)"));
    T_LandMineTitle& shown = merch->m_mapLandMine[CGmtTime(2026, 12, 17, 2, 5, 0).GetTime()].front();
    shown.m_bContent = TRUE;
    shown.m_StrContent = L"今日一的正文";
    CMmiNewsRespLandMine reply;
    reply.m_iMarketId = merch->m_MerchInfo.m_iMarketId;
    reply.m_StrMerchCode = code;
    pad.OnNewsResponse(1, &reply, merch);
    pt::Pump();
    CString text;
    pad.GetReader().GetWindowText(text);
    EXPECT_EQ(text, CString(L"今日一的正文"));
    EXPECT_EQ(pad.requests.size(), 1u) << "no second request for a content that came";

    // A new mine rebuilds the list; the selection stays on its line's text.
    merch->m_mapLandMine[CGmtTime(2026, 12, 1, 1, 0, 0).GetTime()].push_back(MineAt(14, L"2026-12-01 01:00:00", L"更早"));
    pad.OnNewsResponse(2, &reply, merch);
    pt::Pump();
    EXPECT_EQ(pad.GetList().GetCount(), 4);
    EXPECT_EQ(pad.GetList().GetCurSel(), 2);
    EXPECT_TRUE(pad.IsReaderShown());
    pad.GetReader().GetWindowText(text);
    EXPECT_EQ(text, CString(L"今日一的正文"));
    EXPECT_EQ(pad.requests.size(), 1u);

    // Replies about other merchandise or of other kinds are not the panel's business.
    CMmiNewsRespNewsContent other;
    const int lines = pad.GetList().GetCount();
    merch->m_mapLandMine[CGmtTime(2026, 11, 1, 1, 0, 0).GetTime()].push_back(MineAt(15, L"2026-11-01 01:00:00", L"不报"));
    pad.OnNewsResponse(3, &other, merch);
    pad.OnNewsResponse(3, &reply, nullptr);
    pt::Pump();
    EXPECT_EQ(pad.GetList().GetCount(), lines);
    pad.DestroyWindow();
    merch->m_mapLandMine = keptMines;
}

// The popup of the K-line's "投资日记": a window of its own, centred on the frame, that lists
// every mine with dates even with a trend view; Esc closes its window and a new show makes one.
TEST_F(NoteDialogs, DiaryPopupOpensFromTheKLineMenu)
{
    CMerch* merch = FirstMerch();
    ASSERT_NE(merch, nullptr);
    NoteViews views(merch);
    views.kline.OpenInvestDiaryHook();  // the chart menu's 投资日记 (46895)
    CDlgDialy* dlg = GetDialyDialog(false);
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(::IsWindow(dlg->GetSafeHwnd()));
    EXPECT_TRUE(dlg->IsWindowVisible());
    EXPECT_EQ(dlg->GetMode(), CDlgNotePad::kModeDiary);
    CString title;
    dlg->GetWindowText(title);
    EXPECT_EQ(title, L"投资日记 [" + merch->m_MerchInfo.m_StrMerchCnName + L"-" + merch->m_MerchInfo.m_StrMerchCode + L"]");
    CRect rcDlg, rcFrame;
    dlg->GetWindowRect(&rcDlg);
    frame->GetWindowRect(&rcFrame);
    EXPECT_NEAR(rcDlg.CenterPoint().x, rcFrame.CenterPoint().x, 2);
    EXPECT_EQ(::GetParent(dlg->GetSafeHwnd()) == hFrame || ::GetWindow(dlg->GetSafeHwnd(), GW_OWNER) == hFrame, true);

    ShowDialyDialog(CDlgNotePad::kModeMines, nullptr, &views.trend);
    EXPECT_TRUE(dlg->IsHistory()) << "the popup lists every mine";
    dlg->GetWindowText(title);
    EXPECT_EQ(title.Left(2), CString(L"资讯"));

    const HWND first = dlg->GetSafeHwnd();
    ::SendMessageW(first, WM_COMMAND, IDCANCEL, 0);
    pt::Pump();
    EXPECT_FALSE(::IsWindow(first));
    EXPECT_EQ(GetDialyDialog(false), dlg) << "the object stays for the next show";
    ShowDialyDialog(CDlgNotePad::kModeDiary, nullptr, &views.kline);
    EXPECT_TRUE(::IsWindow(dlg->GetSafeHwnd()));
    dlg->DestroyWindow();
}

// What the user sees of the diary and the mines, in both skins: the docked panel's diary list and a
// note read, the embedded market's mines of a stock and one read with its text, and the popup
// (note_*_black.png, note_*_white.png).
TEST_F(NoteDialogs, PanelPicturesInBothSkins)
{
    CMerch* merch = nullptr;
    ASSERT_TRUE(center->GetMerchManager()->FindMerch(L"600000", 1, merch));
    const CMerchKey key(1, L"600000");
    const struct Written {
        const wchar_t* title;
        const wchar_t* text;
        CGmtTime time;
        E_UserNoteWeather weather;
    } written[] = {
        {L"银行板块午后走弱，减仓一半", L"午后大盘回落，银行板块领跌。\r\n按计划在 8.20 附近减仓一半，留底仓观察年线支撑。", CGmtTime(2026, 12, 17, 6, 30, 0), EUNW_Cloudy},
        {L"年线附近建仓", L"股价回踩年线，成交缩量，分两笔买入。", CGmtTime(2026, 12, 3, 2, 15, 0), EUNW_Sunny},
        {L"关注分红预案", L"", CGmtTime(2026, 11, 20, 7, 45, 0), EUNW_Rain},
    };
    for (const Written& w : written) {
        T_UserNoteInfo n;
        CUserNoteInfoManager::InitNewUserNote(n);
        n.m_MerchKey = key;
        n.m_StrTitle = w.title;
        n.m_StrContent = w.text;
        n.m_Time = w.time;
        n.m_eWeather = w.weather;
        ASSERT_TRUE(CUserNoteInfoManager::Instance().NewUserNote(n));
    }
    auto Settle = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 200 && !done(); ++i) {
            center->WaitWorkerIdle(2000);
            pt::Pump();
        }
        return done();
    };
    NoteViews views(merch);
    frame->MoveWindow(0, 0, 1400, 800);
    for (int skin : {ESTBlack, ESTWhite}) {
        const char* suffix = skin == ESTBlack ? "_black.png" : "_white.png";
        ::SendMessageW(hFrame, WM_COMMAND, skin == ESTBlack ? CMainFrame::SettingsCmd::SkinBlack : CMainFrame::SettingsCmd::SkinWhite, 0);
        pt::Pump();
        frame->ShowNotePad(CDlgNotePad::kModeDiary, nullptr, &views.kline);
        pt::Pump();
        CDlgNotePad* pad = GetNotePadDialog(false);
        ASSERT_NE(pad, nullptr);
        ASSERT_EQ(pad->GetNotes().size(), std::size(written));
        EXPECT_TRUE(pt::RenderToPng(hFrame, pt::OutputPath(std::string("note_diary_list") + suffix)));
        ::SendMessageW(pad->GetSafeHwnd(), WM_COMMAND, CDlgNotePad::IDC_TOGGLE, 0);
        pt::Pump();
        ASSERT_TRUE(pad->IsReaderShown());
        EXPECT_NE(pad->GetLabelText().Find(written[0].title), -1);
        EXPECT_TRUE(pt::RenderToPng(hFrame, pt::OutputPath(std::string("note_diary_reader") + suffix)));

        // The mines come from the embedded market; the one read brings its text.
        frame->ShowNotePad(CDlgNotePad::kModeMines, nullptr, &views.kline);
        ASSERT_TRUE(Settle([&] { return pad->GetList().GetCount() > 10; }));
        EXPECT_TRUE(pt::RenderToPng(hFrame, pt::OutputPath(std::string("note_mines") + suffix)));
        pad->GetList().SetCurSel(pad->GetList().GetCount() - 1);
        ::SendMessageW(pad->GetSafeHwnd(), WM_COMMAND, CDlgNotePad::IDC_TOGGLE, 0);
        ASSERT_TRUE(Settle([&] {
            CString text;
            pad->GetReader().GetWindowText(text);
            return text.Find(L"仅供参考") >= 0;
        }));
        EXPECT_TRUE(pt::RenderToPng(hFrame, pt::OutputPath(std::string("note_mine_reader") + suffix)));

        ShowDialyDialog(CDlgNotePad::kModeDiary, nullptr, &views.kline);
        pt::Pump();
        CDlgDialy* dlg = GetDialyDialog(false);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->GetList().GetCount(), int(std::size(written)));
        EXPECT_TRUE(picture::SavedWithItsTexts(dlg->GetSafeHwnd(), std::string("note_popup") + suffix));
        dlg->DestroyWindow();
    }
    ::SendMessageW(hFrame, WM_COMMAND, CMainFrame::SettingsCmd::SkinBlack, 0);
    pt::Pump();
}

// A click on a chart's diary or mine mark opens the docked panel at the mark's time: the diary at
// that day's newest note, the mines at that day (K-line) or that moment of the trading day (trend).
TEST_F(NoteDialogs, ChartMarksOpenThePanelAtTheirTime)
{
    CMerch* merch = FirstMerch();
    ASSERT_NE(merch, nullptr);
    const CMerchKey key(merch->m_MerchInfo.m_iMarketId, merch->m_MerchInfo.m_StrMerchCode);
    for (const auto& [title, time] : {std::pair{L"前一天", CGmtTime(2026, 12, 9, 2, 0, 0)}, std::pair{L"当天早", CGmtTime(2026, 12, 10, 1, 0, 0)},
                                      std::pair{L"当天晚", CGmtTime(2026, 12, 10, 6, 0, 0)}}) {
        T_UserNoteInfo n;
        CUserNoteInfoManager::InitNewUserNote(n);
        n.m_MerchKey = key;
        n.m_StrTitle = title;
        n.m_Time = time;
        ASSERT_TRUE(CUserNoteInfoManager::Instance().NewUserNote(n));
    }
    const LandMineMap keptMines = merch->m_mapLandMine;
    merch->m_mapLandMine.clear();
    merch->m_mapLandMine[CGmtTime(2026, 12, 16, 1, 0, 0).GetTime()].push_back(MineAt(21, L"2026-12-16 01:00:00", L"昨日"));
    merch->m_mapLandMine[CGmtTime(2026, 12, 17, 0, 5, 0).GetTime()].push_back(MineAt(22, L"2026-12-17 00:05:00", L"早盘"));
    merch->m_mapLandMine[CGmtTime(2026, 12, 17, 5, 41, 0).GetTime()].push_back(MineAt(23, L"2026-12-17 05:41:00", L"午后"));
    NoteViews views(merch);
    auto Selected = [] {
        CDlgNotePad* pad = GetNotePadDialog(false);
        CString line;
        if (pad && pad->GetList().GetCurSel() >= 0)
            pad->GetList().GetText(pad->GetList().GetCurSel(), line);
        return line;
    };
    const struct Case {
        std::function<void()> click;
        int mode;
        bool history;             // mines: all of them with dates
        const wchar_t* selected;  // the selected line holds it
    } cases[] = {
        {[&] { views.kline.OpenNotePad(1, CGmtTime(2026, 12, 10, 3, 0, 0)); }, CDlgNotePad::kModeDiary, true, L"当天晚"},
        {[&] { views.kline.OpenNotePad(0, CGmtTime(2026, 12, 17, 5, 41, 0)); }, CDlgNotePad::kModeMines, true, L"2026-12-17  早盘"},
        {[&] { views.trend.ShowMineNotePad(CGmtTime(2026, 12, 17, 5, 41, 0)); }, CDlgNotePad::kModeMines, false, L"13:41:00  午后"},
        {[&] { views.kline.OpenNotePad(1, CGmtTime(2026, 12, 9, 8, 0, 0)); }, CDlgNotePad::kModeDiary, true, L"前一天"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        cases[i].click();
        CDlgNotePad* pad = GetNotePadDialog(false);
        ASSERT_NE(pad, nullptr) << i;
        EXPECT_TRUE(pad->IsWindowVisible()) << i;
        EXPECT_EQ(pad->GetMode(), cases[i].mode) << i;
        if (cases[i].mode == CDlgNotePad::kModeMines) {
            EXPECT_EQ(pad->IsHistory(), cases[i].history) << i;
        }
        EXPECT_NE(Selected().Find(cases[i].selected), -1) << i << ": " << std::string(CW2A(Selected(), CP_UTF8));
    }
    merch->m_mapLandMine = keptMines;
}
