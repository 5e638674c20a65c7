// The economic calendar tip: cards for the last events of a mark, stacked with their heights,
// the value colours, the tags split from their texts, the flag and importance icons, and the
// tip hiding itself when the pointer leaves. Pictures in both skins.
#include "dialog/news/DlgEconomicTip.h"

#include "afx.h"
#include "commonlib/CodeConvert.h"
#include "ctrlpack/SkinManager.h"
#include "platform_test.h"
#include "picture_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace pt = platform::test;

std::string Gbk(const wchar_t* s)
{
    return UnicodeToGbk32(s);
}

T_EconomicEvent Event(const wchar_t* time, const wchar_t* title, const char* prev, const char* expect,
                      const char* actual, const wchar_t* bullish, const wchar_t* bearish, const char* country,
                      const wchar_t* importance)
{
    T_EconomicEvent e;
    e.m_strTime = Gbk(time);
    e.m_strContent = Gbk(title);
    e.m_strLastValue = prev;
    e.m_strPredictValue = expect;
    e.m_strPublishValue = actual;
    e.m_strBullish = Gbk(bullish);
    e.m_strBearish = Gbk(bearish);
    e.m_bTwoInfluences = *bullish && *bearish;
    e.m_strCountry = country;
    e.m_strImportance = Gbk(importance);
    return e;
}

// A calendar of three events, the last one with two tags.
std::vector<T_EconomicEvent> Calendar()
{
    return {
        Event(L"20:30:00", L"美国11月零售销售月率", "0.4", "0.5", "0.7", L"利多美元", L"", "gbtb03", L"高"),
        Event(L"20:32:00", L"美国当周初请失业金人数(万)", "0.5", "1.2", "-3", L"", L"利空美元", "gbtb05", L"high"),
        Event(L"20:38:00", L"加拿大10月制造业销售月率", "1.2", "", "2", L"利多加元", L"利空美元", "xx99", L"middle"),
    };
}

CString LabelText(CDlgEconomicData* card, int id)
{
    CString s;
    card->GetLabel(id)->GetWindowText(s);
    return s;
}

class EconomicTip : public ::testing::Test {
protected:
    void SetUp() override
    {
        iSkin = CSkinManager::GetSkinType();
        ASSERT_TRUE(tip.Create(CDlgEconomicTip::IDD, nullptr));
        tip.MoveWindow(100, 100, CDlgEconomicTip::kWidth, 245);
        tip.ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        tip.DestroyWindow();
        pt::Pump();
        CSkinManager::Ins()->ChangeSkinType(iSkin, CString(), false);
    }
    int iSkin = 0;
    CDlgEconomicTip tip;
};

} // namespace

TEST_F(EconomicTip, TheLastEventsOfTheListAreStackedLastOnTopWithTheirHeights)
{
    struct Case {
        int count;
        std::vector<std::wstring> titles;  // top to bottom
        std::vector<int> heights;
    };
    const Case cases[] = {
        {2, {L"加拿大10月制造业销售月率", L"美国当周初请失业金人数(万)"}, {125, 120}},
        {3, {L"加拿大10月制造业销售月率", L"美国当周初请失业金人数(万)", L"美国11月零售销售月率"}, {125, 120, 120}},
        {5, {L"加拿大10月制造业销售月率", L"美国当周初请失业金人数(万)", L"美国11月零售销售月率"}, {125, 120, 120}},
        {0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        tip.AddCards(c.count, Calendar());
        ASSERT_EQ(tip.GetCards().size(), c.titles.size());
        int top = 0;
        for (size_t i = 0; i < c.titles.size(); ++i) {
            CDlgEconomicData* card = tip.GetCards()[i];
            EXPECT_EQ(std::wstring(card->GetTitle().GetString()), c.titles[i]);
            CRect rc;
            card->GetWindowRect(&rc);
            tip.ScreenToClient(&rc);
            EXPECT_EQ(rc, CRect(0, top, CDlgEconomicTip::kWidth, top + c.heights[i])) << i;
            EXPECT_TRUE(card->IsWindowVisible());
            top += c.heights[i];
        }
        EXPECT_EQ(tip.GetNextTop(), top);
        tip.ClearCards();
        EXPECT_TRUE(tip.GetCards().empty());
        EXPECT_EQ(tip.GetNextTop(), 0);
    }
}

TEST_F(EconomicTip, ACardShowsItsValuesInTheirColoursAndItsTagsApartFromTheirTexts)
{
    tip.AddCards(3, Calendar());
    ASSERT_EQ(tip.GetCards().size(), 3u);
    struct Case {
        size_t card;
        const wchar_t* time;
        const wchar_t *prev, *expect, *actual;
        COLORREF prevColour, expectColour, actualColour;
        const wchar_t *redTag, *redText, *greenTag, *greenText;
        bool flag, importance;
    };
    const COLORREF up = CDlgEconomicData::kValueUp, down = CDlgEconomicData::kValueDown;
    const Case cases[] = {
        // "1.2" reads as 1 (red), "" and "2": green and red.
        {0, L"20:38:00", L"1.2", L"", L"2", up, down, up, L"利多", L"加元", L"利空", L"美元", false, true},
        // "0.5" reads as 0 (green), "-3" too.
        {1, L"20:32:00", L"0.5", L"1.2", L"-3", down, up, down, L"", L"", L"利空", L"美元", true, true},
        {2, L"20:30:00", L"0.4", L"0.5", L"0.7", down, down, down, L"利多", L"美元", L"", L"", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        CDlgEconomicData* card = tip.GetCards()[c.card];
        EXPECT_EQ(LabelText(card, CDlgEconomicData::IDC_TIME), c.time);
        EXPECT_EQ(LabelText(card, CDlgEconomicData::IDC_PREV_CAPTION), L"前值: ");
        EXPECT_EQ(LabelText(card, CDlgEconomicData::IDC_EXPECT_CAPTION), L"预期: ");
        EXPECT_EQ(LabelText(card, CDlgEconomicData::IDC_ACTUAL_CAPTION), L"实际: ");
        EXPECT_EQ(LabelText(card, CDlgEconomicData::IDC_PREV), c.prev);
        EXPECT_EQ(LabelText(card, CDlgEconomicData::IDC_EXPECT), c.expect);
        EXPECT_EQ(LabelText(card, CDlgEconomicData::IDC_ACTUAL), c.actual);
        EXPECT_EQ(card->GetLabel(CDlgEconomicData::IDC_PREV)->GetTextColor(), c.prevColour);
        EXPECT_EQ(card->GetLabel(CDlgEconomicData::IDC_EXPECT)->GetTextColor(), c.expectColour);
        EXPECT_EQ(card->GetLabel(CDlgEconomicData::IDC_ACTUAL)->GetTextColor(), c.actualColour);
        EXPECT_EQ(card->GetLabel(CDlgEconomicData::IDC_PREV_CAPTION)->GetTextColor(), RGB(0, 0, 0));
        EXPECT_EQ(card->GetLabel(CDlgEconomicData::IDC_ACTUAL)->GetBkColor(), CDlgEconomicData::kCardBack);
        EXPECT_EQ(card->GetRedTag(), c.redTag);
        EXPECT_EQ(card->GetRedText(), c.redText);
        EXPECT_EQ(card->GetGreenTag(), c.greenTag);
        EXPECT_EQ(card->GetGreenText(), c.greenText);
        // A flag key outside the table gives no flag; the card is otherwise complete.
        EXPECT_EQ(card->HasFlagImage(), c.flag);
        EXPECT_EQ(card->HasImportanceImage(), c.importance);
    }
    EXPECT_EQ(tip.FlagImagePath(L"gbtb22"), L"./image/economic_icon/gbtb22.png");
    EXPECT_EQ(tip.FlagImagePath(L"gbtb23"), L"");
    EXPECT_EQ(tip.ImportanceImagePath(L"middle"), L"./image/economic_icon/middle.png");
    EXPECT_EQ(tip.ImportanceImagePath(L"top"), L"");
}

TEST_F(EconomicTip, TwoTagsGoOnTwoLinesOneTagOnTheMiddleLine)
{
    tip.AddCards(3, Calendar());
    // Tall enough to show all three: a card nothing of which shows is not painted.
    tip.MoveWindow(100, 100, CDlgEconomicTip::kWidth, tip.GetNextTop());
    tip.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    pt::Pump();
    const auto& cards = tip.GetCards();
    // Two tags: red at 72, green at 98.
    EXPECT_EQ(cards[0]->GetRedTagRect().top, 72);
    EXPECT_EQ(cards[0]->GetGreenTagRect().top, 98);
    EXPECT_EQ(cards[0]->GetRedTagRect().left, 70);
    // One tag: on the line at 80.
    EXPECT_EQ(cards[1]->GetGreenTagRect().top, 80);
    EXPECT_TRUE(cards[1]->GetRedTagRect().IsRectEmpty());
    EXPECT_EQ(cards[2]->GetRedTagRect().top, 80);
    // The boxes are painted in their colours.
    const pt::Capture cap = pt::CaptureWindow(cards[0]->m_hWnd);
    EXPECT_EQ(cap.at(72, 74), RGB(255, 0, 0));
    EXPECT_EQ(cap.at(72, 100), CDlgEconomicData::kValueDown);
    EXPECT_EQ(cap.at(330, 115), CDlgEconomicData::kCardBack);
}

TEST_F(EconomicTip, ThePointerLeavingTheTipHidesIt)
{
    tip.AddCards(1, Calendar());
    CWnd other;
    other.CreateEx(0, AfxRegisterWndClass(0), L"o", WS_POPUP | WS_VISIBLE, 500, 450, 100, 100, nullptr, nullptr);
    // Below the one card the tip itself is under the pointer.
    pt::MoveMouseTo(nullptr, 100 + 100, 100 + 200);
    pt::Pump();
    ASSERT_TRUE(tip.IsWindowVisible());
    pt::MoveMouseTo(nullptr, 550, 500);
    pt::Pump();
    EXPECT_FALSE(tip.IsWindowVisible());
    EXPECT_FALSE(tip.IsHovered());
    other.DestroyWindow();
}

TEST_F(EconomicTip, PicturesInBothSkins)
{
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        tip.ClearCards();
        tip.AddCards(2, Calendar());
        tip.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        pt::Pump();
        EXPECT_TRUE(picture::SavedWithItsTexts(tip.m_hWnd, skin ? "economic_tip_white.png" : "economic_tip_black.png"));
    }
}
