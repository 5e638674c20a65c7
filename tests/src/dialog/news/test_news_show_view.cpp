// The news dialog and its news show view: the dialog's size from the configuration, the
// caption, the layout of heading, line, indented body and disclaimer, the scroll size and
// the header band that stays while the text scrolls under it. Pictures in both skins.
#include "dialog/news/DlgNews.h"
#include "dialog/news/NewsShowView.h"

#include "afx.h"
#include "config/ConfigManager.h"
#include "ctrlpack/SkinManager.h"
#include "platform_test.h"
#include "picture_checks.h"

#include <gtest/gtest.h>

#include <string>

// The configuration's disclaimer text and window sizes, as the system configuration sets them.
struct ConfigManagerTestAccess {
    static void SetNewsDisclaimer(const CString& Str) { CConfigManager::Instance()->m_StrResponsbility = Str; }
    static void SetNewsWndSizes(const CArray<CWndSize, const CWndSize&>& a)
    {
        CConfigManager::Instance()->m_aWndSizes.Copy(a);
    }
    static const CArray<CWndSize, const CWndSize&>& NewsWndSizes() { return CConfigManager::Instance()->m_aWndSizes; }
};

namespace {

namespace pt = platform::test;

constexpr COLORREF kBack = RGB(240, 255, 240);

class NewsShow : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved.Copy(ConfigManagerTestAccess::NewsWndSizes());
        savedDisclaimer = CConfigManager::Instance()->GetResponsbility();
        iSkin = CSkinManager::GetSkinType();
        owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP | WS_VISIBLE, 20, 20, 760, 560, nullptr, nullptr);
    }
    void TearDown() override
    {
        if (dlg.m_hWnd)
            dlg.DestroyWindow();
        owner.DestroyWindow();
        pt::Pump();
        ConfigManagerTestAccess::SetNewsWndSizes(saved);
        ConfigManagerTestAccess::SetNewsDisclaimer(savedDisclaimer);
        CSkinManager::Ins()->ChangeSkinType(iSkin, CString(), false);
    }
    void Open(const CString& title, const CString& line, const CString& body)
    {
        dlg.m_StrTitle = title;
        dlg.m_StrTime = line;
        dlg.m_StrBody = body;
        ASSERT_TRUE(dlg.Create(CDlgNews::IDD, &owner));
        dlg.ShowWindow(SW_SHOW);
        pt::Pump();
        ASSERT_NE(dlg.GetNewsView(), nullptr);
    }
    static std::wstring Text(const CString& s) { return std::wstring(s.GetString()); }

    CArray<CWndSize, const CWndSize&> saved;
    CString savedDisclaimer;
    int iSkin = 0;
    CWnd owner;
    CDlgNews dlg{&owner};
};

} // namespace

TEST_F(NewsShow, TheDialogTakesItsSizeFromTheJpzxEntryElseItsDefaultCentredOnItsOwner)
{
    struct Case {
        const char* what;
        std::vector<CWndSize> sizes;
        CString title;
        CSize expected;
        std::wstring caption;
    };
    CWndSize other{L"jpzx", L"", 500, 300}, jpzx{L"Jpzx", L"精品资讯", 700, 500}, second{L"Jpzx", L"", 400, 400};
    const Case cases[] = {
        {"no entry", {}, L"标题一", CSize(672, 448), L"标题一"},
        {"the name is compared exactly", {other}, L"标题二", CSize(672, 448), L"标题二"},
        {"the first Jpzx entry", {other, jpzx, second}, L"标题三", CSize(700, 500), L"标题三"},
        {"an empty caption keeps the template's", {}, L"", CSize(672, 448), L"资讯"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CArray<CWndSize, const CWndSize&> a;
        for (const CWndSize& s : c.sizes)
            a.Add(s);
        ConfigManagerTestAccess::SetNewsWndSizes(a);
        Open(c.title, L"12/17/2026 14:35", L"正文");
        CRect rc, rcOwner;
        dlg.GetWindowRect(&rc);
        owner.GetWindowRect(&rcOwner);
        EXPECT_EQ(rc.Size(), c.expected);
        EXPECT_LE(std::abs(rc.CenterPoint().x - rcOwner.CenterPoint().x), 1);
        EXPECT_LE(std::abs(rc.CenterPoint().y - rcOwner.CenterPoint().y), 1);
        CString caption;
        dlg.GetWindowText(caption);
        EXPECT_EQ(Text(caption), c.caption);
        // The view fills the client area; the template's edit and frame stay hidden.
        CRect rcClient, rcView;
        dlg.GetClientRect(&rcClient);
        dlg.GetNewsView()->GetWindowRect(&rcView);
        dlg.ScreenToClient(&rcView);
        EXPECT_EQ(rcView, rcClient);
        EXPECT_FALSE(dlg.GetDlgItem(CDlgNews::IDC_EDIT_BODY)->IsWindowVisible());
        EXPECT_FALSE(dlg.GetDlgItem(CDlgNews::IDC_FRAME)->IsWindowVisible());
        // The focus goes to the view (again after the one-shot timer).
        pt::MakeTimersDue(dlg.m_hWnd);
        pt::Pump();
        EXPECT_EQ(::GetFocus(), dlg.GetNewsView()->m_hWnd);
        dlg.DestroyWindow();
        pt::Pump();
    }
}

TEST_F(NewsShow, TheTextRunsAreHeadingLineIndentedBodyAndTheDisclaimer)
{
    struct Case {
        const char* what;
        CString disclaimer;
    };
    for (const Case& c : {Case{"with the configured text", L"本资讯仅供参考，不构成投资建议。"}, Case{"without it", L""}}) {
        SCOPED_TRACE(c.what);
        ConfigManagerTestAccess::SetNewsDisclaimer(c.disclaimer);
        Open(L"央行开展逆回购", L"2026-12-17 14:35", L"一行正文");
        const auto& entries = dlg.GetNewsView()->GetTextLable().GetEntries();
        std::vector<std::wstring> texts;
        for (const CGraphTextLine& e : entries)
            texts.push_back(e.m_bSeparator ? L"<rule>" : Text(e.m_StrText));
        std::vector<std::wstring> expected = {L"央行开展逆回购", L"\n", L"2026-12-17 14:35", L"\n", L"<rule>", L"\n",
                                              L"\x3000\x3000一行正文", L"\n\n", L"\r\n", L"<rule>", L"\n", L"【免责声明】"};
        if (!c.disclaimer.IsEmpty())
            expected.push_back(Text(c.disclaimer));
        EXPECT_EQ(texts, expected);
        // Positions advance by each run's length as laid down.
        std::vector<int> positions;
        for (const CGraphTextLine& e : entries)
            positions.push_back(e.m_iPos);
        std::vector<int> expectedPos = {0, 8, 9, 26, 27, 29, 30, 36, 38, 39, 40, 41};
        if (!c.disclaimer.IsEmpty())
            expectedPos.push_back(47);
        EXPECT_EQ(positions, expectedPos);
        EXPECT_EQ(entries[0].m_Font.m_iHeight, -17);
        EXPECT_EQ(entries[0].m_Font.m_iWeight, 600);
        EXPECT_EQ(entries[0].m_iMode, CGraphTextLine::kTextCentred);
        EXPECT_EQ(entries[6].m_Font.m_clrText, RGB(0, 0, 0));
        EXPECT_EQ(entries[9].m_clrLine, RGB(153, 0, 0));
        EXPECT_EQ(entries[9].m_iMode, CGraphTextLine::kLineThick);
        // The one-line body is laid out on one line behind its indentation.
        int bodyLines = 0;
        for (const auto& line : dlg.GetNewsView()->GetTextLable().GetLines())
            for (const auto& piece : line.m_aPieces)
                if (piece.m_iRun == 6) {
                    ++bodyLines;
                    EXPECT_EQ(Text(piece.m_StrText), L"\x3000\x3000一行正文");
                }
        EXPECT_EQ(bodyLines, 1);
        dlg.DestroyWindow();
        pt::Pump();
    }
}

TEST_F(NewsShow, ALongerBodyEnlargesTheScrollSizeAndTheSameTextsLeaveIt)
{
    Open(L"标题", L"时间", L"短正文");
    CNewsShowView* view = dlg.GetNewsView();
    const CSize first = view->GetScrollSize();
    const CSize label = view->GetTextLable().GetTextMaxSize();
    EXPECT_EQ(first, CSize(label.cx + 1, label.cy + view->GetHeaderHeight() + 1));
    EXPECT_TRUE(view->HasHeaderPicture());
    EXPECT_EQ(view->GetHeaderHeight(), 36 + 20);
    CString longBody;
    for (int i = 0; i < 40; ++i)
        longBody += L"沪深两市成交额较上一交易日放大，银行保险板块领涨，科技股震荡整理。";
    view->SetNewsContent(L"标题", L"时间", longBody);
    const CSize longer = view->GetScrollSize();
    EXPECT_GT(longer.cy, first.cy + 300);
    EXPECT_EQ(view->GetTotalSize(), longer);
    view->SetNewsContent(L"标题", L"时间", longBody);
    EXPECT_EQ(view->GetScrollSize(), longer);
    // Back to the short body: the range shrinks again.
    view->SetNewsContent(L"标题", L"时间", L"短正文");
    EXPECT_EQ(view->GetScrollSize(), first);
}

TEST_F(NewsShow, ScrollingMovesTheTextUnderTheHeaderBandWhichStays)
{
    CString body;
    for (int i = 0; i < 30; ++i)
        body += L"第一段落的文字内容在这里重复出现以便占满多行。";
    Open(L"沪指收涨0.52%", L"12/17/2026 14:35", body);
    CNewsShowView* view = dlg.GetNewsView();
    const int band = view->GetHeaderHeight();
    view->Invalidate();
    pt::Pump();
    const pt::Capture before = pt::CaptureWindow(view->m_hWnd);
    view->ScrollToPosition(CPoint(0, 120));
    view->Invalidate();
    pt::Pump();
    ASSERT_EQ(view->GetScrollPosition().y, 120);
    const pt::Capture after = pt::CaptureWindow(view->m_hWnd);
    int bandChanged = 0, textChanged = 0;
    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < 400; ++x) {
            const bool changed = before.at(x, y) != after.at(x, y);
            (y < band ? bandChanged : textChanged) += changed;
        }
    EXPECT_EQ(bandChanged, 0);
    EXPECT_GT(textChanged, 500);
    // The band is the news background with the brand caption in its colour.
    int orange = 0;
    for (int y = 0; y < band; ++y)
        for (int x = 0; x < 300; ++x) {
            const COLORREF c = after.at(x, y);
            orange += GetRValue(c) > 230 && GetGValue(c) > 150 && GetGValue(c) < 200 && GetBValue(c) < 60;
        }
    EXPECT_GT(orange, 40);
    EXPECT_EQ(after.at(after.width - 25, band + 2), kBack);
    // The wheel scrolls further down.
    pt::Wheel(view->m_hWnd, 200, 200, -120);
    pt::Pump();
    EXPECT_GT(view->GetScrollPosition().y, 120);
}

TEST_F(NewsShow, PicturesInBothSkins)
{
    ConfigManagerTestAccess::SetNewsDisclaimer(L"本资讯仅供参考，不构成投资建议。投资者据此操作，风险自担。");
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        Open(L"上证指数报3312.45点，涨0.52%", L"12/17/2026 14:35",
             L"截至14:35，上证指数报3312.45点，较前一交易日涨0.52%，深证成指涨0.61%，创业板指涨0.83%。两市成交额"
             L"合计8215亿元，较上一交易日放大。\n银行、保险板块表现活跃，半导体板块震荡整理。");
        EXPECT_TRUE(picture::SavedWithItsTexts(dlg.m_hWnd, skin ? "news_dialog_white.png" : "news_dialog_black.png"));
        dlg.DestroyWindow();
        pt::Pump();
    }
}
