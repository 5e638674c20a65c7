// The report tab bar: its buttons from the watch list, the recent merchandise and the user
// blocks, its element, hiding what does not fit, and switching the list's content.
#include "ioview/report/ReportBar.h"

#include "centerhub/AbsCenterManager.h"
#include "common/MemDC.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/report/IoViewReport.h"
#include "ioview/report/report_test_support.h"
#include "platform_test.h"
#include "picture_checks.h"
#include "ctrlpack/GridCtrlSys.h"
#include "quotemodel/Market.h"
#include "quotemodel/MerchManager.h"
#include "stores/TabNcButton.h"
#include "toolbar/DlgPullDown.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace pt = platform::test;
namespace fs = std::filesystem;
using reportBar::CReportBar;

namespace {

// Fixture for the tab bar tests. Some tests build a CReportBar of their own on the probed report
// and call it directly, others use the bar the report creates when it enters user block mode and
// drive it with WM_COMMAND messages.
class ReportBarTest : public ReportViewTest<ProbedReport> {
protected:
    void SetUp() override
    {
        // A fatal failure inside Start only returns from Start, so this wrapper also ends SetUp
        // before center is used on the next line.
        ASSERT_NO_FATAL_FAILURE(Start(ReportCenterConfig("report_bar"), 900, 420));
        market = center->GetMerchManager()->FindMarket(1);
    }

    // The bar drawn once at a width, so that it knows what fits.
    void DrawAt(CReportBar& bar, int width)
    {
        // The rectangle must be set before Draw, since the drawn count and the hidden ids that the
        // tests read afterwards depend on this width.
        bar.SetRect(CRect(0, 0, width, bar.GetHeight()));
        CClientDC dc(&report);
        CRect rc(0, 0, width, bar.GetHeight());
        CMemDC mem(&dc, &rc);
        bar.Draw(&mem);
    }

    // Block i of the block manager has command id 32000 - i, so counting i down gives rising ids.
    // With three blocks the result is 31998, 31999, 32000, 32002, 32005; with none only the last
    // two remain. The count is read at call time, so blocks made by the test must still be alive.
    std::vector<UINT> ExpectedIds() const
    {
        std::vector<UINT> ids;
        const int n = CUserBlockManager::Instance()->GetBlockCount();
        for (int i = n - 1; i >= 0; --i)
            ids.push_back(UINT(32000 - i));
        ids.push_back(32002);
        ids.push_back(32005);
        return ids;
    }

    // Looked up again for each test in SetUp; the tests take their sample merchandise from it by
    // index.
    CMarket* market = nullptr;
};

} // namespace

TEST_F(ReportBarTest, ButtonsAreTheUserBlocksThenRecentThenTheWatchListInCommandOrder)
{
    // The blocks have to exist before RebuildItems, which makes the buttons from the blocks
    // present at that moment.
    ScopedUserBlock a(L"一组"), b(L"二组"), c(L"三组");
    CReportBar bar(&report);
    bar.RebuildItems();
    const std::vector<UINT> ids = bar.GetButtonIds();
    // Fatal on a mismatch, because the lines below dereference the buttons of these ids without a
    // null check.
    ASSERT_EQ(ids, ExpectedIds());
    EXPECT_EQ(U8(bar.GetButton(32002)->GetCaption(1)), "最近浏览");
    EXPECT_EQ(U8(bar.GetButton(32005)->GetCaption(1)), "自选股");
    EXPECT_TRUE(bar.GetButton(32005)->GetCheck()) << "the watch list starts checked";
    CBlockArray blocks;
    // The index in this array is the i of 32000 - i, so it links each block to its button, its
    // caption and its item.
    CUserBlockManager::Instance()->GetBlocks(blocks);
    for (int i = 0; i < int(blocks.GetSize()); ++i) {
        EXPECT_EQ(bar.GetButton(UINT(32000 - i))->GetCaption(1), blocks[i].m_StrName);
        EXPECT_EQ(bar.GetItem(UINT(32000 - i))->btnType, 9);
    }
    // The element lists them in the same order.
    const std::string xml = U8(bar.ToXml());
    // Each search starts at the previous match, so a name that only stands earlier in the text is
    // not found and the order is proved, not just the presence. The quotes in the search text keep
    // a name from matching the start of a longer one.
    size_t at = 0;
    for (UINT id : ids) {
        const size_t found = xml.find("name=\"" + U8(bar.GetItem(id)->name) + "\"", at);
        ASSERT_NE(found, std::string::npos) << id;
        at = found;
    }
    // rfind with position 0 can only match at the very start, so this is a starts-with test.
    EXPECT_EQ(xml.rfind("<TopTabbar>\r\n", 0), 0u);
    // Compared character for character, including the double spaces and the run of tabs, so
    // tidying the whitespace here or in the writer breaks the match.
    EXPECT_NE(xml.find("name=\"自选股\" btnType=\"8\" marketid=\"-1\"  cfmname=\"\" reportHeadType=\"4\" \t\t\t\t\t   isSelected=\"1\" "
                       "Blockid=\"-1\" BlockType=\"-1\"  />\r\n"),
              std::string::npos);
    // 14 is the length of the closing tag, 12 characters, plus the line end.
    EXPECT_EQ(xml.substr(xml.size() - 14), "</TopTabbar>\r\n");
}

TEST_F(ReportBarTest, TheElementOnlyPassesTheSelectedEntrysHeadTypeAndAddsNoButtons)
{
    TiXmlDocument doc;
    // Only y has isSelected equal to 1. The values 0 and 2 on its neighbours show that another
    // number does not count as selected, so the head type must become 4 and not 7 or 9.
    doc.Parse("<IoView><TopTabbar>"
              "<tabbar name=\"x\" btnType=\"1\" marketid=\"5\" reportHeadType=\"7\" isSelected=\"0\"/>"
              "<tabbar name=\"y\" btnType=\"2\" cfmname=\"p\" reportHeadType=\"4\" isSelected=\"1\"/>"
              "<tabbar name=\"z\" btnType=\"3\" reportHeadType=\"9\" isSelected=\"2\"/>"
              "</TopTabbar></IoView>",
              nullptr, TIXML_ENCODING_UTF8);
    CReportBar bar(&report);
    // FromXml is given the parent element that holds TopTabbar, not TopTabbar itself.
    ASSERT_TRUE(bar.FromXml(doc.RootElement()));
    EXPECT_EQ(report.GetReportHeadType(), 4);
    EXPECT_EQ(bar.GetButtonIds(), ExpectedIds());
    EXPECT_FALSE(bar.FromXml(nullptr));
}

TEST_F(ReportBarTest, ANarrowBarHidesTheButtonsThatDoNotFit)
{
    ScopedUserBlock a(L"一组"), b(L"二组"), c(L"三组"), d(L"四组");
    CReportBar bar(&report);
    bar.RebuildItems();
    const std::vector<UINT> ids = bar.GetButtonIds();
    // Wide enough for these buttons, so this first drawing gives the state with nothing hidden to
    // compare with.
    DrawAt(bar, 1000);
    EXPECT_EQ(bar.GetDrawnCount(), int(ids.size()));
    EXPECT_TRUE(bar.GetHiddenIds().empty());
    // A button shows while the buttons before it and the settings image fit.
    const int settings = bar.GetSettingsButton() ? bar.GetSettingsButton()->GetRect().Width() : 0;
    // One pixel less than three buttons and the settings image. The third button needs only two
    // buttons and the image before it, so it shows; the fourth needs three and the image, so it is
    // the first one hidden.
    DrawAt(bar, 3 * CReportBar::kButtonWidth + settings - 1);
    // Fatal, as the expected hidden list below is cut from position 3 of the ids.
    ASSERT_EQ(bar.GetDrawnCount(), 3);
    EXPECT_EQ(bar.GetHiddenIds(), std::vector<UINT>(ids.begin() + 3, ids.end()));
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(bar.GetButton(ids[i])->IsVisiable() != FALSE, i < 3) << i;
}

TEST_F(ReportBarTest, TabsSwitchTheListAndTheRecentTabUsesOneRow)
{
    // The two blocks hold different merchandise, so the content of row 1 tells which block the
    // list is showing.
    CMerch* m1 = market->m_MerchsPtr[1];
    CMerch* m2 = market->m_MerchsPtr[2];
    ScopedUserBlock options(CUserBlockManager::GetDefaultUserOptionsBlockName(), {m1});
    ScopedUserBlock other(L"二组", {m2});
    report.EnterUserBlockMode();
    CReportBar* bar = report.GetReportBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(report.m_bShowTab, 0);
    EXPECT_EQ(bar->GetHeight(), 64);

    // SendMessage returns only after the command has been handled, so the result can be checked at
    // once without pumping messages.
    report.SendMessage(WM_COMMAND, CReportBar::kCmdOptions);
    ASSERT_NE(report.GetCurTabBlockDesc(), nullptr);
    EXPECT_EQ(report.GetCurTabBlockDesc()->m_eType, int(T_BlockDesc::EBTUserBlock));
    EXPECT_EQ(report.GetRowMerch(1), m1);

    // The command id depends on the block's place in the manager, so the index is looked up by
    // name instead of being assumed.
    int other_index = -1;
    CBlockArray blocks;
    CUserBlockManager::Instance()->GetBlocks(blocks);
    for (int i = 0; i < int(blocks.GetSize()); ++i)
        if (blocks[i].m_StrName == L"二组")
            other_index = i;
    report.SendMessage(WM_COMMAND, 32000 - other_index);
    EXPECT_EQ(U8(report.GetCurTabBlockDesc()->m_StrBlockName), "二组");
    EXPECT_EQ(report.GetRowMerch(1), m2);

    report.SendMessage(WM_COMMAND, CReportBar::kCmdRecent);
    EXPECT_EQ(report.GetCurTabBlockDesc()->m_eType, int(T_BlockDesc::EBTRecentList));
    EXPECT_TRUE(bar->GetButton(CReportBar::kCmdRecent)->GetCheck());
    EXPECT_FALSE(bar->GetButton(CReportBar::kCmdOptions)->GetCheck());
    EXPECT_EQ(bar->GetHeight(), 32);
    // GetHeight changes with the command itself, but the bar's rectangle follows only when the
    // queued messages have run, hence the pump before each rectangle check.
    pt::Pump();
    EXPECT_EQ(bar->GetRect().Height(), 32) << "the list laid itself out again";
    report.SendMessage(WM_COMMAND, CReportBar::kCmdOptions);
    EXPECT_EQ(bar->GetHeight(), 64);
    pt::Pump();
    EXPECT_EQ(bar->GetRect().Height(), 64);

    // A block added later gets its button.
    const size_t before = bar->GetButtonIds().size();
    {
        ScopedUserBlock added(L"三组");
        // The report is told of the change directly; its existing bar, held by the same pointer,
        // must then have exactly one button more.
        report.OnUserBlockUpdate(CSubjectUserBlock::EUBUBlock);
        EXPECT_EQ(bar->GetButtonIds().size(), before + 1);
    }
}

TEST_F(ReportBarTest, BarAndTabsRenderedInBothSkins)
{
    CMerch* m1 = market->m_MerchsPtr[1];
    ScopedUserBlock options(CUserBlockManager::GetDefaultUserOptionsBlockName(), {m1, market->m_MerchsPtr[4]});
    ScopedUserBlock other(L"二组", {market->m_MerchsPtr[2]});
    report.SetTabClassId(-1);
    report.m_bShowTab = 1;
    report.EnterUserBlockMode();
    // Set again so that the tabs are on whatever EnterUserBlockMode left in the flag.
    report.m_bShowTab = 1;
    report.SendMessage(WM_COMMAND, CReportBar::kCmdOptions);
    // Sends the size the view already has, so that the layout runs with the tabs switched on
    // before a picture is taken.
    report.SendMessage(WM_SIZE, 0, MAKELPARAM(900, 420));
    // The skin belongs to the shared skin manager, not to this fixture, so it is put back after
    // the loop for the tests that follow.
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        report.SkinNotifyUpdate(ESFUColor);  // the frame sends both on a skin change
        report.SkinNotifyUpdate(ESFUSkin);
        report.GetReportBar()->Rebuild();
        report.Invalidate();
        pt::Pump();
        EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath(skin ? "report_bar_white.png" : "report_bar_black.png")));
        EXPECT_TRUE(picture::GridTextsDrawn(*report.GetGrid()));
        {
            // The bar's tabs drawn with their names across its strip.
            const pt::Capture cap = pt::CaptureWindow(report.m_hWnd);
            const CRect rcBar = picture::ClientToCapture(report.m_hWnd, report.GetReportBar()->GetRect());
            ASSERT_FALSE(rcBar.IsRectEmpty());
            // The pixel near the right end of the strip, at mid height, serves as the background
            // colour. The tab names must then span more than 100 pixels against it in either skin.
            EXPECT_GT(picture::InkBounds(cap, rcBar, cap.at(rcBar.right - 2, rcBar.CenterPoint().y)).Width(), 100);
        }
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

TEST_F(ReportBarTest, ThePullDownListsExactlyTheHiddenTabsAndShowsTheChosenOne)
{
    CMerch* m = market->m_MerchsPtr[6];
    ScopedUserBlock a(L"一组"), b(L"二组"), c(L"三组"), d(L"四组");
    report.EnterUserBlockMode();
    CReportBar* bar = report.GetReportBar();
    DrawAt(*bar, 1000);
    ASSERT_NE(bar->GetSettingsButton(), nullptr) << "the settings image ships";
    const int settings = bar->GetSettingsButton()->GetRect().Width();
    // The third button would need two buttons and the settings image before it, one pixel more
    // than this width, so two are drawn and the rest go to the pull-down.
    DrawAt(*bar, 2 * CReportBar::kButtonWidth + settings - 1);
    ASSERT_EQ(bar->GetDrawnCount(), 2);
    ASSERT_NE(bar->GetMoreButton(), nullptr);
    EXPECT_TRUE(bar->GetMoreButton()->IsVisiable());
    EXPECT_EQ(bar->GetSettingsButton()->GetRect().left, bar->GetMoreButton()->GetRect().right + 5);

    report.SendMessage(WM_COMMAND, CReportBar::kCmdMore);
    ASSERT_NE(bar->GetPullDown(), nullptr);
    EXPECT_TRUE(bar->GetPullDown()->IsWindowVisible());
    std::vector<UINT> listed;
    for (const CNCButton& item : bar->GetPullDown()->GetButtons())
        listed.push_back(item.GetControlId());
    EXPECT_EQ(listed, bar->GetHiddenIds());

    // Choosing a hidden user block from it shows that block and closes the list.
    UINT chosen = 0;
    // Takes the first hidden user block, as btnType 9 marks those and the recent and watch list
    // tabs are hidden here as well. With just these four blocks the hidden ids are 31999, 32000,
    // 32002 and 32005, and 31999 is chosen.
    for (UINT id : bar->GetHiddenIds())
        if (!chosen && bar->GetItem(id)->btnType == 9)
            chosen = id;
    ASSERT_NE(chosen, 0u);
    const CString name = bar->GetItem(chosen)->name;
    // The block was made empty, so it gets one merchandise before it is shown; otherwise row 1
    // would have nothing to identify it by.
    CUserBlockManager::Instance()->GetBlock(name)->m_aMerchs.Add(m);
    report.SendMessage(WM_COMMAND, chosen);
    EXPECT_FALSE(bar->GetPullDown()->IsWindowVisible());
    EXPECT_EQ(report.GetCurTabBlockDesc()->m_StrBlockName, name);
    EXPECT_EQ(report.GetRowMerch(1), m);
    EXPECT_FALSE(bar->GetButton(CReportBar::kCmdOptions)->GetCheck());
    // The settings button asks for the custom block settings (posted to the list).
    report.SendMessage(WM_COMMAND, CReportBar::kCmdSettings);
}

TEST_F(ReportBarTest, ABlockNameWithMarkupKeepsTheElementReadable)
{
    // The quote, the angle bracket and the ampersand would each break or change a plain attribute
    // value, so the writer has to escape them.
    ScopedUserBlock odd(L"A\"<B>&C");
    CReportBar bar(&report);
    bar.RebuildItems();
    const std::string xml = "<IoView>" + U8(bar.ToXml()) + "</IoView>";
    TiXmlDocument doc;
    doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    // Checked before the walk, which dereferences the root and TopTabbar. Attribute returns the
    // unescaped text, so the comparison is with the original name.
    ASSERT_FALSE(doc.Error()) << xml;
    bool found = false;
    for (const TiXmlElement* tab = doc.RootElement()->FirstChildElement("TopTabbar")->FirstChildElement("tabbar"); tab;
         tab = tab->NextSiblingElement("tabbar"))
        found |= std::string(tab->Attribute("name")) == "A\"<B>&C";
    EXPECT_TRUE(found);
}
