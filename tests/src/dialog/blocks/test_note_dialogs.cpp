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
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

class TestNotePad : public CDlgNotePad {
public:
    std::vector<T_UserNoteInfo> edits;  // what the editor answers, in turn; none left: cancelled
    int reply = IDYES;
    int asked = 0;
    using CDlgNotePad::OnClear;
    using CDlgNotePad::OnDelete;
    using CDlgNotePad::OnModify;
    using CDlgNotePad::OnToggle;
    using CDlgNotePad::OnWrite;

protected:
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
